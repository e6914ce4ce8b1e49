/*
 * Owns the single Bullet world and keeps it in step with the scene. The world is made when a
 * physics component is first enabled and goes when its last actor does. Most component events only
 * leave marks: colliders waiting for a body, dirty shapes and dirty joints. Flush works these off
 * in that order. A fixed step runs Flush, PushPoses, Bullet's own step and WriteBack, while a
 * query runs Flush and, once per frame, PushPoses. Everything shared sits in the State that S()
 * returns.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_internal.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace eng::physics::detail {

namespace {

// Kept apart from the world, so gravity and the layer matrix last when the world is destroyed and
// made again. The matrix is symmetric, and at the start all layers touch.
struct Settings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<unsigned, layers::kCount> collides{};  // bit j of row i: layer i touches layer j
    Settings() { collides.fill(layers::kEverything); }
};

// The order of members matters: dynamics holds pointers to the four before it, so they must be
// built earlier and destroyed later.
struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<Actor>> actors;  // in the order they joined, which fixes the solver's order
    std::vector<std::unique_ptr<JointState>> joints;
    // Weak, so a collider destroyed while it waits reads as null and is skipped.
    std::vector<Weak<Collider>> pending;  // colliders whose body must be found again
    // Flush swaps this with pending and walks it, so entries added meanwhile do not disturb the
    // loop.
    std::vector<Weak<Collider>> pendingSwap;
    // The frame in which a query last pushed the poses; -1 makes the next query push them again.
    std::int64_t syncedFrame = -1;
};

struct State {
    Settings settings;
    std::unique_ptr<World> world;
    // Keeps RemoveActor from destroying the world while Flush still works on it.
    bool flushing = false;
    // Set by QueryScope and read by ChildPair.
    bool inQuery = false;
    loop::ModuleHooks hooks;
    bool teardownRegistered = false;
    int worldsMade = 0;
};

// before any Bullet object exists, so every block Bullet frees was made by the same allocator
const bool kBulletMemory = InstallBulletMemory();

State& S() {
    static State state;
    (void)kBulletMemory;
    return state;
}

void StepWorld();
void Teardown();

// The one place the world joins the loop: the Physics phase of each fixed step.
void Hook() {
    auto& s = S();
    s.hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Physics, [] { StepWorld(); }); });
    // Teardown resets this flag with the rest of the state, so use after a teardown registers it
    // again.
    if (!s.teardownRegistered) {
        s.teardownRegistered = true;
        teardown::Register([] { Teardown(); });
    }
}

// Bit b of row a decides: for layers 2 and 3 it is bit 3 of row 2. A layer out of range touches
// everything.
bool CollidesLayers(int a, int b) {
    if (a < 0 || a >= layers::kCount || b < 0 || b >= layers::kCount) return true;
    return (S().settings.collides[static_cast<size_t>(a)] & (1u << b)) != 0;
}

int LayerOf(const Component& c) {
    const GameObject* o = c.GetGameObject();
    return o != nullptr ? o->Layer() : 0;
}

// Trigger children never touch, and children of compounds obey the layer matrix one by
// one; queries see every child and filter by their own mask.
bool ChildPair(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    // Comes before the trigger and layer tests, which would hide those children from an overlap
    // query.
    if (S().inQuery) return true;
    auto* c0 = static_cast<const Collider*>(shape0->getUserPointer());
    auto* c1 = static_cast<const Collider*>(shape1->getUserPointer());
    if ((c0 != nullptr && c0->IsTrigger()) || (c1 != nullptr && c1->IsTrigger())) return false;
    if (c0 != nullptr && c1 != nullptr) return CollidesLayers(LayerOf(*c0), LayerOf(*c1));
    return true;
}

World& EnsureWorld() {
    auto& s = S();
    Hook();
    if (!s.world) {
        s.world = std::make_unique<World>();
        ++s.worldsMade;
        // Gravity may have been set before there was a world, so the stored value is handed over
        // here.
        s.world->dynamics.setGravity(ToBt(s.settings.gravity));
        // This hook is global to Bullet and does not belong to the world, so Teardown has to clear
        // it.
        gCompoundChildShapePairCallback = &ChildPair;
    }
    return *s.world;
}

PoseScale ReadPoseOf(const Actor& a) { return ReadPose(*a.Owner()); }

// Most bodies of a level are children of one model: its frame is worked out once per
// pass, with the same arithmetic Transform uses, so the poses agree to the bit.
struct ParentFrame {
    // Null means that nothing is cached.
    const Transform* parent = nullptr;
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasInverse = false;
    glm::mat4 inverse{1.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Use(const Transform* p) {
        // Compares only the pointer, so it does not notice a parent that has moved. Write drops
        // the cache for that reason, and a frame should last for one pass only.
        if (p == parent) return;
        parent = p;
        hasInverse = false;
        if (p != nullptr) {
            matrix = p->LocalToWorldMatrix();
            rotation = p->Rotation();
        }
    }
    // Done only when needed, since passes that just read poses have no use for the inverse.
    void Invert() {
        if (hasInverse) return;
        inverse = glm::inverse(matrix);
        inverseRotation = glm::inverse(rotation);
        hasInverse = true;
    }
    PoseScale Read(const Transform& t) {
        const Transform* p = t.GetParent();
        if (p == nullptr) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
        Use(p);
        // position and rotation as Transform works them out; the lossy scale by its
        // diagonal alone, which is all that is read of it
        glm::vec3 position(matrix * glm::vec4(t.LocalPosition(), 1.0f));
        glm::quat r = rotation * t.LocalRotation();
        glm::mat3 parent3(matrix);
        glm::mat3 local = glm::mat3_cast(t.LocalRotation());
        glm::mat3 world = glm::mat3_cast(r);
        glm::vec3 s = t.LocalScale();
        glm::vec3 scale;
        // Each axis is taken through the parent's matrix and measured along the final world axis.
        // With no turns, a parent scale of 2 and a local scale of 3 give 6.
        for (int i = 0; i < 3; ++i) scale[i] = glm::dot(world[i], parent3 * (local[i] * s[i]));
        return {position, r, scale};
    }
    // SetPosition and SetRotation, sharing the parent's inverse.
    void Write(Transform& t, const glm::vec3& position, const glm::quat& q) {
        const Transform* p = t.GetParent();
        if (p == nullptr) {
            t.SetPosition(position);
            t.SetRotation(q);
        } else {
            Use(p);
            Invert();
            // The inverse matrix also undoes the parent's scale: with a parent at x = 10 and scale
            // 2, a target of x = 14 becomes local x = 2.
            t.SetLocalPosition(glm::vec3(inverse * glm::vec4(position, 1.0f)));
            t.SetLocalRotation(inverseRotation * q);  // normalised there, as SetRotation does
        }
        // the frame is stale when the moved transform is the parent or above it
        if (parent != nullptr && parent->IsChildOf(&t)) parent = nullptr;
    }
};

btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(detail::ToBt(q), detail::ToBt(p)); }

// Out of the world and off its bodies; the caller owns what comes back.
std::unique_ptr<btHingeConstraint> UnhookConstraint(JointState& js) {
    if (js.constraint && S().world) S().world->dynamics.removeConstraint(js.constraint.get());
    // Both actors list the joint by raw pointer, so it has to leave both lists. Either one can be
    // null, as when the hinge is tied to the world or was never built.
    for (Actor* a : {js.a, js.b}) {
        if (a == nullptr) continue;
        auto& list = a->joints;
        list.erase(std::remove(list.begin(), list.end(), &js), list.end());
    }
    js.a = nullptr;
    js.b = nullptr;
    return std::move(js.constraint);
}

void RemoveConstraint(JointState& js) { UnhookConstraint(js).reset(); }

void DestroyWorld() {
    auto& s = S();
    if (!s.world) return;
    auto& w = *s.world;
    // Constraints go first, since Bullet's hinges refer to the bodies freed below. The joint's
    // link to its state is cleared too, so it does not point at freed memory.
    for (auto& js : w.joints) {
        RemoveConstraint(*js);
        Access::StateOf(*js->joint) = nullptr;
    }
    w.joints.clear();
    // Components outlive the world, so their links to actors are cleared before the actors are
    // freed. Each object also leaves the Bullet world before its memory goes.
    for (auto& a : w.actors) {
        if (a->body != nullptr) Access::ActorOf(*a->body) = nullptr;
        for (Collider* c : a->colliders) Access::ActorOf(*c) = nullptr;
        w.dynamics.removeCollisionObject(a->Object());
    }
    w.actors.clear();
    s.world.reset();
}

void Teardown() {
    auto& s = S();
    DestroyWorld();
    s.hooks.Remove();
    gCompoundChildShapePairCallback = nullptr;
    // Also puts gravity, the layer matrix and the world count back to their defaults. The hooks
    // are removed before this, while they are still held here.
    s = State{};
}

void AddToWorld(Actor& a) {
    auto& w = *S().world;
    if (a.rigid) {
        w.dynamics.addRigidBody(a.rigid.get(), a.group, a.mask);
    } else {
        w.dynamics.addCollisionObject(a.object.get(), a.group, a.mask);
    }
}

// Tells whether a collider still waits for its place. If so, a world without actors is about to be
// used again and is kept.
bool PendingLive(const World& w) {
    for (const auto& weak : w.pending) {
        if (const Collider* c = weak.Get(); c != nullptr && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

void RemoveActor(Actor& a) {
    auto& s = S();
    if (!s.world) return;
    auto& w = *s.world;
    // RemoveConstraint takes the joint off this list, which is what ends the loop. The joint
    // itself stays and is marked, so that Flush looks at it again.
    while (!a.joints.empty()) {
        JointState* js = a.joints.back();
        RemoveConstraint(*js);
        js->dirty = true;
    }
    w.dynamics.removeCollisionObject(a.Object());
    auto it = std::find_if(w.actors.begin(), w.actors.end(), [&](const auto& p) { return p.get() == &a; });
    // This frees the actor, so the reference a must not be used from here on.
    if (it != w.actors.end()) w.actors.erase(it);
    // a scene without bodies leaves no world behind, so the next one starts the same every run
    if (w.actors.empty() && !PendingLive(w) && !s.flushing) DestroyWorld();
}

// Starts at the collider's own object and walks up, passing over bodies that are disabled or have
// no actor yet. Null means that the collider stands alone as a static one.
Actor* NearestBodyActor(const Collider& c) {
    for (const GameObject* o = c.GetGameObject(); o != nullptr; o = o->Parent()) {
        auto* rb = o->GetComponent<Rigidbody>();
        if (rb != nullptr && rb->IsActiveAndEnabled() && Access::ActorOf(*rb) != nullptr) return Access::ActorOf(*rb);
    }
    return nullptr;
}

void Unplug(Actor& a) {
    // nothing in Bullet may point at a collider's shape once it can be freed
    if (a.compound) {
        while (a.compound->getNumChildShapes() > 0) a.compound->removeChildShapeByIndex(a.compound->getNumChildShapes() - 1);
    }
    // The empty shape is part of the actor, so the object has a shape to point at until
    // RebuildShapes gives it a real one.
    a.Object()->setCollisionShape(&a.empty);
    a.shapesDirty = true;
}

// A body's actor lives on without the collider, but a static actor exists for its one collider and
// goes with it. That can end the world too, so callers must not keep references to either unless
// flushing is set.
void Detach(Collider& c) {
    Actor* a = Access::ActorOf(c);
    if (a == nullptr) return;
    Access::ActorOf(c) = nullptr;
    if (a->body != nullptr) {
        Unplug(*a);
        a->colliders.erase(std::remove(a->colliders.begin(), a->colliders.end(), &c), a->colliders.end());
        a->massDirty = true;
    } else {
        a->colliders.clear();
        Unplug(*a);
        RemoveActor(*a);
    }
}

void Attach(Collider& c, Actor* target) {
    auto& w = *S().world;
    // A collider with no body gets a static actor of its own. The actor is held by pointer, so
    // target stays valid after the move into the list and when the list grows.
    if (target == nullptr) {
        auto a = std::make_unique<Actor>();
        a->object = std::make_unique<btCollisionObject>();
        a->object->setCollisionShape(&a->empty);
        a->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        a->object->setUserPointer(a.get());
        a->colliders.push_back(&c);
        target = a.get();
        w.actors.push_back(std::move(a));
        // The filter values are not worked out yet; RebuildShapes sets them when Flush reaches
        // this actor.
        AddToWorld(*target);
    } else {
        target->colliders.push_back(&c);
        // The shape in use was put together without this collider, so it is taken off until the
        // rebuild.
        Unplug(*target);
        target->massDirty = true;
    }
    Access::ActorOf(c) = target;
    target->shapesDirty = true;
}

glm::vec3 CenterOf(const Collider& c) {
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return b->Center();
    if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) return sp->Center();
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) return cap->Center();
    return glm::vec3(0.0f);
}

btVector3 Inertia(const btCollisionShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
    // A body without shapes still needs some inertia, because Bullet takes zero as unable to turn.
    if (shape.getShapeType() == EMPTY_SHAPE_PROXYTYPE) return btVector3(mass, mass, mass);
    if (shape.isCompound() || shape.isConvex()) {
        shape.calculateLocalInertia(mass, inertia);
        return inertia;
    }
    // triangles have no volume: take their box
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = (hi - lo);
    // The inertia of a solid box. For sides 2, 4, 6 and mass 12 it is (16 + 36, 4 + 36, 4 + 16) =
    // (52, 40, 20).
    return btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(), e.x() * e.x() + e.y() * e.y()) *
           (mass / 12.0f);
}

void ApplyMass(Actor& a) {
    btRigidBody& r = *a.rigid;
    const Rigidbody& b = *a.body;
    // Bullet expects a kinematic body to have no mass, whatever the component says.
    if (b.IsKinematic()) {
        r.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        float mass = std::max(b.Mass(), 1e-7f);
        // MassFrame has chosen the source: Bullet's own figure for the shape, or the measured
        // inertia per unit of mass.
        r.setMassProps(mass, a.shapeInertia ? Inertia(*r.getCollisionShape(), mass) : a.inertiaPerMass * mass);
    }
    // The world-space inertia is kept separately by Bullet and has to follow the new values.
    r.updateInertiaTensor();
    a.massDirty = false;
}

void UpdateFilter(Actor& a) {
    btBroadphaseProxy* proxy = a.Object()->getBroadphaseHandle();
    // An object not yet in the world has no proxy; it gets its group and mask in AddToWorld.
    if (proxy == nullptr || !S().world) return;
    proxy->m_collisionFilterGroup = a.group;
    proxy->m_collisionFilterMask = a.mask;
    auto& w = *S().world;
    // Drops the cached collision algorithms of this object's pairs, along with their contacts,
    // since they were made for the earlier state.
    w.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &w.dispatcher);
}

// Joins the layers of all colliders: layers 1 and 4 give the group 2 + 16 = 18, and the mask joins
// their two rows. This can let too much through for a compound, which ChildPair then sorts out
// child by child. With no colliders both are 0.
void ComputeFilter(Actor& a) {
    unsigned group = 0, mask = 0;
    for (Collider* c : a.colliders) {
        int layer = std::clamp(LayerOf(*c), 0, layers::kCount - 1);
        group |= 1u << layer;
        mask |= S().settings.collides[static_cast<size_t>(layer)];
    }
    a.group = static_cast<int>(group);
    a.mask = static_cast<int>(mask);
}

// Lossy scale read through a turned parent wobbles in the last bits; only a real zoom counts.
bool ScaleChanged(const glm::vec3& now, const glm::vec3& built) {
    for (int i = 0; i < 3; ++i) {
        // The tolerance is 0.0001 for scales up to 1 and grows beyond that: a built scale of 20
        // allows 0.002.
        if (std::abs(now[i] - built[i]) > 1e-4f * std::max(1.0f, std::abs(built[i]))) return true;
    }
    return false;
}

// The body's frame: on the centre of mass of its solid shapes, along their principal axes.
// Shapes without a solid (triangles, a flat hull) fall back to their boxes' centres.
btTransform MassFrame(Actor& a, const std::vector<Collider*>& built) {
    MassProps solid;
    int solids = 0;
    btVector3 boxSum(0, 0, 0);
    btScalar boxWeight = 0;
    for (Collider* c : built) {
        auto& st = *Access::ShapeOf(*c);
        // Triggers add no mass, and triangle shapes are not convex.
        if (c->IsTrigger() || !st.shape->isConvex()) continue;
        Add(solid, Moved(st.mass, st.local));
        ++solids;
        btVector3 lo, hi;
        st.shape->getAabb(st.local, lo, hi);
        btVector3 e = hi - lo;
        // The floor gives a flat box a little weight, so the sum of weights is not zero when only
        // flat shapes are there.
        btScalar v = std::max(e.x() * e.y() * e.z(), btScalar(1e-9));
        boxSum += (lo + hi) * btScalar(0.5) * v;
        boxWeight += v;
    }
    a.shapeInertia = true;
    // With no volume, the weighted mean of the box centres is used: weight 1 at x = 0 and weight 3
    // at x = 4 give x = 3. Without such boxes the frame stays at the object's origin.
    if (solid.volume <= 0.0) {
        return btTransform(btQuaternion::getIdentity(), boxWeight > 0 ? boxSum / boxWeight : btVector3(0, 0, 0));
    }
    PrincipalFrame p = PrincipalOf(solid);
    // Bullet's inertia of a lone box or sphere is already exact; keep it bit for bit
    const btCollisionShape* only = built.size() == 1 ? Access::ShapeOf(*built[0])->shape.get() : nullptr;
    const bool primitive = only != nullptr && solids == 1 &&
                           (only->getShapeType() == BOX_SHAPE_PROXYTYPE || only->getShapeType() == SPHERE_SHAPE_PROXYTYPE);
    // Only an unturned primitive qualifies, because Bullet's inertia is along the shape's own
    // axes.
    if (primitive && p.frame.getBasis() == btMatrix3x3::getIdentity()) {
        return btTransform(btQuaternion::getIdentity(), p.frame.getOrigin());
    }
    a.shapeInertia = false;
    a.inertiaPerMass = p.inertiaPerMass;
    return p.frame;
}

void RebuildShapes(Actor& a) {
    // Has to come first, since the loop below may free shapes that the Bullet object still uses.
    Unplug(a);
    PoseScale pose = ReadPoseOf(a);
    a.lastScale = pose.scale;
    // Only static and kinematic actors may use triangles; a dynamic body gets a hull for the same
    // mesh.
    const bool trianglesAllowed = a.body == nullptr || a.body->IsKinematic();
    const GameObject* ownerObject = a.Owner()->GetGameObject();
    a.hasChildColliders = false;
    // colliders with a usable shape; kept between calls, since a zoom rebuilds every step
    static std::vector<Collider*> built;
    built.clear();
    bool allTriggers = true;
    for (Collider* c : a.colliders) {
        auto& st = Access::ShapeOf(*c);
        if (!st) st = std::make_unique<ShapeState>();
        glm::vec3 scale = pose.scale;
        btTransform local = btTransform::getIdentity();
        glm::vec3 center = CenterOf(*c);
        // A collider on the owner's object shares its turn, so only the scaled centre moves it.
        if (c->GetGameObject() == ownerObject) {
            local.setOrigin(detail::ToBt(center * scale));
        } else {
            a.hasChildColliders = true;
            PoseScale cp = ReadPose(*c->GetTransform());
            scale = cp.scale;
            glm::quat inv = glm::inverse(pose.rotation);
            glm::vec3 point = c->GetTransform()->TransformPoint(center);
            // The child's pose seen from the owner without the owner's scale. For an unturned
            // owner at x = 5 and a centre at x = 7, the shape goes to x = 2.
            local = ToBt(inv * (point - pose.position), inv * cp.rotation);
        }
        bool concave = trianglesAllowed;
        // Whether the old shape can stay if the scale allows it: nothing has changed on the
        // collider, the layer is the same, and a mesh is not asked for in the other form.
        const bool sameKind = !st->stale && st->builtLayer == LayerOf(*c) &&
                              (dynamic_cast<MeshCollider*>(c) == nullptr || st->trianglesBuilt == concave);
        // The order matters: a shape of the right kind is kept if its scale holds, then resized in
        // place if it can be, and built anew only as the last choice.
        if (!sameKind || (ScaleChanged(scale, st->builtScale) && !RescaleShape(*c, scale, *st))) {
            BuildShape(*c, scale, concave, *st);
            st->builtLayer = LayerOf(*c);
        }
        st->local = local;
        // A collider with no usable shape stays on the actor, so a later change to it can still
        // bring it in.
        if (st->shape) {
            built.push_back(c);
            allTriggers = allTriggers && c->IsTrigger();
        }
    }
    btCollisionObject* obj = a.Object();
    // A static actor has a single collider, so its shape is used directly and the offset is simply
    // where that shape sits.
    if (a.body == nullptr) {
        if (!built.empty()) {
            auto& st = *Access::ShapeOf(*built[0]);
            a.offset = st.local;
            obj->setCollisionShape(st.shape.get());
        }
        obj->setWorldTransform(ToBt(pose.position, pose.rotation) * a.offset);
    } else {
        btTransform oldOffset = a.offset;
        a.offset = MassFrame(a, built);
        const btTransform toCom = a.offset.inverse();
        // A lone shape that sits exactly on the mass frame needs no compound around it; otherwise
        // its place has to be kept as a child's pose.
        const btTransform onlyLocal = built.size() == 1 ? toCom * Access::ShapeOf(*built[0])->local : toCom;
        const bool alone = built.size() == 1 && onlyLocal.getOrigin().fuzzyZero() &&
                           onlyLocal.getRotation() == btQuaternion::getIdentity();
        if (alone) {
            obj->setCollisionShape(Access::ShapeOf(*built[0])->shape.get());
        } else if (!built.empty()) {
            if (!a.compound) a.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(built.size()));
            for (Collider* c : built) {
                auto& st = *Access::ShapeOf(*c);
                a.compound->addChildShape(toCom * st.local, st.shape.get());
            }
            obj->setCollisionShape(a.compound.get());
        }
        // With the offset going from 0 to (0, 1, 0), an unturned body at y = 5 moves to y = 6
        // while its object stays at 5. The interpolation pose is moved along, so the shift does
        // not count as motion.
        if (!(oldOffset == a.offset)) {
            // the body's frame sits on the new centre; the object stays where it is
            btTransform t = a.rigid->getWorldTransform() * oldOffset.inverse() * a.offset;
            a.rigid->setWorldTransform(t);
            a.rigid->setInterpolationWorldTransform(t);
        }
        a.massDirty = true;
    }
    int flags = obj->getCollisionFlags();
    // Only a body made up wholly of triggers loses its contact response. In a mixed compound
    // ChildPair drops the trigger children and the solid ones still push.
    if (!built.empty() && allTriggers) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    obj->setCollisionFlags(flags);
    ComputeFilter(a);
    UpdateFilter(a);
    if (a.rigid && a.massDirty) ApplyMass(a);
    if (obj->getBroadphaseHandle() != nullptr) S().world->dynamics.updateSingleAabb(obj);
    // Hinge frames are measured from the offset and scale, which may both be new.
    for (JointState* js : a.joints) js->dirty = true;
    // Cleared at the end because Unplug at the top sets it.
    a.shapesDirty = false;
}

bool LayersChanged(const Actor& a) {
    for (Collider* c : a.colliders) {
        const auto& st = Access::ShapeOf(*c);
        if (st && st->shape && st->builtLayer != LayerOf(*c)) return true;
    }
    return false;
}

// Covers only colliders on other objects, since PushPoses checks the owner's own scale separately.
// The flag spares actors without such colliders the loop.
bool ChildScalesChanged(const Actor& a) {
    if (!a.hasChildColliders) return false;
    const GameObject* owner = a.Owner()->GetGameObject();
    for (Collider* c : a.colliders) {
        const auto& st = Access::ShapeOf(*c);
        if (c->GetGameObject() == owner || !st) continue;
        if (ScaleChanged(ReadPose(*c->GetTransform()).scale, st->builtScale)) return true;
    }
    return false;
}

// Bullet's hinge turns about the z axis of its frame, so this turn brings z onto the wanted axis.
btQuaternion ArcFromZ(const glm::vec3& axis) {
    return shortestArcQuat(btVector3(0, 0, 1), detail::ToBt(axis));
}

void RebuildJoint(JointState& js) {
    // a hinge is rebuilt every step while its plate is zoomed: its memory is reused
    std::unique_ptr<btHingeConstraint> old = UnhookConstraint(js);
    // Cleared before the early returns, so a joint that waits for a body is not tried again in
    // each Flush; it needs a new mark. On those returns the old constraint is freed with the local
    // pointer.
    js.dirty = false;
    HingeJoint& j = *js.joint;
    Rigidbody* own = j.GetComponent<Rigidbody>();
    Actor* a = own != nullptr && own->IsActiveAndEnabled() ? Access::ActorOf(*own) : nullptr;
    Rigidbody* other = j.ConnectedBody();
    Actor* b = other != nullptr && other->IsActiveAndEnabled() ? Access::ActorOf(*other) : nullptr;
    if (other == nullptr && Access::WasConnected(j)) return;  // its body is gone: never the world instead
    if (a == nullptr || (other != nullptr && b == nullptr) || a == b) return;  // waits for its bodies
    Access::Refresh(j);
    PoseScale pa = ReadPoseOf(*a);
    glm::vec3 axis = j.Axis();
    // An axis too short to normalise falls back to x.
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    btQuaternion arc = ArcFromZ(axis);
    // frames in the bodies' solver frames, which sit on their centres of mass
    btTransform frameA = a->offset.inverse() * btTransform(arc, detail::ToBt(j.Anchor() * pa.scale));
    // Stands for the world when no other body is named; the connected anchor is then a world
    // position and is not scaled.
    btRigidBody* bodyB = &btTypedConstraint::getFixedBody();
    btTransform frameB;
    glm::quat relative = pa.rotation;  // the hinge's frame, turned into B's space
    glm::vec3 pivotB = j.ConnectedAnchor();
    if (b != nullptr) {
        PoseScale pb = ReadPoseOf(*b);
        relative = glm::inverse(pb.rotation) * pa.rotation;
        pivotB = pivotB * pb.scale;
        bodyB = b->rigid.get();
    }
    // the axis is read back through scaled transforms: a change of float noise is no new axis
    if (js.fitted && glm::dot(js.fittedAxis, axis) > 1.0f - 1e-6f && js.fittedTo == other) {
        relative = js.restRelative;
    } else {
        js.fitted = true;
        js.restRelative = relative;
        js.fittedAxis = axis;
        js.fittedTo = other;
    }
    frameB = btTransform(detail::ToBt(relative) * arc, detail::ToBt(pivotB));
    if (b != nullptr) frameB = b->offset.inverse() * frameB;
    if (old) {
        // The constraint has already left the world and both actors, so nothing else points at
        // this memory while it is destroyed and built again.
        old->~btHingeConstraint();
        new (old.get()) btHingeConstraint(*a->rigid, *bodyB, frameA, frameB, false);
        js.constraint = std::move(old);
    } else {
        js.constraint = std::make_unique<btHingeConstraint>(*a->rigid, *bodyB, frameA, frameB, false);
    }
    // Bullet's flag switches off collision between the linked bodies, hence the negation.
    S().world->dynamics.addConstraint(js.constraint.get(), !j.EnableCollision());
    js.a = a;
    // Being on both lists is how a rebuild or removal of either body finds the joint.
    a->joints.push_back(&js);
    if (b != nullptr) {
        js.b = b;
        b->joints.push_back(&js);
    }
    a->rigid->activate(true);
}

void Flush() {
    auto& s = S();
    if (!s.world) return;
    auto& w = *s.world;
    s.flushing = true;
    // Repeats until nothing waits, since entries may be added during a pass.
    while (!w.pending.empty()) {
        std::swap(w.pending, w.pendingSwap);
        for (auto& weak : w.pendingSwap) {
            Collider* c = weak.Get();
            if (c == nullptr || !c->IsActiveAndEnabled()) continue;
            Actor* target = NearestBodyActor(*c);
            Actor* now = Access::ActorOf(*c);
            // Already in the right place: on the nearest body, or alone as a static with no body
            // above it.
            if (now != nullptr && (now == target || (target == nullptr && now->body == nullptr))) continue;
            Detach(*c);
            Attach(*c, target);
        }
        w.pendingSwap.clear();
    }
    // Shapes come before joints, because RebuildJoint reads the offsets set here. By now each
    // collider has its actor, so an actor is built once for all of them.
    for (auto& a : w.actors) {
        if (a->shapesDirty) RebuildShapes(*a);
    }
    for (auto& js : w.joints) {
        if (js->dirty) RebuildJoint(*js);
    }
    s.flushing = false;
    // RemoveActor left this check to the end, when no loop uses the world any more.
    if (w.actors.empty()) DestroyWorld();
}

// Transforms into the world: statics and kinematic bodies follow them; a dynamic body
// whose transform was moved from outside (or under a moved parent) is teleported.
void PushPoses() {
    auto& w = *S().world;
    // One frame serves the whole pass, so neighbours under the same parent share its matrix. No
    // transform is written here, so it does not go stale.
    ParentFrame frame;
    for (auto& ap : w.actors) {
        Actor& a = *ap;
        PoseScale pose = frame.Read(*a.Owner());
        // Scales and layers are compared on each pass. The rebuild can change the offset, so it
        // comes before the offset is used below.
        if (ScaleChanged(pose.scale, a.lastScale) || LayersChanged(a) || ChildScalesChanged(a)) RebuildShapes(a);
        btTransform t = ToBt(pose.position, pose.rotation);
        if (a.body == nullptr) {
            a.object->setWorldTransform(t * a.offset);
        } else if (a.body->IsKinematic()) {
            // The interpolation pose is left behind on purpose: Bullet takes a kinematic body's
            // velocity from the gap between the two, which lets it push others properly.
            a.rigid->setWorldTransform(t * a.offset);
        } else if (pose.position != a.lastPosition || pose.rotation != a.lastRotation) {
            a.rigid->setWorldTransform(t * a.offset);
            a.rigid->setInterpolationWorldTransform(t * a.offset);
            a.rigid->activate(true);
        }
        a.lastPosition = pose.position;
        a.lastRotation = pose.rotation;
    }
}

void WriteBack() {
    auto& w = *S().world;
    ParentFrame frame;
    for (auto& ap : w.actors) {
        Actor& a = *ap;
        // Kinematic and static actors are led by their transforms, and a body at rest has nothing
        // new to write.
        if (a.body == nullptr || a.body->IsKinematic() || !a.rigid->isActive()) continue;
        const btTransform t = a.rigid->getWorldTransform() * a.offset.inverse();
        Transform* tr = a.Owner();
        frame.Write(*tr, ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        // kept as the transform reads it back, so only a change from outside counts as a move
        PoseScale after = frame.Read(*tr);
        a.lastPosition = after.position;
        a.lastRotation = after.rotation;
    }
}

void StepWorld() {
    auto& s = S();
    if (!s.world) return;
    Flush();
    // Flush may have destroyed the world.
    if (!s.world) return;
    PushPoses();
    // With 0 substeps Bullet takes one step of exactly the given time and does not gather or
    // interpolate leftovers.
    s.world->dynamics.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
    WriteBack();
}

void ApplySettings(Actor& a, bool kinematicChanged) {
    btRigidBody& r = *a.rigid;
    const Rigidbody& b = *a.body;
    auto& w = *S().world;
    const bool inWorld = r.isInWorld();
    // Bullet sorts bodies into moving and static ones as they are added, so a change of kind means
    // taking the body out and adding it again at the end.
    if (kinematicChanged && inWorld) w.dynamics.removeRigidBody(&r);
    int flags = r.getFlags();
    int cflags = r.getCollisionFlags();
    if (b.IsKinematic()) {
        cflags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        r.setActivationState(DISABLE_DEACTIVATION);
    } else {
        cflags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        // A plain setActivationState cannot leave DISABLE_DEACTIVATION, so the state is forced.
        if (kinematicChanged) r.forceActivationState(ACTIVE_TAG);
    }
    if (kinematicChanged) {
        // a body leaving or joining the transforms' control starts at rest
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.setInterpolationWorldTransform(r.getWorldTransform());
        for (Collider* c : a.colliders) {
            // Meshes switch between hull and triangles with the kind of body; the other shapes
            // suit both.
            if (auto& st = Access::ShapeOf(*c); st && dynamic_cast<MeshCollider*>(c) != nullptr) st->stale = true;
        }
        a.shapesDirty = true;
    }
    r.setCollisionFlags(cflags);
    if (b.UseGravity()) {
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
        r.setFlags(flags);
        r.setGravity(detail::ToBt(S().settings.gravity));
    } else {
        // Without this flag Bullet would give the body the world's gravity when it is added or
        // when that gravity changes.
        flags |= BT_DISABLE_WORLD_GRAVITY;
        r.setFlags(flags);
        r.setGravity(btVector3(0, 0, 0));
    }
    r.setDamping(DampingFromDrag(b.Drag(), Time::kFixedDeltaTime), DampingFromDrag(b.AngularDrag(), Time::kFixedDeltaTime));
    r.setAngularFactor(b.FreezeRotation() ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    // The angular factor stops only new turning, so the present turn is ended here.
    if (b.FreezeRotation()) r.setAngularVelocity(btVector3(0, 0, 0));
    r.setSleepingThresholds(0.05f, 0.05f);
    ApplyMass(a);
    if (kinematicChanged && inWorld) AddToWorld(a);
}

}  // namespace

// A static actor has no body and follows its one collider. The result is null if it has neither,
// so callers need an actor that is still attached.
Transform* Actor::Owner() const {
    if (body != nullptr) return body->GetTransform();
    return colliders.empty() ? nullptr : colliders.front()->GetTransform();
}

PoseScale ReadPose(const Transform& t) {
    ParentFrame frame;
    return frame.Read(t);
}

float DampingFromDrag(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
    // Bullet multiplies velocity by (1 - damping)^dt per step, so this solves for the damping that
    // gives 1 / (1 + dt * drag). With dt 0.02 and drag 5, keep is 1.1^-50, about 0.0085, and one
    // step leaves 0.909 of the speed.
    double keep = std::pow(1.0 + static_cast<double>(dt) * drag, -1.0 / static_cast<double>(dt));
    return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

void BodyEnabled(Rigidbody& body) {
    auto& w = EnsureWorld();
    if (Access::ActorOf(body) != nullptr) return;
    auto a = std::make_unique<Actor>();
    Actor& actor = *a;
    actor.body = &body;
    actor.joints.reserve(2);  // a plate's hinge on its last nail is made in play, not at the load
    // Starts with no mass and no motion state: ApplySettings sets the mass, and the poses are
    // copied by PushPoses and WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &actor.empty);
    actor.rigid = std::make_unique<btRigidBody>(info);
    actor.rigid->setUserPointer(&actor);
    PoseScale pose = ReadPose(*body.GetTransform());
    btTransform t = ToBt(pose.position, pose.rotation);
    actor.rigid->setWorldTransform(t);
    actor.rigid->setInterpolationWorldTransform(t);
    actor.lastPosition = pose.position;
    actor.lastRotation = pose.rotation;
    actor.lastScale = pose.scale;
    Access::ActorOf(body) = &actor;
    w.actors.push_back(std::move(a));
    // Goes before AddToWorld, because Bullet reads the kinematic and gravity flags when a body is
    // added.
    ApplySettings(actor, false);
    AddToWorld(actor);
    // colliders below that now have this body as their nearest one
    for (Collider* c : body.GetGameObject()->GetComponentsInChildren<Collider>()) w.pending.emplace_back(c);
    for (HingeJoint* j : body.GetGameObject()->GetComponents<HingeJoint>()) {
        if (j->IsActiveAndEnabled() && Access::StateOf(*j) == nullptr) JointEnabled(*j);
    }
    // Hinges on other objects may have been waiting for this body.
    for (auto& js : w.joints) {
        if (js->joint->ConnectedBody() == &body) js->dirty = true;
    }
}

void BodyDisabled(Rigidbody& body) {
    Actor* a = Access::ActorOf(body);
    // Reached from both OnDisable and the destructor; the second call ends here.
    if (a == nullptr || !S().world) return;
    auto& w = *S().world;
    Unplug(*a);
    for (Collider* c : a->colliders) {
        // Cleared before the actor is freed, so that Flush sees the collider as having no place.
        Access::ActorOf(*c) = nullptr;
        // those going with the body (a destroyed or hidden tree) need no new home
        if (c->IsActiveAndEnabled()) w.pending.emplace_back(c);
    }
    a->colliders.clear();
    Access::ActorOf(body) = nullptr;
    for (auto& js : w.joints) {
        if (js->joint->ConnectedBody() == &body) js->dirty = true;
    }
    // Comes last, as it frees the actor and may destroy the world.
    RemoveActor(*a);
}

void BodySettingsChanged(Rigidbody& body, bool kinematicChanged) {
    Actor* a = Access::ActorOf(body);
    if (a == nullptr || !S().world) return;
    Hook();
    ApplySettings(*a, kinematicChanged);
}

void ColliderEnabled(Collider& collider) {
    auto& w = EnsureWorld();
    // Only queued: the body above may not be enabled yet, so the search waits for Flush.
    w.pending.emplace_back(&collider);
}

void ColliderDisabled(Collider& collider) {
    if (!S().world) return;
    // A collider that is still queued has no actor, and Flush skips it later because it is not
    // enabled.
    Detach(collider);
}

void ColliderChanged(Collider& collider) {
    // Stale makes the shape be built anew, and the actor's mark makes Flush get to it. Before the
    // collider has an actor, only the first applies.
    if (auto& st = Access::ShapeOf(collider)) st->stale = true;
    if (Actor* a = Access::ActorOf(collider)) a->shapesDirty = true;
}

void JointEnabled(HingeJoint& joint) {
    auto& w = EnsureWorld();
    // BodyEnabled may have added this joint already. The constraint itself is made in
    // RebuildJoint.
    if (Access::StateOf(joint) != nullptr) return;
    auto js = std::make_unique<JointState>();
    js->joint = &joint;
    Access::StateOf(joint) = js.get();
    w.joints.push_back(std::move(js));
}

void JointDisabled(HingeJoint& joint) {
    JointState* js = Access::StateOf(joint);
    if (js == nullptr || !S().world) return;
    // Read first, because RemoveConstraint clears it. The body is woken since it may have been
    // resting on the hinge.
    Actor* a = js->a;
    RemoveConstraint(*js);
    if (a != nullptr) a->rigid->activate(true);
    // Cleared before the erase below frees the state.
    Access::StateOf(joint) = nullptr;
    auto& list = S().world->joints;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == js; }), list.end());
}

void JointChanged(HingeJoint& joint) {
    if (JointState* js = Access::StateOf(joint)) js->dirty = true;
}

void Touch() {
    if (S().world) Hook();
}

btDiscreteDynamicsWorld* SyncForQuery() {
    auto& s = S();
    if (!s.world) return nullptr;
    Hook();
    Flush();
    if (!s.world) return nullptr;
    // Waiting changes are applied on each call, but poses only once per frame. A transform moved
    // after the first query of a frame is therefore seen only after SyncNow.
    if (s.world->syncedFrame != Time::FrameCount()) {
        PushPoses();
        // The poses were set directly, so the boxes that rays and overlaps search by have to
        // follow.
        s.world->dynamics.updateAabbs();
        s.world->syncedFrame = Time::FrameCount();
    }
    return &s.world->dynamics;
}

void SyncNow() {
    if (S().world) S().world->syncedFrame = -1;
    SyncForQuery();
}

void SetInQuery(bool on) { S().inQuery = on; }

int WorldsMade() { return S().worldsMade; }

glm::vec3 WorldGravity() { return S().settings.gravity; }

void SetWorldGravity(const glm::vec3& g) {
    auto& s = S();
    s.settings.gravity = g;
    // Even without a world the teardown is registered, so that a changed setting is reset at the
    // end.
    if (!s.teardownRegistered) Hook();
    if (!s.world) return;
    s.world->dynamics.setGravity(ToBt(g));
    // Bullet's setGravity passes over sleeping bodies, so each body that uses gravity is given the
    // new value here.
    for (auto& a : s.world->actors) {
        if (a->rigid && a->body->UseGravity()) a->rigid->setGravity(ToBt(g));
    }
}

void SetLayersCollide(int a, int b, bool collide) {
    auto& s = S();
    if (a < 0 || a >= layers::kCount || b < 0 || b >= layers::kCount) {
        log::Warning("physics: no layer pair " + std::to_string(a) + ", " + std::to_string(b));
        return;
    }
    if (!s.teardownRegistered) Hook();
    auto& rows = s.settings.collides;
    if (collide) {
        // Both rows are changed to keep the matrix symmetric: for layers 1 and 3, bit 3 of row 1
        // and bit 1 of row 3.
        rows[static_cast<size_t>(a)] |= 1u << b;
        rows[static_cast<size_t>(b)] |= 1u << a;
    } else {
        rows[static_cast<size_t>(a)] &= ~(1u << b);
        rows[static_cast<size_t>(b)] &= ~(1u << a);
    }
    if (!s.world) return;
    // Existing actors carry masks worked out from the old matrix, so these are worked out again at
    // once.
    for (auto& actor : s.world->actors) {
        ComputeFilter(*actor);
        UpdateFilter(*actor);
    }
}

bool LayersCollide(int a, int b) { return CollidesLayers(a, b); }

}  // namespace eng::physics::detail
