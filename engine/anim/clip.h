#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"

namespace eng::ui {
class Graphic;
class Image;
class CanvasGroup;
struct Sprite;
}  // namespace eng::ui

namespace eng::anim {

// One animated value of one object below the animated root. Keys are [time, value],
// sorted by time; between keys the value moves linearly, outside them it holds the
// nearest key. A "sprite" curve steps: its values index into `sprites`.
// Properties: "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z",
// "active" (above 0.5 is on), "color.r|g|b|a" (the graphic's), "canvasGroup.alpha", "sprite".
struct Curve {
    std::string path;  // child path from the root ("Panel/Icon"); "" is the root itself
    std::string property;
    std::vector<glm::vec2> keys;
    std::vector<std::string> sprites;  // sprite names ("atlas/name" or "name")
};

// A method called by name, through the component method table, on the components of
// the animated root that have it, when the clip's time passes `time`.
struct ClipEvent {
    float time = 0.0f;
    std::string function;
    std::string arg;  // "" calls the method without an argument
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // 0: the time of the last key or event
    bool loop = false;    // false: plays once and holds its last frame
    std::vector<Curve> curves;
    std::vector<ClipEvent> events;

    float Length() const;
};

// Value of a curve at a time; a stepped curve holds each key until the next.
float Evaluate(const Curve& curve, float time, bool step = false);

// The curves of a clip tied to the objects and components they move. Built on first
// use and rebuilt when the root changes; a copy (Instantiate) starts unbound, since its
// targets are in another tree.
class ClipBinding {
public:
    ClipBinding() = default;
    ClipBinding(const ClipBinding&) {}
    ClipBinding& operator=(const ClipBinding&) {
        Clear();
        return *this;
    }

    void Bind(GameObject& root, const std::vector<Curve>& curves);
    bool IsBoundTo(const GameObject& root) const { return bound_ && root_.Get() == &root; }
    void Clear();
    // Writes every curve's value at time onto its target. Targets that are gone are skipped.
    void Sample(float time);
    // Puts every target back to what it showed when bound (a skeleton's setup pose).
    void RestoreBase();

private:
    enum class Prop {
        PosX,
        PosY,
        PosZ,
        RotX,
        RotY,
        RotZ,
        ScaleX,
        ScaleY,
        ScaleZ,
        Active,
        ColorR,
        ColorG,
        ColorB,
        ColorA,
        GroupAlpha,
        Sprite,
        Unknown
    };
    struct Target {
        Weak<GameObject> object;
        Weak<ui::Graphic> graphic;
        Weak<ui::Image> image;
        Weak<ui::CanvasGroup> group;
        glm::vec3 basePos{0.0f};
        glm::vec3 baseEuler{0.0f};
        glm::vec3 baseScale{1.0f};
        bool baseActive = true;
        glm::vec4 baseColor{1.0f};
        float baseGroupAlpha = 1.0f;
        std::shared_ptr<const ui::Sprite> baseSprite;
        unsigned animated = 0;  // bit per Prop
    };
    struct Bound {
        size_t target = 0;
        Prop prop = Prop::Unknown;
        const Curve* curve = nullptr;
        std::vector<std::shared_ptr<const ui::Sprite>> sprites;
    };
    static Prop ParseProp(const std::string& name);
    void Apply(Target& t, glm::vec3& pos, glm::vec3& euler, glm::vec3& scale, const Bound& b, float v,
               unsigned& touched);

    Weak<GameObject> root_;
    bool bound_ = false;
    std::vector<Target> targets_;
    std::vector<Bound> curves_;  // grouped by target, in target order
};

}  // namespace eng::anim
