/*
 * Computes volume, centroid and second moment in double precision: box, sphere and capsule by
 * closed formulas, hulls by summing tetrahedra. Scaled, Moved and Add then stretch, place and
 * merge these results, and PrincipalOf turns the total into a Bullet frame with moments per unit
 * mass. Second moments stay about the solid's own centroid, so whatever shifts the centroid by
 * merging must correct for it. Volume 0 stands for no solid: Add skips it and PrincipalOf gives it
 * zero moments.
 */
#include "engine/physics/mass.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <LinearMath/btConvexHullComputer.h>

namespace eng::physics::detail {

namespace {

glm::dmat3 Outer(const glm::dvec3& a, const glm::dvec3& b) {
    // glm is column-major: m[col][row]
    glm::dmat3 m(0.0);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) m[c][r] = a[r] * b[c];
    }
    return m;
}

glm::dmat3 Diagonal(double x, double y, double z) {
    glm::dmat3 m(0.0);
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return m;
}

glm::dmat3 ToGlm(const btMatrix3x3& b) {
    glm::dmat3 m(0.0);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) m[c][r] = b[r][c];
    }
    return m;
}

}  // namespace

MassProps BoxMass(const glm::vec3& halfExtents) {
    const glm::dvec3 h = glm::abs(glm::dvec3(halfExtents));
    MassProps m;
    m.volume = 8.0 * h.x * h.y * h.z;
    // The mean of x squared over [-h, h] is h squared / 3, so a half extent of 1 gives volume / 3.
    m.second = Diagonal(h.x * h.x, h.y * h.y, h.z * h.z) * (m.volume / 3.0);
    return m;
}

MassProps SphereMass(float radius) {
    const double r = std::abs(static_cast<double>(radius));
    MassProps m;
    m.volume = 4.0 / 3.0 * std::numbers::pi * r * r * r;
    m.second = glm::dmat3(1.0) * (m.volume * r * r / 5.0);
    return m;
}

MassProps CapsuleMass(float radius, float between, int axis) {
    const double r = std::abs(static_cast<double>(radius));
    const double l = std::abs(static_cast<double>(between));
    const double cylinder = std::numbers::pi * r * r * l;
    const double half = 2.0 / 3.0 * std::numbers::pi * r * r * r;  // one end cap
    // along the axis: the cylinder, and each cap's own moment moved out to its place
    const double along = cylinder * l * l / 12.0 + 2.0 * (half * r * r / 5.0 + half * l * 3.0 * r / 8.0 + half * l * l / 4.0);
    // The caps' centroids lie on the axis, so nothing is moved here. With no straight part this
    // leaves volume * r * r / 5, as for a sphere.
    const double across = cylinder * r * r / 4.0 + 2.0 * half * r * r / 5.0;
    MassProps m;
    m.volume = cylinder + 2.0 * half;
    glm::dvec3 d(across);
    // An axis outside 0 to 2 falls back to y.
    d[axis < 0 || axis > 2 ? 1 : axis] = along;
    m.second = Diagonal(d.x, d.y, d.z);
    return m;
}

