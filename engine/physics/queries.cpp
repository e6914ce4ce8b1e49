/*
 * Runs ray and sphere queries against the Bullet world and forwards the gravity and layer settings
 * to it. A query checks its arguments, then gets the world from detail::SyncForQuery, which
 * applies waiting changes first; with no world the result is empty. The layer mask is tested
 * twice: on the whole Bullet object by its filter group, then on the collider that was hit,
 * because one body can hold colliders of several layers. A QueryScope must be alive while Bullet
 * runs the test.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/world_internal.h"
#include "engine/scene/game_object.h"

namespace eng::physics {

namespace {

using detail::Access;
using detail::ToBt;
using detail::ToGlm;

// While one is alive, ChildPair lets any pair of child shapes through, so triggers and layers that
// do not collide can still be found. Scopes do not nest: the end of an inner one clears the flag
// for the outer one too.
struct QueryScope {
    QueryScope() { detail::SetInQuery(true); }
    ~QueryScope() { detail::SetInQuery(false); }
    QueryScope(const QueryScope&) = delete;
    QueryScope& operator=(const QueryScope&) = delete;
};

// The exact test, on the layer of the collider's own object. A null collider, as from a shape that
// carries none, is outside any mask.
bool InMask(const Collider* c, unsigned mask) {
    return c != nullptr && c->GetGameObject() != nullptr && layers::MaskContains(mask, c->GetGameObject()->Layer());
}

// The coarse test: the group holds the layer bits of all colliders of an actor. With colliders on
// layers 0 and 3 it is 1 + 8 = 9, which passes mask 8, and InMask must still drop the one on layer
// 0.
bool ProxyInMask(const btBroadphaseProxy* proxy, unsigned mask) {
    return (static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// The collider behind a ray hit: the child of a compound by its index, else the shape's own.
Collider* ColliderOfHit(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info) {
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        int n = compound->getNumChildShapes();
        // A lone child needs no index. Without shape info the index is -1, the range check gives
        // null, and the hit is dropped.
        int i = n == 1 ? 0 : info != nullptr ? info->m_triangleIndex : -1;
        if (i < 0 || i >= n) return nullptr;
        shape = compound->getChildShape(i);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

// The collider behind a contact: the nearest shape up the wrapper chain that carries one.
Collider* ColliderOfWrap(const btCollisionObjectWrapper* w) {
    // A triangle of a mesh is tested as a temporary shape with no user pointer, so the walk has to
    // climb to the mesh shape that BuildShape marked.
    for (; w != nullptr; w = w->m_parent) {
        if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
    }
    return nullptr;
}

// The world's bounds cut an endless ray, so its hit fraction keeps its precision.
float RayLength(btDiscreteDynamicsWorld& world, const Ray& ray, float maxDistance) {
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 lo, hi;
    world.getBroadphase()->getBroadphaseAabb(lo, hi);
    float far = 0.0f;
    // The bits of i pick the corner: i = 5 is high x, low y, high z. No point of the box is
    // farther from the origin than its farthest corner.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        far = std::max(far, glm::length(corner - ray.origin));
    }
    // The extra unit keeps the far surface off the ray's very end. Bounds of -10 to 10 seen from
    // the centre give 17.32 + 1 = 18.32.
    return far + 1.0f;
}

// Works in two modes: it keeps the nearest hit in closest, or with all set appends each accepted
// hit to hits, which must then not be null. The length has to be set before the test, since
// distances are worked out from it.
struct RayCallback : btCollisionWorld::RayResultCallback {
    unsigned mask = 0;
    bool all = false;
    float length = 0.0f;
    Ray ray;
    RaycastHit closest;
    std::vector<RaycastHit>* hits = nullptr;

    // Replaces Bullet's own group and mask test, so the layer matrix has no say in what a ray
    // hits.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyInMask(proxy, mask); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOfHit(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the old fraction leaves the ray at its length, so a rejected collider does not
        // hide one behind it.
        if (!InMask(c, mask)) return m_closestHitFraction;
        RaycastHit hit;
        hit.collider = c;
        hit.rigidbody = c->AttachedRigidbody();
        hit.gameObject = c->GetGameObject();
        hit.transform = c->GetTransform();
        // The fraction runs along the whole cast: 0.25 of a ray 40 long is a distance of 10. The
        // direction has unit length by now, so the distance also gives the point.
        hit.distance = r.m_hitFraction * length;
        hit.point = ray.GetPoint(hit.distance);
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal cannot be normalised without dividing by zero, so it is passed on as it
        // is.
        hit.normal = ToGlm(n.fuzzyZero() ? n : n.normalized());
        // The closest fraction is not lowered here, or Bullet would skip the hits farther along.
        if (all) {
            hits->push_back(hit);
            return m_closestHitFraction;
        }
        // Shortens the search: Bullet now reports only what lies nearer than this hit.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        closest = hit;
        return r.m_hitFraction;
    }
};

// NaN fails the distance test, while infinity passes and is cut down by RayLength. A direction of
// 1e-6 or less is too short to normalise.
bool ValidRay(const Ray& ray, float maxDistance) {
    auto finite = [](const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    return finite(ray.origin) && finite(ray.direction) && glm::length(ray.direction) > 1e-6f && maxDistance > 0.0f;
}

// True means that the ray was cast, not that it hit something. The world is synced before
// RayLength reads its bounds, which would otherwise be those of the old poses.
bool CastRay(const Ray& in, float maxDistance, unsigned mask, RayCallback& cb) {
    if (!ValidRay(in, maxDistance)) return false;
    btDiscreteDynamicsWorld* world = detail::SyncForQuery();
    if (world == nullptr) return false;
    cb.ray = {in.origin, glm::normalize(in.direction)};
    cb.mask = mask;
    cb.length = RayLength(*world, cb.ray, maxDistance);
    QueryScope scope;
    world->rayTest(ToBt(cb.ray.origin), ToBt(cb.ray.GetPoint(cb.length)), cb);
    return true;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    unsigned mask = 0;
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyInMask(proxy, mask); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // contactTest also reports near misses within the margins and the contact
        // threshold: only shapes that touch or overlap count
        if (point.getDistance() > 0) return 0;
        // The probe can be on either side of the pair. If it is found on the parent chain of w0,
        // the collider wanted is on w1.
        const btCollisionObjectWrapper* other = w0;
        for (const btCollisionObjectWrapper* top = w0; top != nullptr; top = top->m_parent) {
            if (top->getCollisionObject() == probe) other = w1;
        }
        Collider* c = ColliderOfWrap(other);
        // Bullet reports contact points, and one collider can have several, so a collider already
        // in the list is not added again.
        if (InMask(c, mask) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

// The sphere is declared first, so it is destroyed after the object that points at it.
struct Probe {
    btSphereShape sphere{1.0f};
    btCollisionObject object;
    Probe() { object.setCollisionShape(&sphere); }
};

}  // namespace

// On a miss, a bad ray or an empty world, hit keeps what the caller had in it.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    RayCallback cb;
    if (!CastRay(ray, maxDistance, layerMask, cb) || cb.closest.collider == nullptr) return false;
    hit = cb.closest;
    return true;
}

// Bullet reports hits in no useful order, so they are sorted by distance; hits at equal distances
// stay in the order they were reported.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    RayCallback cb;
    cb.all = true;
    cb.hits = &hits;
    CastRay(ray, maxDistance, layerMask, cb);
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask, std::vector<Collider*>& out) {
    // Cleared before the checks, so a refused query gives an empty list and not the last result.
    out.clear();
    // Written as a negation so that a NaN radius is refused as well.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(center.z)) {
        return;
    }
    btDiscreteDynamicsWorld* world = detail::SyncForQuery();
    if (world == nullptr) return;
    static Probe probe;  // holds no state between queries
    // The probe is shared by all calls, so its radius and place are set anew each time. It is not
    // added to the world.
    probe.sphere.setUnscaledRadius(radius);
    probe.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.mask = layerMask;
    cb.probe = &probe.object;
    cb.out = &out;
    QueryScope scope;
    world->contactTest(&probe.object, cb);
}

std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, layerMask, out);
    return out;
}

glm::vec3 Gravity() { return detail::WorldGravity(); }
void SetGravity(const glm::vec3& g) { detail::SetWorldGravity(g); }

// The stored setting is the opposite, whether two layers collide, hence the negations. For a layer
// out of range the setter only logs a warning and the getter returns false.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) { detail::SetLayersCollide(layer1, layer2, !ignore); }
bool GetIgnoreLayerCollision(int layer1, int layer2) { return !detail::LayersCollide(layer1, layer2); }

// Makes the poses be read again even if a query has already done so in this frame.
void SyncTransforms() { detail::SyncNow(); }

}  // namespace eng::physics
