#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

struct Registration;

class Canvas;
class UiCamera;

// A frame of an atlas; the renderer finds its pixels by atlas and name.
struct Sprite {
    std::string atlas;
    std::string name;
    glm::vec2 size{0.0f};
    // Left, bottom, right, top insets that a sliced image keeps unscaled.
    glm::vec4 border{0.0f};
};

// Sprites named in templates ("atlas/name" or "name") are found through this seam,
// which the asset side installs; without it a sprite carries only its name.
void SetSpriteResolver(std::function<std::shared_ptr<const Sprite>(const std::string&)> resolver);
std::shared_ptr<const Sprite> ResolveSprite(const std::string& name);

// Shader parameters a graphic carries for the renderer: grey-out, shine and shadow.
struct GraphicEffects {
    bool grey = false;
    int greyMode = 0;         // 0 luminance, 1 darkened
    float greyFactor = 1.0f;  // 0 none .. 1 full grey
    bool shine = false;
    bool shinePlaying = false;
    float shinePhase = 0.0f;  // 0..1 across the graphic while playing
    bool shadow = false;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowDistance{1.0f, -1.0f};
    friend bool operator==(const GraphicEffects&, const GraphicEffects&) = default;
};

// Anything drawn on a canvas; the base of hit testing.
class Graphic : public Component {
public:
    friend struct Registration;
    Graphic(const Graphic&) = default;

    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }
    // Alpha of the colour, for fades.
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // A multiplier the controls use to show and hide parts (a toggle's check mark)
    // without touching the authored colour.
    float RendererAlpha() const { return rendererAlpha_; }
    void SetRendererAlpha(float a) { rendererAlpha_ = a; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    const std::string& Material() const { return material_; }
    void SetMaterial(std::string m) { material_ = std::move(m); }
    GraphicEffects& Effects() { return effects_; }
    const GraphicEffects& Effects() const { return effects_; }

    RectTransform* Rect() const { return AsRect(GetTransform()); }
    // The nearest enabled canvas this graphic draws on.
    Canvas* GetCanvas() const;
    // Whether a screen point seen through the camera lands on the graphic.
    bool HitTest(glm::vec2 screenPoint, const UiCamera* camera) const;
    // After the rect contains the point (in the rect's own space): a graphic with
    // holes (a shaped sprite) may refuse it.
    virtual bool IsRaycastLocationValid(glm::vec2 localPoint) const {
        (void)localPoint;
        return true;
    }

protected:
    Graphic() = default;

private:
    glm::vec4 color_{1.0f};
    float rendererAlpha_ = 1.0f;
    bool raycastTarget_ = true;
    std::string material_;
    GraphicEffects effects_;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic, public ILayoutElement {
public:
    friend struct Registration;
    Image() = default;
    Image(const Image&) = default;

    // A sprite named in a template is looked up on first use.
    const std::shared_ptr<const Sprite>& GetSprite() const;
    void SetSprite(std::shared_ptr<const Sprite> s);
    const std::string& SpriteName() const { return spriteName_; }
    void SetSpriteName(std::string name);
    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // Which edge (or corner) filling starts from; meaning depends on the method.
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Sizes the rect to the sprite's size (no sprite: unchanged).
    void SetNativeSize();

    float PreferredWidth() const override { return GetSprite() ? GetSprite()->size.x : 0.0f; }
    float PreferredHeight() const override { return GetSprite() ? GetSprite()->size.y : 0.0f; }

private:
    std::string spriteName_;
    mutable std::shared_ptr<const Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// A whole texture (a render target, a downloaded picture) drawn with a uv window.
class RawImage : public Graphic {
public:
    friend struct Registration;
    RawImage() = default;
    RawImage(const RawImage&) = default;

    const std::string& Texture() const { return texture_; }
    void SetTexture(std::string t) { texture_ = std::move(t); }
    // x, y, width, height in 0..1 of the texture.
    glm::vec4 UvRect() const { return uvRect_; }
    void SetUvRect(glm::vec4 r) { uvRect_ = r; }

private:
    std::string texture_;
    glm::vec4 uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace eng::ui