MassProps HullMass(std::span<const glm::vec3> points) {
    MassProps m;
    if (points.size() < 4) return m;
    btConvexHullComputer hull;
    hull.compute(&points.data()->x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()), 0, 0);
    if (hull.vertices.size() < 4) return m;
    // the hull's corners come back rounded to its working grid: take the points they came from
    std::vector<glm::dvec3> corners(static_cast<std::size_t>(hull.vertices.size()));
    glm::dvec3 ref(0.0);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const glm::vec3 v(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z());
        const glm::vec3* nearest = &points[0];
        for (const glm::vec3& p : points) {
            if (glm::distance(p, v) < glm::distance(*nearest, v)) nearest = &p;
        }
        corners[static_cast<std::size_t>(i)] = glm::dvec3(*nearest);
        ref += corners[static_cast<std::size_t>(i)];
    }
    // tetrahedra from a point inside to every face's fan, summed relative to that point
    ref /= static_cast<double>(corners.size());
    auto at = [&](int i) { return corners[static_cast<std::size_t>(i)] - ref; };
    double volume = 0.0;
    glm::dvec3 first(0.0);
    glm::dmat3 second(0.0);
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[f]];
        const glm::dvec3 a = at(start->getSourceVertex());
        const btConvexHullComputer::Edge* e = start->getNextEdgeOfFace();
        // Walks the face's edges until one leads back to a: a four-sided face a, b, c, d gives
        // triangles a b c and a c d.
        while (e->getTargetVertex() != start->getSourceVertex()) {
            const glm::dvec3 b = at(e->getSourceVertex());
            const glm::dvec3 c = at(e->getTargetVertex());
            const double v = glm::dot(a, glm::cross(b, c)) / 6.0;
            // The fourth corner is the reference point, zero in these coordinates, so it adds
            // nothing to the sum but still counts in the division by 4.
            const glm::dvec3 s = a + b + c;
            volume += v;
            first += v * s / 4.0;
            // For the unit corners (1,0,0), (0,1,0), (0,0,1), v is 1/6 and the xx entry is (1 + 1)
            // / 120 = 1/60.
            second += (Outer(a, a) + Outer(b, b) + Outer(c, c) + Outer(s, s)) * (v / 20.0);
            e = e->getNextEdgeOfFace();
        }
    }
    if (volume < 0.0) {  // faces wound the other way
        volume = -volume;
        first = -first;
        second = -second;
    }
    // m has not been written yet, so a flat or nearly flat hull returns as volume 0 and the
    // division below is avoided.
    if (volume <= 1e-12) return m;
    const glm::dvec3 c = first / volume;
    m.volume = volume;
    m.centroid = ref + c;
    // The sums were taken about ref; this moves the moment to the centroid.
    m.second = second - Outer(c, c) * volume;
    return m;
}

MassProps Scaled(const MassProps& m, const glm::vec3& scale) {
    const glm::dvec3 s(scale);
    // The sign is dropped for the volume only; the centroid keeps it, so a scale of -1 on x
    // mirrors it.
    const double det = std::abs(s.x * s.y * s.z);
    const glm::dmat3 stretch = Diagonal(s.x, s.y, s.z);
    MassProps out;
    out.volume = m.volume * det;
    out.centroid = m.centroid * s;
    // A uniform scale of 2 multiplies the volume by 8 and the second moment by 4 * 8 = 32.
    out.second = stretch * m.second * stretch * det;
    return out;
}

MassProps Moved(const MassProps& m, const btTransform& pose) {
    const glm::dmat3 r = ToGlm(pose.getBasis());
    const btVector3& o = pose.getOrigin();
    MassProps out;
    out.volume = m.volume;
    out.centroid = r * m.centroid + glm::dvec3(o.x(), o.y(), o.z());
    // The moment is about the centroid, so the pose's origin plays no part and only the turn
    // matters.
    out.second = r * m.second * glm::transpose(r);
    return out;
}

void Add(MassProps& sum, const MassProps& part) {
    if (part.volume <= 0.0) return;
    const double volume = sum.volume + part.volume;
    const glm::dvec3 c = (sum.centroid * sum.volume + part.centroid * part.volume) / volume;
    const glm::dvec3 a = sum.centroid - c, b = part.centroid - c;
    // Volumes 1 and 3 centred at x = 0 and 4 meet at x = 3, which adds 9 * 1 + 1 * 3 = 12 to xx.
    // It needs the old sum.volume, so the volume is written last.
    sum.second = sum.second + part.second + Outer(a, a) * sum.volume + Outer(b, b) * part.volume;
    sum.centroid = c;
    sum.volume = volume;
}

PrincipalFrame PrincipalOf(const MassProps& m) {
    PrincipalFrame p;
    p.frame.setOrigin(btVector3(static_cast<btScalar>(m.centroid.x), static_cast<btScalar>(m.centroid.y),
                                static_cast<btScalar>(m.centroid.z)));
    if (m.volume <= 0.0) return p;
    // inertia per unit mass: trace(C) - C, over the volume
    const glm::dmat3 c = m.second / m.volume;
    const double trace = c[0][0] + c[1][1] + c[2][2];
    const glm::dmat3 inertia = glm::dmat3(1.0) * trace - c;
    btMatrix3x3 tensor;
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) tensor[r][col] = static_cast<btScalar>(inertia[col][r]);
    }
    btMatrix3x3 axes;
    // Overwrites tensor with its diagonal form, so the moments are read only after this call;
    // moment i belongs to column i of axes.
    tensor.diagonalize(axes, btScalar(1e-5), 20);  // the tolerance Bullet's own compounds use
    p.frame.setBasis(axes);
    p.inertiaPerMass = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    return p;
}

}  // namespace eng::physics::detail
