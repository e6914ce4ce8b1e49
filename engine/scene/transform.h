#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace eng {

enum class Space { Self, World };

// Position, rotation and scale of a GameObject, relative to its parent. Left-handed:
// x right, y up, z forward; a positive angle about an axis turns clockwise when looking
// along the axis (rotating forward by +90 degrees about y gives right).
//
// Euler angles are in degrees and are applied z first, then x, then y
// (rotation = Ry * Rx * Rz); read back, each lies in [0, 360).
//
// The hierarchy itself belongs to the GameObjects; the transform is the view of it
// that game code uses (parent, children, sibling index). Every object has exactly one
// transform, its first component. RectTransform (ui) derives from this class: it
// overrides CopyTransform and may react to the hooks below.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring the shear that rotated non-uniform parents give.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Looks along v with world up kept as well as it can be.
    void SetForward(const glm::vec3& v);
    // The shortest arc that takes world right (or world up) to v.
    void SetRight(const glm::vec3& v);
    void SetUp(const glm::vec3& v);

    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Rotation only.
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // Rotation and scale, no translation.
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    // Hierarchy. worldPositionStays keeps the world pose (scale as nearly as the new
    // parent allows); false keeps the local values. A parent inside this object's own
    // subtree, or a destroyed one, is refused and logged.
    Transform* GetParent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // "Top/Node": children by name, inactive ones included, the first match at each step.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void DetachChildren();

    // A fresh transform of the same class with the same local values, for Instantiate.
    virtual std::unique_ptr<Transform> CopyTransform() const;

protected:
    Transform(const Transform& other);

    // Called on this transform after its parent changed (old parent given, may be null).
    virtual void OnParentChanged(Transform* oldParent) { (void)oldParent; }
    // Called on a transform when a child was added, removed or moved among siblings.
    virtual void OnChildrenChanged() {}
    // Which pose counter this class's changes go to (changes.h); 0 unless a subclass says.
    void SetPoseChannel(int channel) { poseChannel_ = channel; }

private:
    friend struct scene_detail::Access;
    friend class GameObject;

    void PutRotation(const glm::quat& q);
    // After a local value or the parent changed: the kept world pose of this transform
    // and of everything below it is worked out again when next read. A stale transform
    // has only stale ones below it, so the walk stops at the first it finds.
    void MarkWorldStale();
    void RefreshWorld() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    int poseChannel_ = 0;
    // The world pose as of the last read, kept because every query used to walk up the
    // parents afresh (nails sit three or four levels below the model).
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 worldInverse_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
};

// Euler helpers in the same order and units as Transform.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
// The shortest-arc rotation taking direction from onto direction to.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace eng
