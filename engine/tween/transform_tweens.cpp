#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween_node.h"

namespace eng::tween {

namespace {

using detail::Interp;
using detail::Node;

// The transform is the target, so these getters and setters only run while it lives.
Tween Make(Transform* t, Interp interp, float duration, const glm::vec4& end, std::function<glm::vec4()> get,
           std::function<void(const glm::vec4&)> set, Node** out = nullptr) {
    if (t == nullptr) return {};
    std::uint32_t slot = 0;
    Node& n = detail::NewNode(&slot);
    n.interp = interp;
    n.duration = std::max(0.0f, duration);
    n.endValue = end;
    n.getter = std::move(get);
    n.setter = std::move(set);
    detail::SetTarget(n, t);
    if (out != nullptr) *out = &n;
    return Tween(slot, n.generation);
}

Tween Vec3(Transform* t, const glm::vec3& to, float duration, glm::vec3 (Transform::*get)() const,
           void (Transform::*set)(const glm::vec3&)) {
    return Make(
        t, Interp::Lerp, duration, glm::vec4(to, 0.0f), [t, get] { return glm::vec4((t->*get)(), 0.0f); },
        [t, set](const glm::vec4& v) { (t->*set)(glm::vec3(v)); });
}

// One axis; the other two follow whatever else moves them meanwhile.
Tween Axis(Transform* t, int axis, float to, float duration, glm::vec3 (Transform::*get)() const,
           void (Transform::*set)(const glm::vec3&)) {
    return Make(
        t, Interp::Lerp, duration, glm::vec4(to, 0.0f, 0.0f, 0.0f),
        [t, get, axis] { return glm::vec4((t->*get)()[axis], 0.0f, 0.0f, 0.0f); },
        [t, get, set, axis](const glm::vec4& v) {
            glm::vec3 now = (t->*get)();
            now[axis] = v.x;
            (t->*set)(now);
        });
}

glm::vec4 QuatVec(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }
glm::quat VecQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

Tween RotateWith(Transform* t, const glm::vec3& euler, float duration, RotateMode mode, bool local) {
    auto getQ = [t, local] { return QuatVec(local ? t->LocalRotation() : t->Rotation()); };
    auto setQ = [t, local](const glm::vec4& v) {
        const glm::quat q = glm::normalize(VecQuat(v));
        if (local) t->SetLocalRotation(q);
        else t->SetRotation(q);
    };
    switch (mode) {
        case RotateMode::Fast: return Make(t, Interp::Shortest, duration, QuatVec(EulerToQuat(euler)), getQ, setQ);
        case RotateMode::LocalAxisAdd: return Make(t, Interp::LocalAxisAdd, duration, glm::vec4(euler, 0.0f), getQ, setQ);
        case RotateMode::FastBeyond360:
            return Make(
                t, Interp::Euler, duration, glm::vec4(euler, 0.0f),
                [t, local] { return glm::vec4(local ? t->LocalEulerAngles() : t->EulerAngles(), 0.0f); },
                [t, local](const glm::vec4& v) {
                    if (local) t->SetLocalEulerAngles(glm::vec3(v));
                    else t->SetEulerAngles(glm::vec3(v));
                });
    }
    return {};
}

Tween PathWith(Transform* t, std::vector<glm::vec3> waypoints, float duration, int resolution, bool local) {
    Node* n = nullptr;
    Tween tween = Make(
        t, Interp::Path, duration, glm::vec4(0.0f),
        [t, local] { return glm::vec4(local ? t->LocalPosition() : t->Position(), 0.0f); },
        [t, local](const glm::vec4& v) {
            if (local) t->SetLocalPosition(glm::vec3(v));
            else t->SetPosition(glm::vec3(v));
        },
        &n);
    if (n != nullptr) {
        n->waypoints = std::move(waypoints);
        n->resolution = std::max(1, resolution);
    }
    return tween;
}

}  // namespace

Tween Move(Transform* t, const glm::vec3& to, float d) { return Vec3(t, to, d, &Transform::Position, &Transform::SetPosition); }
Tween MoveX(Transform* t, float to, float d) { return Axis(t, 0, to, d, &Transform::Position, &Transform::SetPosition); }
Tween MoveY(Transform* t, float to, float d) { return Axis(t, 1, to, d, &Transform::Position, &Transform::SetPosition); }
Tween MoveZ(Transform* t, float to, float d) { return Axis(t, 2, to, d, &Transform::Position, &Transform::SetPosition); }
Tween LocalMove(Transform* t, const glm::vec3& to, float d) {
    return Vec3(t, to, d, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveX(Transform* t, float to, float d) {
    return Axis(t, 0, to, d, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveY(Transform* t, float to, float d) {
    return Axis(t, 1, to, d, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
Tween LocalMoveZ(Transform* t, float to, float d) {
    return Axis(t, 2, to, d, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

Tween Scale(Transform* t, const glm::vec3& to, float d) {
    return Vec3(t, to, d, &Transform::LocalScale, &Transform::SetLocalScale);
}
Tween Scale(Transform* t, float to, float d) { return Scale(t, glm::vec3(to), d); }
Tween ScaleX(Transform* t, float to, float d) { return Axis(t, 0, to, d, &Transform::LocalScale, &Transform::SetLocalScale); }
Tween ScaleY(Transform* t, float to, float d) { return Axis(t, 1, to, d, &Transform::LocalScale, &Transform::SetLocalScale); }
Tween ScaleZ(Transform* t, float to, float d) { return Axis(t, 2, to, d, &Transform::LocalScale, &Transform::SetLocalScale); }

Tween Rotate(Transform* t, const glm::vec3& euler, float d, RotateMode mode) { return RotateWith(t, euler, d, mode, false); }
Tween LocalRotate(Transform* t, const glm::vec3& euler, float d, RotateMode mode) {
    return RotateWith(t, euler, d, mode, true);
}

Tween Path(Transform* t, std::vector<glm::vec3> waypoints, float d, int resolution) {
    return PathWith(t, std::move(waypoints), d, resolution, false);
}
Tween LocalPath(Transform* t, std::vector<glm::vec3> waypoints, float d, int resolution) {
    return PathWith(t, std::move(waypoints), d, resolution, true);
}

Tween PunchScale(Transform* t, const glm::vec3& punch, float d, int vibrato, float elasticity) {
    Node* n = nullptr;
    Tween tween = Make(
        t, Interp::Punch, d, glm::vec4(punch, 0.0f), [t] { return glm::vec4(t->LocalScale(), 0.0f); },
        [t](const glm::vec4& v) { t->SetLocalScale(glm::vec3(v)); }, &n);
    if (n != nullptr) {
        n->vibrato = std::max(1, vibrato);
        n->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return tween;
}

}  // namespace eng::tween
