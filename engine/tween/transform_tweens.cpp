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

// The accessors are template arguments, so the getter and setter hold only the transform (and
// the axis) and fit in std::function's own storage: a tween is made without touching the heap.
using Get3 = glm::vec3 (Transform::*)() const;
using Set3 = void (Transform::*)(const glm::vec3&);

template <Get3 get, Set3 set>
Tween Vec3(Transform* t, const glm::vec3& to, float duration) {
    return Make(
        t, Interp::Lerp, duration, glm::vec4(to, 0.0f), [t] { return glm::vec4((t->*get)(), 0.0f); },
        [t](const glm::vec4& v) { (t->*set)(glm::vec3(v)); });
}

// One axis; the other two follow whatever else moves them meanwhile.
template <Get3 get, Set3 set>
Tween Axis(Transform* t, int axis, float to, float duration) {
    return Make(
        t, Interp::Lerp, duration, glm::vec4(to, 0.0f, 0.0f, 0.0f),
        [t, axis] { return glm::vec4((t->*get)()[axis], 0.0f, 0.0f, 0.0f); },
        [t, axis](const glm::vec4& v) {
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

Tween Move(Transform* t, const glm::vec3& to, float d) {
    return Vec3<&Transform::Position, &Transform::SetPosition>(t, to, d);
}
Tween MoveX(Transform* t, float to, float d) {
    return Axis<&Transform::Position, &Transform::SetPosition>(t, 0, to, d);
}
Tween MoveY(Transform* t, float to, float d) {
    return Axis<&Transform::Position, &Transform::SetPosition>(t, 1, to, d);
}
Tween MoveZ(Transform* t, float to, float d) {
    return Axis<&Transform::Position, &Transform::SetPosition>(t, 2, to, d);
}
Tween LocalMove(Transform* t, const glm::vec3& to, float d) {
    return Vec3<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, to, d);
}
Tween LocalMoveX(Transform* t, float to, float d) {
    return Axis<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, 0, to, d);
}
Tween LocalMoveY(Transform* t, float to, float d) {
    return Axis<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, 1, to, d);
}
Tween LocalMoveZ(Transform* t, float to, float d) {
    return Axis<&Transform::LocalPosition, &Transform::SetLocalPosition>(t, 2, to, d);
}

Tween Scale(Transform* t, const glm::vec3& to, float d) {
    return Vec3<&Transform::LocalScale, &Transform::SetLocalScale>(t, to, d);
}
Tween Scale(Transform* t, float to, float d) { return Scale(t, glm::vec3(to), d); }
Tween ScaleX(Transform* t, float to, float d) {
    return Axis<&Transform::LocalScale, &Transform::SetLocalScale>(t, 0, to, d);
}
Tween ScaleY(Transform* t, float to, float d) {
    return Axis<&Transform::LocalScale, &Transform::SetLocalScale>(t, 1, to, d);
}
Tween ScaleZ(Transform* t, float to, float d) {
    return Axis<&Transform::LocalScale, &Transform::SetLocalScale>(t, 2, to, d);
}

Tween Rotate(Transform* t, const glm::vec3& euler, float d, RotateMode mode) {
    return RotateWith(t, euler, d, mode, false);
}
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
