#pragma once

// What a player sees of each nail: from every turn of the model, which poses of the other
// plates stand between the nail and the camera. The settled model lets a nail be tapped only
// while one of these lines is clear, as a tap on the screen reaches it only then.

#include "tools/levelgen/build.h"

namespace levelgen {

// The driver's camera: this far from the model's middle in world units, looking down this many
// degrees; the model is drawn at its row's scale.
inline constexpr float kCameraDistance = 14.0f;
inline constexpr float kCameraTiltDegrees = 20.0f;
inline constexpr int kSightTurns = 16;
// The cosine between a nail's face normal and the line to the camera: more edge-on than the
// first a nail is out of a tap's reach; more edge-on than the second the view is past the turns
// a player tries while a plate swings across the nearer ones (a turn of the model sets it
// swinging again, and the nail shows only through the gaps it opens and closes).
inline constexpr float kSightFacing = 0.2f;
inline constexpr float kNearFacing = 0.6f;
// A nail's tap collider, which a tap aimed past it meets first.
inline constexpr float kNailTapRadius = 0.32f;
// How far past its swing from rest a hanging plate is held to stand in the way: turning the
// model to look past it sets it swinging again.
inline constexpr float kSightSwingDegrees = 45.0f;
inline constexpr float kSightSwingStepDegrees = 3.0f;

// Fills the level's poseBase and views from the built plates; `scale` is the row's. A hanging
// plate stands in the way anywhere it may swing, and a view past the near turns counts only
// while no plate swinging across a nearer one hangs.
void AddSight(Built& built, float scale);

}  // namespace levelgen
