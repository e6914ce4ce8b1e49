#pragma once

// Inside the physics module only: volume, centroid and inertia of solid shapes, so a body
// turns about the centre of its real shape, not of its bounding box.

#include <span>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

namespace eng::physics::detail {

// A solid of unit density: its volume, centroid and second moment about the centroid,
// the integral of (r - c)(r - c)^T over the solid.
struct MassProps {
    double volume = 0.0;
    glm::dvec3 centroid{0.0};
    glm::dmat3 second{0.0};
};

MassProps BoxMass(const glm::vec3& halfExtents);
MassProps SphereMass(float radius);
// `between` is the length of the straight part; `axis` 0 x, 1 y, 2 z.
MassProps CapsuleMass(float radius, float between, int axis);
// The convex hull of the points; volume 0 when they lie in a plane.
MassProps HullMass(std::span<const glm::vec3> points);

// The same solid stretched by a scale (a mirror keeps its volume positive).
MassProps Scaled(const MassProps& m, const glm::vec3& scale);
// The same solid seen from a parent frame in which it sits at `pose`.
MassProps Moved(const MassProps& m, const btTransform& pose);
// Two solids as one body.
void Add(MassProps& sum, const MassProps& part);

// The frame a body's solver works in: origin on the centroid, axes along the principal
// axes, and the principal moments per unit mass.
struct PrincipalFrame {
    btTransform frame = btTransform::getIdentity();
    btVector3 inertiaPerMass{0, 0, 0};
};
PrincipalFrame PrincipalOf(const MassProps& m);

}  // namespace eng::physics::detail
