#include "engine/ui/draw_list.h"

namespace eng::ui {

void BuildDrawList(std::vector<DrawItem>& out, std::vector<UiElement>& scratch) {
    CollectUi(scratch);
    out.resize(scratch.size());
    size_t n = 0;
    for (const UiElement& e : scratch) {
        DrawItem& d = out[n];
        d = DrawItem{};
        d.camera = e.camera;
        d.sortingOrder = e.sortingOrder;
        d.clipped = e.clipped;
        d.clip = e.clip;
        if (e.renderer != nullptr) {
            d.kind = DrawKind::Renderer;
            d.renderer = e.renderer;
            ++n;
            continue;
        }
        const Graphic* g = e.graphic;
        if (e.alpha <= 0.0f) continue;  // fully faded: nothing to draw
        d.graphic = g;
        if (const RectTransform* rect = g->Rect()) {
            Rect r = rect->GetRect();
            auto w = [&](float x, float y) { return glm::vec3(e.world * glm::vec4(x, y, 0.0f, 1.0f)); };
            d.corners = {w(r.x, r.y), w(r.x, r.y + r.height), w(r.x + r.width, r.y + r.height), w(r.x + r.width, r.y)};
        }
        d.color = glm::vec4(glm::vec3(g->Color()), e.alpha);
        d.material = g->Material();
        d.effects = g->Effects();
        unsigned kind = KindOf(g);
        if ((kind & kKindImage) != 0) {
            auto* image = static_cast<const Image*>(g);
            d.kind = DrawKind::Image;
            d.sprite = image->GetSprite();
            d.imageType = image->Type();
            d.fillMethod = image->GetFillMethod();
            d.fillOrigin = image->FillOrigin();
            d.fillAmount = image->FillAmount();
            d.fillClockwise = image->FillClockwise();
        } else if ((kind & kKindRawImage) != 0) {
            auto* raw = static_cast<const RawImage*>(g);
            d.kind = DrawKind::RawImage;
            d.texture = raw->Texture();
            d.uvRect = raw->UvRect();
        } else if ((kind & kKindText) != 0) {
            auto* text = static_cast<const Text*>(g);
            d.kind = DrawKind::Text;
            d.text = &text->Layout();
            d.textMaterial = &text->FontMaterial();
            d.font = text->FontName();
        }
        ++n;
    }
    out.resize(n);
}

}  // namespace eng::ui
