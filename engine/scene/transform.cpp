#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/scene/world_detail.h"

namespace eng {

using scene_detail::Access;

namespace {
constexpr float kEpsilon = 1e-6f;
// Below this cos(pitch) y and z turn about the same axis and are read as one.
constexpr double kGimbalCos = 1e-7;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

// The local scale that, under parentRS and with localRotation, comes nearest to worldRS:
// a stretched parent turned against the child stretches the child's other axes.
glm::vec3 ScaleUnder(const glm::mat3& parentRS, const glm::quat& localRotation, const glm::mat3& worldRS,
                     const glm::vec3& fallback) {
    for (int axis = 0; axis < 3; ++axis) {
        if (glm::length(parentRS[axis]) <= kEpsilon) return fallback;  // a flattened parent has no inverse
    }
    glm::mat3 unrotated = glm::mat3_cast(glm::inverse(localRotation)) * glm::inverse(parentRS) * worldRS;
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz: row 1, column 2 holds -sin(x). Worked in double: near straight up
    // or down y and z come from entries as small as cos(x), which float rounding swamps.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    auto at = [&m](int row, int col) { return m[col][row]; };
    // cos(x) from the row's other two entries, where asin of -m12 would lose x
    double cx = std::sqrt(at(1, 0) * at(1, 0) + at(1, 1) * at(1, 1));
    double x = std::atan2(-at(1, 2), cx);
    double y;
    double z;
    if (cx > kGimbalCos) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // gimbal lock: fold z into y
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0;
    }
    glm::vec3 d(glm::degrees(glm::dvec3(x, y, z)));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from);
    float lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = from / lf;
    glm::vec3 t = to / lt;
    float d = glm::dot(f, t);
    if (d >= 1.0f - 1e-6f) return glm::quat(1, 0, 0, 0);
    if (d <= -1.0f + 1e-6f) {
        // opposite: any axis at right angles will do
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        if (glm::length(axis) < 1e-3f) axis = glm::cross(glm::vec3(0, 1, 0), f);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(f, t);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < kEpsilon) return glm::quat(1, 0, 0, 0);
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < kEpsilon) return FromToRotation(glm::vec3(0, 0, 1), z);
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Transform::Transform() = default;
Transform::~Transform() = default;
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      poseChannel_(other.poseChannel_) {}

std::unique_ptr<Transform> Transform::CopyTransform() const {
    return std::unique_ptr<Transform>(new Transform(*this));
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    changes::PoseChanged(poseChannel_);
    MarkWorldStale();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    PutRotation(glm::normalize(q));
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    changes::PoseChanged(poseChannel_);
    MarkWorldStale();
}
void Transform::PutRotation(const glm::quat& q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    changes::PoseChanged(poseChannel_);
    MarkWorldStale();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    PutRotation(EulerToQuat(degrees));
}

void Transform::MarkWorldStale() {
    if (worldStale_) return;
    worldStale_ = true;
    GameObject* o = GetGameObject();
    if (o == nullptr) return;
    for (const auto& child : Access::SiblingList(o)) {
        if (Transform* t = child->GetTransform()) t->MarkWorldStale();
    }
}

// The same arithmetic, in the same order, as working it out up the parents every time,
// so every pose (and the physics built on them) comes out to the bit as before.
void Transform::RefreshWorld() const {
    if (!worldStale_) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (const Transform* parent = GetParent()) {
        parent->RefreshWorld();
        world_ = parent->world_ * local;
        worldRotation_ = parent->worldRotation_ * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldStale_ = false;
    inverseStale_ = true;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    RefreshWorld();
    return world_;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    RefreshWorld();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return worldInverse_;
}

glm::vec3 Transform::Position() const {
    const Transform* parent = GetParent();
    return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = GetParent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(p) : p);
}

