#include "engine/ui/draw_list.h"

namespace eng::ui {

namespace {
// A fresh item's values, keeping the room its texts already have.
void Clear(DrawItem& d) {
    d.kind = DrawKind::Image;
    d.graphic = nullptr;
    d.renderer = nullptr;
    d.corners = {};
    d.color = glm::vec4(1.0f);
    d.material.clear();
    d.effects = GraphicEffects{};
    d.sprite.reset();
    d.imageType = ImageType::Simple;
    d.fillMethod = FillMethod::Horizontal;
    d.fillOrigin = 0;
    d.fillAmount = 1.0f;
    d.fillClockwise = true;
    d.texture.clear();
    d.uvRect = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    d.text = nullptr;
    d.textMaterial = nullptr;
    d.font.clear();
}
}  // namespace

void BuildDrawList(std::vector<DrawItem>& out, std::vector<UiElement>& scratch) {
    (void)scratch;  // the walk is kept by the UI itself now
    const std::vector<UiElement>& elements = CurrentUi().elements;
    out.resize(elements.size());
    size_t n = 0;
    for (const UiElement& e : elements) {
        const Graphic* g = e.graphic;
        float alpha = DrawnAlpha(e);
        if (e.renderer == nullptr && alpha <= 0.0f) continue;  // fully faded: nothing to draw
        DrawItem& d = out[n++];
        Clear(d);
        d.camera = e.camera;
        d.sortingOrder = e.sortingOrder;
        d.clipped = e.clipped;
        d.clip = e.clip;
        if (e.renderer != nullptr) {
            d.kind = DrawKind::Renderer;
            d.renderer = e.renderer;
            continue;
        }
        d.graphic = g;
        if (e.hasRect) d.corners = e.corners;
        d.color = glm::vec4(glm::vec3(g->Color()), alpha);
        d.material = g->Material();
        d.effects = g->Effects();
        if ((e.kind & kKindImage) != 0) {
            auto* image = static_cast<const Image*>(g);
            d.kind = DrawKind::Image;
            d.sprite = image->GetSprite();
            d.imageType = image->Type();
            d.fillMethod = image->GetFillMethod();
            d.fillOrigin = image->FillOrigin();
            d.fillAmount = image->FillAmount();
            d.fillClockwise = image->FillClockwise();
        } else if ((e.kind & kKindRawImage) != 0) {
            auto* raw = static_cast<const RawImage*>(g);
            d.kind = DrawKind::RawImage;
            d.texture = raw->Texture();
            d.uvRect = raw->UvRect();
        } else if ((e.kind & kKindText) != 0) {
            auto* text = static_cast<const Text*>(g);
            d.kind = DrawKind::Text;
            d.text = &text->Layout();
            d.textMaterial = &text->FontMaterial();
            d.font = text->FontName();
        }
    }
    out.resize(n);
}

}  // namespace eng::ui
