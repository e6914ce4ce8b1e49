#pragma once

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
// hammer's hit.
void BuildHammerHit(eng::GameObject* effect);

}  // namespace PuzzleLooks
}  // namespace Orvane
