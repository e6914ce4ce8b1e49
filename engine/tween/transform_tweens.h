#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

// Tweens of a Transform; the transform is their target. A null transform gives
// an empty handle.
namespace eng::tween {

enum class RotateMode : std::uint8_t {
    Fast,           // to the end rotation the short way
    FastBeyond360,  // Euler angles straight to the end values, so 0 to 360 is a full turn
    LocalAxisAdd,   // turns by the given Euler degrees about the object's own axes
};

Tween Move(Transform* t, const glm::vec3& to, float duration);
Tween MoveX(Transform* t, float to, float duration);
Tween MoveY(Transform* t, float to, float duration);
Tween MoveZ(Transform* t, float to, float duration);
Tween LocalMove(Transform* t, const glm::vec3& to, float duration);
Tween LocalMoveX(Transform* t, float to, float duration);
Tween LocalMoveY(Transform* t, float to, float duration);
Tween LocalMoveZ(Transform* t, float to, float duration);

// Local scale.
Tween Scale(Transform* t, const glm::vec3& to, float duration);
Tween Scale(Transform* t, float to, float duration);
Tween ScaleX(Transform* t, float to, float duration);
Tween ScaleY(Transform* t, float to, float duration);
Tween ScaleZ(Transform* t, float to, float duration);

// Euler degrees, world or local rotation.
Tween Rotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);

// A Catmull-Rom curve from the position at the start through the waypoints,
// travelled at even speed; `resolution` samples per segment measure it.
Tween Path(Transform* t, std::vector<glm::vec3> waypoints, float duration, int resolution = 10);
Tween LocalPath(Transform* t, std::vector<glm::vec3> waypoints, float duration, int resolution = 10);

// Shakes the local scale out by `punch` and back, `vibrato` swings a second,
// each swing back reaching `elasticity` (0 to 1) of the way past the start;
// it ends exactly at the start scale. Unless an ease is set, the swings keep
// their own even pace.
Tween PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace eng::tween
