#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng {
class GameObject;
namespace anim {
class Animation;
}
}  // namespace eng

namespace Orvane {

// The common looks of the puzzle objects for models and scenes that bring none of their
// own: made from the built-in meshes and the Box atlas.
namespace PuzzleLooks {

// Fills an ice node ("nail_ice") with a frosted shell over the head and three crack
// stages, and a clip player holding "anim_ice1" (first crack), "anim_ice2" (second)
// and "anim_ice3" (the shell bursts and hides). Answers the clip player.
eng::anim::Animation* BuildIce(eng::GameObject* ice);

// A star burst that plays each time its object is shown and then hides itself: the
// hammer's hit. The burst stands at `burstAt` from the effect's own place.
void BuildHammerHit(eng::GameObject* effect, glm::vec3 burstAt = glm::vec3(0.0f));

// A ring of light that swells where a new spare slot opens, played ("Light") each time
// its object is shown.
void BuildSlotLight(eng::GameObject* effect);

// A star on the head of a nail that needs a star slot, in the nail's colour; made on first
// use under the nail's "Mesh", so it spins with the head.
void ShowStarMark(eng::GameObject* mesh, const std::string& sprite, bool show);

// A padlock over the middle of a plate's nails, shown while the plate waits for the plates
// before it; made on first use as the plate's child "LockMark".
void ShowLockMark(eng::GameObject* item, bool show);

}  // namespace PuzzleLooks

// Draws the chain of the rope on its object: a metal link at every joint of the rope,
// a little in front of the nails it ties, so the chain shows over their heads.
class ChainLook : public eng::Component {
public:
    static constexpr float kTowardsViewer = 0.22f;

    void Update() override;
    int LinkCount() const { return static_cast<int>(links_.size()); }

private:
    std::vector<eng::GameObject*> links_;
};
}  // namespace Orvane
