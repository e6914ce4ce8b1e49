/*
 * Evaluates keyed curves and writes their values onto the objects below an animated root. Bind
 * resolves each curve's path and property once, records the values its target had at that moment,
 * and groups the curves by target. Sample then walks those groups, evaluating each curve and
 * passing the value to Apply, and writes each transform at the end of its group. RestoreBase uses
 * the recorded values to undo the animated properties. Objects and components are held weakly, so
 * any of them may be destroyed between calls.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace eng::anim {

// A positive length wins even if keys or events lie beyond it. Otherwise the latest time counts:
// curves ending at 0.5 and 1.2 with an event at 1.5 give 1.5. Only each curve's last key is read,
// which relies on sorted keys; events may be in any order.
float AnimationClip::Length() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const auto& c : curves) {
        if (!c.keys.empty()) end = std::max(end, c.keys.back().x);
    }
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

float Evaluate(const Curve& curve, float time, bool step) {
    const auto& k = curve.keys;
    if (k.empty()) return 0.0f;
    if (time <= k.front().x) return k.front().y;
    if (time >= k.back().x) return k.back().y;
    // The two checks above leave time strictly between the first and last key, so the key found
    // has one before it and is never end(). With keys (0, 10) and (2, 20), time 0.5 gives 10 + 10
    // * 0.5 / 2 = 12.5, or 10 when stepped. Where two inner keys share a time, the later one takes
    // effect from that time on.
    auto it =
        std::upper_bound(k.begin(), k.end(), time, [](float t, const glm::vec2& key) { return t < key.x; });
    const glm::vec2& b = *it;
    const glm::vec2& a = *(it - 1);
    if (step) return a.y;
    const float span = b.x - a.x;
    return span > 0.0f ? a.y + (b.y - a.y) * (time - a.x) / span : b.y;
}

ClipBinding::Prop ClipBinding::ParseProp(const std::string& n) {
    static const std::pair<const char*, Prop> kNames[] = {
        {"localPosition.x", Prop::PosX},
        {"localPosition.y", Prop::PosY},
        {"localPosition.z", Prop::PosZ},
        {"localEulerAngles.x", Prop::RotX},
        {"localEulerAngles.y", Prop::RotY},
        {"localEulerAngles.z", Prop::RotZ},
        {"localScale.x", Prop::ScaleX},
        {"localScale.y", Prop::ScaleY},
        {"localScale.z", Prop::ScaleZ},
        {"active", Prop::Active},
        {"color.r", Prop::ColorR},
        {"color.g", Prop::ColorG},
        {"color.b", Prop::ColorB},
        {"color.a", Prop::ColorA},
        {"canvasGroup.alpha", Prop::GroupAlpha},
        {"sprite", Prop::Sprite},
    };
    for (const auto& [name, prop] : kNames) {
        if (n == name) return prop;
    }
    return Prop::Unknown;
}

// Forgets the targets without putting their values back; call RestoreBase first if the animated
// values should not stay.
void ClipBinding::Clear() {
    root_.Reset();
    bound_ = false;
    targets_.clear();
    curves_.clear();
}

// Keeps pointers into the given curves, so that vector must outlive the binding and must not
// reallocate or change while bound. A curve with an unknown property or a missing object is logged
// and skipped, and the others still bind.
void ClipBinding::Bind(GameObject& root, const std::vector<Curve>& curves) {
    Clear();
    root_ = Weak<GameObject>(&root);
    bound_ = true;
    std::vector<std::string> paths;
    for (const auto& c : curves) {
        const Prop prop = ParseProp(c.property);
        if (prop == Prop::Unknown) {
            log::Warning("animation curve on an unknown property: " + c.property);
            continue;
        }
        GameObject* object = c.path.empty() ? &root : root.FindChild(c.path);
        if (object == nullptr) {
            log::Warning("animation curve on a missing object: " + root.Name() + "/" + c.path);
            continue;
        }
        // paths runs parallel to targets_, so a path's position is also its target's index, and
        // curves sharing a path share one target with one set of base values.
        auto found = std::find(paths.begin(), paths.end(), c.path);
        size_t index = static_cast<size_t>(found - paths.begin());
        if (found == paths.end()) {
            paths.push_back(c.path);
            Target t;
            t.object = Weak<GameObject>(object);
            t.graphic = Weak<ui::Graphic>(object->GetComponent<ui::Graphic>());
            t.image = Weak<ui::Image>(object->GetComponent<ui::Image>());
            t.group = Weak<ui::CanvasGroup>(object->GetComponent<ui::CanvasGroup>());
            Transform* tr = object->GetTransform();
            t.basePos = tr->LocalPosition();
            t.baseEuler = tr->LocalEulerAngles();
            t.baseScale = tr->LocalScale();
            t.baseActive = object->ActiveSelf();
            if (auto* g = t.graphic.Get()) t.baseColor = g->Color();
            if (auto* g = t.group.Get()) t.baseGroupAlpha = g->Alpha();
            if (auto* img = t.image.Get()) t.baseSprite = img->GetSprite();
            targets_.push_back(std::move(t));
        }
        // One bit per Prop: PosX is 0 and sets 1, PosZ is 2 and sets 4. RestoreBase reads these to
        // leave properties without a curve alone.
        targets_[index].animated |= 1u << static_cast<unsigned>(prop);
        Bound b;
        b.target = index;
        b.prop = prop;
        b.curve = &c;
        if (prop == Prop::Sprite) {
            for (const auto& name : c.sprites) b.sprites.push_back(ui::ResolveSprite(name));
        }
        curves_.push_back(std::move(b));
    }
    // Sample needs each target's curves side by side. The stable sort keeps clip order within a
    // target, so if two curves drive the same property the later one wins.
    std::stable_sort(curves_.begin(), curves_.end(),
                     [](const Bound& a, const Bound& b) { return a.target < b.target; });
}

namespace {
// Marks which transform parts a group of curves changed, so that Sample writes back only those.
enum Touched : unsigned { kPos = 1u, kRot = 2u, kScale = 4u };
}

// Transform values go into the caller's vectors and are only flagged in touched, while other
// properties are written straight to their object or component. The axis and channel indexes come
// from subtracting enum values, as PosY - PosX = 1, so the Prop members of each group must stay
// adjacent and in order.
void ClipBinding::Apply(Target& t, glm::vec3& pos, glm::vec3& euler, glm::vec3& scale, const Bound& b,
                        float v, unsigned& touched) {
    switch (b.prop) {
        case Prop::PosX:
        case Prop::PosY:
        case Prop::PosZ:
            pos[static_cast<int>(b.prop) - static_cast<int>(Prop::PosX)] = v;
            touched |= kPos;
            break;
        case Prop::RotX:
        case Prop::RotY:
        case Prop::RotZ:
            euler[static_cast<int>(b.prop) - static_cast<int>(Prop::RotX)] = v;
            touched |= kRot;
            break;
        case Prop::ScaleX:
        case Prop::ScaleY:
        case Prop::ScaleZ:
            scale[static_cast<int>(b.prop) - static_cast<int>(Prop::ScaleX)] = v;
            touched |= kScale;
            break;
        case Prop::Active:
            if (GameObject* o = t.object.Get(); o != nullptr && o->ActiveSelf() != (v > 0.5f))
                o->SetActive(v > 0.5f);
            break;
        case Prop::ColorR:
        case Prop::ColorG:
        case Prop::ColorB:
        case Prop::ColorA:
            if (auto* g = t.graphic.Get()) {
                glm::vec4 c = g->Color();
                c[static_cast<int>(b.prop) - static_cast<int>(Prop::ColorR)] = v;
                g->SetColor(c);
            }
            break;
        case Prop::GroupAlpha:
            if (auto* g = t.group.Get()) g->SetAlpha(v);
            break;
        case Prop::Sprite:
            // The empty check also keeps the clamp's upper bound from falling to -1. With three
            // sprites, 1.6 rounds to index 2 and 5 is clamped to 2.
            if (auto* img = t.image.Get(); img != nullptr && !b.sprites.empty()) {
                const auto i = static_cast<size_t>(
                    std::clamp(static_cast<int>(std::lround(v)), 0, static_cast<int>(b.sprites.size()) - 1));
                if (img->GetSprite() != b.sprites[i]) img->SetSprite(b.sprites[i]);
            }
            break;
        case Prop::Unknown:
            break;
    }
}

void ClipBinding::Sample(float time) {
    size_t i = 0;
    while (i < curves_.size()) {
        Target& t = targets_[curves_[i].target];
        GameObject* object = t.object.Get();
        Transform* tr = object != nullptr ? object->GetTransform() : nullptr;
        // Position and scale start from the current values, so an axis without a curve keeps what
        // other code gave it. Rotation does not: animating one angle also writes the bound values
        // of the other two.
        glm::vec3 pos = tr != nullptr ? tr->LocalPosition() : glm::vec3(0.0f);
        glm::vec3 scale = tr != nullptr ? tr->LocalScale() : glm::vec3(1.0f);
        // euler angles read back are normalised; start from the bound ones so axes not animated keep their
        // sign
        glm::vec3 euler = t.baseEuler;
        unsigned touched = 0;
        const size_t target = curves_[i].target;
        for (; i < curves_.size() && curves_[i].target == target; ++i) {
            // Skips the curve but still advances i, so the outer loop moves on to the next target.
            if (object == nullptr) continue;
            const Bound& b = curves_[i];
            // Sprite and active curves are stepped: a blended index would pass through unrelated
            // sprites, and a blended flag would switch halfway between keys instead of on one.
            Apply(t, pos, euler, scale, b,
                  Evaluate(*b.curve, time, b.prop == Prop::Sprite || b.prop == Prop::Active), touched);
            object = t.object.Get();  // an active curve may have woken code that destroyed it
        }
        tr = object != nullptr ? object->GetTransform() : nullptr;
        if (tr == nullptr) continue;
        if ((touched & kPos) != 0u) tr->SetLocalPosition(pos);
        if ((touched & kRot) != 0u) tr->SetLocalEulerAngles(euler);
        if ((touched & kScale) != 0u) tr->SetLocalScale(scale);
    }
}

void ClipBinding::RestoreBase() {
    // Tells whether any property from first to last was animated, relying on the enum order. One
    // animated axis is enough to restore the whole vector, so a curve on x alone also resets y and
    // z.
    auto has = [](const Target& t, Prop first, Prop last) {
        for (auto p = static_cast<unsigned>(first); p <= static_cast<unsigned>(last); ++p) {
            if ((t.animated & (1u << p)) != 0u) return true;
        }
        return false;
    };
    for (Target& t : targets_) {
        GameObject* object = t.object.Get();
        if (object == nullptr) continue;
        Transform* tr = object->GetTransform();
        if (has(t, Prop::PosX, Prop::PosZ)) tr->SetLocalPosition(t.basePos);
        if (has(t, Prop::RotX, Prop::RotZ)) tr->SetLocalEulerAngles(t.baseEuler);
        if (has(t, Prop::ScaleX, Prop::ScaleZ)) tr->SetLocalScale(t.baseScale);
        if (auto* g = t.graphic.Get(); g != nullptr && has(t, Prop::ColorR, Prop::ColorA))
            g->SetColor(t.baseColor);
        if (auto* g = t.group.Get(); g != nullptr && has(t, Prop::GroupAlpha, Prop::GroupAlpha)) {
            g->SetAlpha(t.baseGroupAlpha);
        }
        if (auto* img = t.image.Get(); img != nullptr && has(t, Prop::Sprite, Prop::Sprite)) {
            img->SetSprite(t.baseSprite);
        }
        // Activity is restored last, so code woken by SetActive finds this target's other values
        // already back.
        if (has(t, Prop::Active, Prop::Active) && object->ActiveSelf() != t.baseActive) {
            object->SetActive(t.baseActive);
        }
    }
}

}  // namespace eng::anim
