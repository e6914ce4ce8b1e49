#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_generation.h"

namespace eng::ui {

namespace {
using Resolver = std::function<std::shared_ptr<const Sprite>(const std::string&)>;
Lazy<Resolver> g_resolver;
}  // namespace

void SetSpriteResolver(Resolver resolver) {
    g_resolver.Get() = std::move(resolver);
    SettingsChanged();
}

std::shared_ptr<const Sprite> ResolveSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const Resolver* resolver = g_resolver.Peek(); resolver != nullptr && *resolver) {
        if (auto s = Guarded([&name] { return "sprite lookup for " + name; }, [&] { return (*resolver)(name); }))
            return s;
    }
    auto s = std::make_shared<Sprite>();
    auto slash = name.rfind('/');
    s->atlas = slash == std::string::npos ? std::string() : name.substr(0, slash);
    s->name = slash == std::string::npos ? name : name.substr(slash + 1);
    return s;
}

Canvas* Graphic::GetCanvas() const {
    for (const GameObject* o = GetGameObject(); o != nullptr; o = o->Parent()) {
        Canvas* found = nullptr;
        ForEachComponent<Canvas>(o, [&](Canvas* c) {
            if (c->Enabled()) found = c;
            return found == nullptr;
        });
        if (found != nullptr) return found;
    }
    return nullptr;
}

bool Graphic::HitTest(glm::vec2 screenPoint, const UiCamera* camera) const {
    const RectTransform* rect = Rect();
    glm::vec2 local;
    return rect != nullptr && ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera, local) &&
           rect->GetRect().Contains(local) && IsRaycastLocationValid(local);
}

const std::shared_ptr<const Sprite>& Image::GetSprite() const {
    if (!sprite_ && !spriteName_.empty()) sprite_ = ResolveSprite(spriteName_);
    return sprite_;
}

void Image::SetSprite(std::shared_ptr<const Sprite> s) {
    spriteName_ = s ? (s->atlas.empty() ? s->name : s->atlas + "/" + s->name) : std::string();
    sprite_ = std::move(s);
    SettingsChanged();
}

void Image::SetSpriteName(std::string name) {
    spriteName_ = std::move(name);
    sprite_.reset();
    SettingsChanged();
}

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rect = Rect();
    const auto& sprite = GetSprite();
    if (!sprite || rect == nullptr) return;
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, sprite->size.x);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, sprite->size.y);
}

}  // namespace eng::ui
