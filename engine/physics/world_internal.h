#pragma once

// Inside the physics module only: the Bullet side of bodies, colliders and joints.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/weak.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mass.h"
#include "engine/physics/rigidbody.h"

namespace eng::physics::detail {

struct JointState;

// A collider's built shape, sized for the scale it was built at.
struct ShapeState {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btBvhTriangleMeshShape> unscaledMesh;
    std::shared_ptr<const ColliderMesh> mesh;  // the triangles Bullet points into
    glm::vec3 builtScale{0.0f};
    int builtLayer = -1;
    bool trianglesBuilt = false;
    bool stale = true;
    btTransform local = btTransform::getIdentity();  // in its actor's frame
    MassProps mass;                                  // the built shape's solid, in its own frame
    std::shared_ptr<const ColliderMesh> massMesh;    // the mesh `meshMass` was taken from
    MassProps meshMass;                              // that mesh's hull, unscaled
};

// One collision object in the world: a body with its colliders, or one static collider.
struct Actor {
    Rigidbody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;  // only when one shape alone will not do
    btEmptyShape empty;
    std::vector<Collider*> colliders;
    std::vector<JointState*> joints;
    // a lone static shape's centre, or a body's centre of mass and principal axes
    btTransform offset = btTransform::getIdentity();
    btVector3 inertiaPerMass{0, 0, 0};
    bool shapeInertia = true;  // Bullet's own inertia of the shape, exact for a lone box or sphere
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lastScale{0.0f};
    bool shapesDirty = true;
    bool massDirty = true;
    bool hasChildColliders = false;  // colliders on objects below the body's own
    int group = 0;
    int mask = 0;

    btCollisionObject* Object() { return rigid ? static_cast<btCollisionObject*>(rigid.get()) : object.get(); }
    Transform* Owner() const;
};

struct JointState {
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    Actor* a = nullptr;
    Actor* b = nullptr;
    bool dirty = true;
    // the hinge's frame in the connected body's space (or the world's) as first fitted: a refit for
    // a zoom or a moved anchor keeps it, so a plate's give at that moment is not locked in
    bool fitted = false;
    glm::quat restRelative{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 fittedAxis{0.0f};
    const Rigidbody* fittedTo = nullptr;
};

struct Access {
    static detail::Actor*& ActorOf(Rigidbody& b) { return b.actor_; }
    static detail::Actor*& ActorOf(Collider& c) { return c.actor_; }
    static std::unique_ptr<ShapeState>& ShapeOf(Collider& c) { return c.shape_; }
    static JointState*& StateOf(HingeJoint& j) { return j.state_; }
    static void Refresh(HingeJoint& j) { j.RefreshConnectedAnchor(); }
    static bool WasConnected(const HingeJoint& j) { return j.connected_; }
};

struct PoseScale {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
// World pose and lossy scale, read the way Transform reads them.
PoseScale ReadPose(const Transform& t);

// Builds the collider's shape at the given lossy scale; triangles only when allowed
// (static geometry, kinematic bodies), else a mesh becomes its hull. Bad data leaves
// no shape and is logged.
void BuildShape(Collider& c, const glm::vec3& scale, bool trianglesAllowed, ShapeState& st);
// Resizes a built sphere for a new scale in place, exactly as a new one would be made, so a
// nail scaled in flight does not remake its shape every step; false when it must be rebuilt.
bool RescaleShape(Collider& c, const glm::vec3& scale, ShapeState& st);

// Routes Bullet's memory through recycled blocks; done once, before Bullet allocates anything.
bool InstallBulletMemory();

// World side of component changes; each does nothing while no world is needed.
void BodyEnabled(Rigidbody& body);
void BodyDisabled(Rigidbody& body);
void BodySettingsChanged(Rigidbody& body, bool kinematicChanged);  // kinematic, gravity, mass, drag, freeze
void ColliderEnabled(Collider& collider);
void ColliderDisabled(Collider& collider);
void ColliderChanged(Collider& collider);
void JointEnabled(HingeJoint& joint);
void JointDisabled(HingeJoint& joint);
void JointChanged(HingeJoint& joint);

// Puts the world's step back into the loop after a loop reset; every use of the world does.
void Touch();
// The world for a query, with every change and pose pushed in; null without a world.
btDiscreteDynamicsWorld* SyncForQuery();
void SyncNow();
// While set, compound children are not filtered by the layer matrix or trigger flags.
void SetInQuery(bool on);
// How many worlds were made since start-up (or the last teardown).
int WorldsMade();
glm::vec3 WorldGravity();
void SetWorldGravity(const glm::vec3& g);
void SetLayersCollide(int a, int b, bool collide);
bool LayersCollide(int a, int b);

// Bullet's conversion of drag: a per-second damping whose power over dt matches 1 / (1 + dt * drag).
float DampingFromDrag(float drag, float dt);

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace eng::physics::detail