glm::quat Transform::Rotation() const {
    RefreshWorld();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* parent = GetParent();
    PutRotation(glm::normalize(parent != nullptr ? glm::inverse(parent->Rotation()) * q : q));
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    glm::mat3 m(LocalToWorldMatrix());
    glm::mat3 unrotated = glm::mat3_cast(glm::inverse(Rotation())) * m;
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
void Transform::SetForward(const glm::vec3& v) {
    SetRotation(LookRotation(v));
}
void Transform::SetRight(const glm::vec3& v) {
    SetRotation(FromToRotation(glm::vec3(1, 0, 0), v));
}
void Transform::SetUp(const glm::vec3& v) {
    SetRotation(FromToRotation(glm::vec3(0, 1, 0), v));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::length(axis) < kEpsilon) return;
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        PutRotation(glm::normalize(localRotation_ * turn));
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat turn = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        PutRotation(glm::normalize(localRotation_ * turn));
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 dir = worldPoint - Position();
    if (glm::length(dir) < kEpsilon) return;
    SetRotation(LookRotation(dir, worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0.0f));
}

Transform* Transform::GetParent() const {
    GameObject* o = GetGameObject();
    if (o == nullptr || o->Parent() == nullptr) return nullptr;
    return o->Parent()->GetTransform();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* self = GetGameObject();
    if (self == nullptr) return;
    if (!self->IsAlive()) {
        log::Error("cannot re-parent the destroyed " + self->Name());
        return;
    }
    GameObject* target = parent != nullptr ? parent->GetGameObject() : nullptr;
    if (target != nullptr && !target->IsAlive()) {
        log::Error("cannot put " + self->Name() + " under the destroyed " + target->Name());
        return;
    }
    if (target == self->Parent()) return;
    if (parent != nullptr && parent->IsChildOf(this)) {
        log::Error("cannot put " + self->Name() + " under its own child " + target->Name());
        return;
    }
    glm::vec3 pos = Position();
    glm::quat rot = Rotation();
    glm::mat3 worldRS(LocalToWorldMatrix());
    Transform* oldParent = GetParent();

    std::unique_ptr<GameObject> owned = Access::Detach(*self);
    if (!owned) return;
    self->parent_ = target;
    Access::SiblingList(target).push_back(std::move(owned));

    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        glm::mat3 parentRS = parent != nullptr ? glm::mat3(parent->LocalToWorldMatrix()) : glm::mat3(1.0f);
        SetLocalScale(ScaleUnder(parentRS, localRotation_, worldRS, localScale_));
    }
    changes::TreeChanged();
    if (parent != nullptr) parent->OnChildrenChanged();
    OnParentChanged(oldParent);
    Access::RefreshActive(*self);
}

void Access::KeepWorldScale(Transform& t, const glm::mat3& worldRS) {
    const Transform* parent = t.GetParent();
    glm::mat3 parentRS = parent != nullptr ? glm::mat3(parent->LocalToWorldMatrix()) : glm::mat3(1.0f);
    t.SetLocalScale(ScaleUnder(parentRS, t.localRotation_, worldRS, t.localScale_));
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->GetParent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::ChildCount() const {
    GameObject* o = GetGameObject();
    return o != nullptr ? o->ChildCount() : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* o = GetGameObject();
    GameObject* child = o != nullptr ? o->GetChild(index) : nullptr;
    return child != nullptr ? child->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = GetGameObject();
    GameObject* found = o != nullptr ? o->FindChild(path) : nullptr;
    return found != nullptr ? found->GetTransform() : nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    if (ancestor == nullptr) return false;
    for (const Transform* t = this; t != nullptr; t = t->GetParent()) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    GameObject* o = GetGameObject();
    if (o == nullptr) return 0;
    auto& list = Access::SiblingList(o->Parent());
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == o) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* o = GetGameObject();
    if (o == nullptr) return;
    auto& list = Access::SiblingList(o->Parent());
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto owned = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
    changes::TreeChanged();
    if (Transform* parent = GetParent()) parent->OnChildrenChanged();
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

void Transform::DetachChildren() {
    for (int i = ChildCount() - 1; i >= 0; --i) {
        Transform* child = GetChild(i);
        if (child != nullptr && child->GetGameObject()->IsAlive()) child->SetParent(nullptr, true);
    }
}

}  // namespace eng
