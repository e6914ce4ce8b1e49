/*
 * Turns a collider's settings and its world scale into a Bullet shape and the mass data that goes
 * with it, both kept in the collider's ShapeState. BuildShape starts afresh, while RescaleShape
 * only resizes an existing sphere and refuses anything else. A mesh that is absent or unusable
 * leaves the shape null, and RebuildShapes then leaves that collider out of the body. A finished
 * shape carries its collider in the user pointer, which contacts and queries read back.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/world_internal.h"
#include "engine/scene/game_object.h"

namespace eng::physics::detail {

namespace {

// Hulls keep a thin skin of 5 mm of their own units: Bullet's default margin would grow a thin
// plate by 4 cm a side, and a skin that did not scale would cover more of a model drawn smaller.
constexpr float kHullMargin = 0.005f;

float MaxOf(float a, float b) { return std::max(a, b); }

std::unique_ptr<btCollisionShape> Hull(const ColliderMesh& mesh, const glm::vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Points are scaled with their sign, so a mirrored model gives a mirrored hull. The false puts
    // off the box update, which is done once after the loop.
    for (const glm::vec3& v : mesh.vertices) hull->addPoint(ToBt(v * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    const glm::vec3 s = glm::abs(scale);
    // The margin follows the smallest axis: a scale of (2, 1, 0.5) gives 0.0025.
    hull->setMargin(kHullMargin * std::min(s.x, std::min(s.y, s.z)));
    return hull;
}

// Checks what Bullet would read without checks of its own. The reason is written only on failure
// and is worded to follow "has" in the log message.
bool Valid(const ColliderMesh& mesh, std::string& why) {
    if (mesh.vertices.empty()) {
        why = "no vertices";
        return false;
    }
    // An empty index list passes, and BuildShape then makes a hull from the vertices alone.
    if (mesh.indices.size() % 3 != 0) {
        why = "an index count that is not a multiple of 3";
        return false;
    }
    for (std::uint32_t i : mesh.indices) {
        // With 4 vertices the last good index is 3; a larger one would make Bullet read past the
        // array.
        if (i >= mesh.vertices.size()) {
            why = "an index past the vertices";
            return false;
        }
    }
    for (const glm::vec3& v : mesh.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            why = "a vertex that is not a number";
            return false;
        }
    }
    return true;
}

std::string NameOf(const Collider& c) {
    const GameObject* o = c.GetGameObject();
    return o != nullptr ? o->Name() : std::string("?");
}

}  // namespace

// The state is marked as built before the mesh is checked, so a bad mesh is not tried and logged
// again until the collider, its layer or its scale changes or the other kind of shape is needed.
void BuildShape(Collider& c, const glm::vec3& scale, bool trianglesAllowed, ShapeState& st) {
    // Goes first because a scaled triangle shape points into unscaledMesh, which may be replaced
    // below.
    st.shape.reset();
    st.builtScale = scale;
    st.stale = false;
    st.trianglesBuilt = trianglesAllowed;
    st.mass = MassProps{};
    const glm::vec3 s = glm::abs(scale);
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        // Bullet takes half extents. Size (2, 4, 1) at scale (1, 0.5, 1) gives (1, 1, 0.5), and
        // negative sizes count as positive.
        const glm::vec3 half = glm::abs(box->Size() * s) * 0.5f;
        st.shape = std::make_unique<btBoxShape>(ToBt(half));
        st.mass = BoxMass(half);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
        // gives 1.5.
        const float radius = std::abs(sphere->Radius()) * MaxOf(s.x, MaxOf(s.y, s.z));
        st.shape = std::make_unique<btSphereShape>(radius);
        st.mass = SphereMass(radius);
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        int axis = std::clamp(cap->Direction(), 0, 2);
        // The radius takes the larger scale of the two axes across the capsule, and the height
        // takes the scale along it.
        float across = axis == 0 ? MaxOf(s.y, s.z) : axis == 1 ? MaxOf(s.x, s.z) : MaxOf(s.x, s.y);
        float radius = std::abs(cap->Radius()) * across;
        float height = std::abs(cap->Height()) * s[axis];
        // The height includes both round ends, but Bullet wants only the straight part: height 2
        // with radius 0.5 leaves 1. If the ends take up all the height, this is 0 and the capsule
        // is a sphere.
        float between = std::max(0.0f, height - 2.0f * radius);
        if (axis == 0) {
            st.shape = std::make_unique<btCapsuleShapeX>(radius, between);
        } else if (axis == 1) {
            st.shape = std::make_unique<btCapsuleShape>(radius, between);
        } else {
            st.shape = std::make_unique<btCapsuleShapeZ>(radius, between);
        }
        st.mass = CapsuleMass(radius, between, axis);
    } else if (auto* meshCollider = dynamic_cast<MeshCollider*>(&c)) {
        const auto& mesh = meshCollider->SharedMesh();
        std::string why;
        if (!mesh) return;
        if (!Valid(*mesh, why)) {
            log::Error("MeshCollider on " + NameOf(c) + " has " + why + "; it collides with nothing");
            return;
        }
        // A hull is used if it is asked for, if the body is dynamic and so may not use triangles,
        // or if there are no triangles.
        if (meshCollider->Convex() || !trianglesAllowed || mesh->indices.empty()) {
            st.shape = Hull(*mesh, scale);
            // the hull's solid is taken once per mesh; a zoom only stretches it
            if (st.massMesh != mesh) {
                st.massMesh = mesh;
                st.meshMass = HullMass(mesh->vertices);
            }
            st.mass = Scaled(st.meshMass, scale);
        } else {
            // The triangle tree is costly, so it is built once per mesh at its own size and then
            // wrapped in a scaled shape.
            if (st.mesh != mesh || !st.unscaledMesh) {
                // Freed before the interface it reads from is replaced.
                st.unscaledMesh.reset();
                st.mesh = mesh;
                // Bullet keeps pointers into the mesh's arrays and does not copy them, so they
                // must neither move nor change while this shape exists. A triangle takes 3 * 4 =
                // 12 bytes of indices.
                st.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(mesh->indices.size() / 3),
                    reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
                    static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh->vertices.size()),
                    const_cast<btScalar*>(&mesh->vertices.data()->x), static_cast<int>(sizeof(glm::vec3)));
                st.unscaledMesh = std::make_unique<btBvhTriangleMeshShape>(st.meshInterface.get(), true);
            }
            st.shape = std::make_unique<btScaledBvhTriangleMeshShape>(st.unscaledMesh.get(), ToBt(scale));
        }
    }
    if (st.shape) st.shape->setUserPointer(&c);
}

// Returns false when the caller has to build the shape instead. The sphere is changed in place, so
// the shape's address and user pointer stay the same.
bool RescaleShape(Collider& c, const glm::vec3& scale, ShapeState& st) {
    auto* sphere = dynamic_cast<SphereCollider*>(&c);
    if (sphere == nullptr || !st.shape || st.stale || st.shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
        return false;
    }
    const glm::vec3 s = glm::abs(scale);
    // what a new btSphereShape of this radius would hold
    const float radius = std::abs(sphere->Radius()) * MaxOf(s.x, MaxOf(s.y, s.z));
    static_cast<btSphereShape*>(st.shape.get())->setUnscaledRadius(radius);
    st.mass = SphereMass(radius);
    st.builtScale = scale;
    return true;
}

}  // namespace eng::physics::detail
