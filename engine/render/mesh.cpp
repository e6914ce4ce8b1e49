/*
 * Builds the vertex and index lists of simple shapes: nail, plate, box, cylinder, sphere and quad.
 * Mesh collects vertices and triangles, and a triangle joins the submesh begun last. Round shapes
 * come from Lathe, which turns a profile about the z axis; Plate cleans an outline, rounds it,
 * insets it for the bevel and cuts it into triangles. The polygon helpers expect counter-clockwise
 * points, so Plate settles the direction before it calls them. Builders that turn their vertices
 * afterwards do so before RecalculateBounds, which reads the positions as they are then.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace eng::render {

// The new submesh starts at the current end of the indices, so call this before adding its
// triangles.
void Mesh::BeginSubmesh() { submeshes.push_back({static_cast<std::uint32_t>(indices.size()), 0}); }

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (submeshes.empty()) BeginSubmesh();
    indices.insert(indices.end(), {a, b, c});
    submeshes.back().count += 3;
}

std::uint32_t Mesh::AddVertex(const Vertex& v) {
    vertices.push_back(v);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from the first vertex and not from zero keeps the origin out: a mesh from x = 5 to
    // 6 gets 5 to 6, not 0 to 6.
    boundsMin = boundsMax = vertices[0].position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

namespace meshes {

namespace {

constexpr float kPi = 3.14159265358979f;

// A ring of quads between two circles (radius, z) around the z axis, normals given per ring.
void Lathe(Mesh& m, const std::vector<glm::vec3>& profile, const std::vector<glm::vec2>& normals, int segments) {
    // profile: (radius, unused, z); normals: (radial, z) per profile point
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    // Each ring repeats its first position at s == segments, so that u can reach 1 at the seam.
    // The profile needs at least two points for the division in v, and each normal must have a
    // length, as it is normalized.
    for (size_t p = 0; p < profile.size(); ++p) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec2 dir(std::cos(a), std::sin(a));
            Vertex v;
            v.position = glm::vec3(dir * profile[p].x, profile[p].z);
            v.normal = glm::normalize(glm::vec3(dir * normals[p].x, normals[p].y));
            v.uv = {static_cast<float>(s) / static_cast<float>(segments),
                    static_cast<float>(p) / static_cast<float>(profile.size() - 1)};
            m.AddVertex(v);
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t p = 0; p + 1 < profile.size(); ++p) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            std::uint32_t a = base + p * row + s, b = a + 1, c = a + row, d = c + 1;
            m.AddTriangle(a, c, b);
            m.AddTriangle(b, c, d);
        }
    }
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise points: the square (0,0), (1,0), (1,1), (0,1) adds
// 0 + 1 + 1 + 0 and gives 1 after halving.
float SignedArea(const std::vector<glm::vec2>& poly) {
    float area = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) area += Cross(poly[i], poly[(i + 1) % poly.size()]);
    return area * 0.5f;
}

// Expects a counter-clockwise triangle; a point on an edge counts as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon; answers index triples.
std::vector<std::uint32_t> Triangulate(const std::vector<glm::vec2>& poly) {
    // Cuts off one corner at a time until three are left, which makes n - 2 triangles for n
    // points. A square loses corner 0 first, as 3, 0, 1, and the closing fan adds 1, 2, 3.
    std::vector<std::uint32_t> out;
    std::vector<std::uint32_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<std::uint32_t>(i);
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            std::uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (Cross(b - a, c - b) <= 0.0f) continue;  // reflex
            bool ear = true;
            for (std::uint32_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(poly[j], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: fan the rest rather than loop for ever
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

// Rounds corners by replacing each edge with its points at a quarter and three quarters: an edge
// from 0 to 4 gives 1 and 3. A pass doubles the count, so 4 points become 16 after two.
std::vector<glm::vec2> Chaikin(std::vector<glm::vec2> poly, int passes) {
    for (int p = 0; p < passes && poly.size() >= 3; ++p) {
        std::vector<glm::vec2> next;
        next.reserve(poly.size() * 2);
        for (size_t i = 0; i < poly.size(); ++i) {
            glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            next.push_back(a * 0.75f + b * 0.25f);
            next.push_back(a * 0.25f + b * 0.75f);
        }
        poly = std::move(next);
    }
    return poly;
}

// Each point moved inwards by d along its corner's bisector.
std::vector<glm::vec2> Inset(const std::vector<glm::vec2>& poly, float d) {
    std::vector<glm::vec2> out(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 prev = poly[(i + poly.size() - 1) % poly.size()], cur = poly[i], next = poly[(i + 1) % poly.size()];
        // Neighbouring points must differ, as a zero edge cannot be normalized; Plate drops
        // repeats beforehand.
        glm::vec2 e1 = glm::normalize(cur - prev), e2 = glm::normalize(next - cur);
        glm::vec2 n1(-e1.y, e1.x), n2(-e2.y, e2.x);  // inward for counter-clockwise
        glm::vec2 n = n1 + n2;
        float len = glm::length(n);
        n = len > 1e-5f ? n / len : n1;
        // Dividing by this cosine keeps the distance to both edges at d: a right angle has 0.707,
        // so d = 0.1 moves the point by 0.141. The floor of 0.3 limits the move at sharp corners
        // to about 3.3 times d.
        float c = std::max(0.3f, glm::dot(n, n1));
        out[i] = cur + n * (d / c);
    }
    return out;
}

// Turns the line from the previous to the next point a quarter clockwise, which is outward for a
// counter-clockwise outline; if the two coincide it answers +x.
glm::vec2 OutwardNormal(const std::vector<glm::vec2>& poly, size_t i) {
    glm::vec2 prev = poly[(i + poly.size() - 1) % poly.size()], next = poly[(i + 1) % poly.size()];
    glm::vec2 e = next - prev;
    glm::vec2 n(e.y, -e.x);
    float len = glm::length(n);
    return len > 1e-6f ? n / len : glm::vec2(1, 0);
}

}  // namespace

Mesh Nail(const NailShape& s) {
    Mesh m;
    int seg = std::max(6, s.segments);
    float hr = s.headRadius, hh = s.headHeight;
    // head: a domed cap in front, a short rim, a flat underside
    m.BeginSubmesh();
    // Radius 0 at the start closes the cap; the end stops at the shank's radius, where the second
    // submesh takes over.
    Lathe(m,
          {{0.0f, 0, -hh}, {hr * 0.78f, 0, -hh}, {hr * 0.95f, 0, -hh * 0.8f}, {hr, 0, -hh * 0.45f}, {hr, 0, 0.0f},
           {s.shankRadius, 0, 0.0f}},
          {{0.0f, -1.0f}, {0.15f, -1.0f}, {0.8f, -0.8f}, {1.0f, -0.2f}, {1.0f, 0.0f}, {0.0f, 1.0f}}, seg);
    m.BeginSubmesh();
    float tip = s.shankLength;
    Lathe(m, {{s.shankRadius, 0, 0.0f}, {s.shankRadius, 0, tip * 0.8f}, {0.0f, 0, tip}},
          {{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f}}, seg);
    // drawn head to -z, then turned about y: a nail's forward is where its head points
    for (Vertex& v : m.vertices) {
        // Negating both x and z is a half turn and not a mirror image, so the triangles keep their
        // winding.
        v.position.x = -v.position.x;
        v.position.z = -v.position.z;
        v.normal.x = -v.normal.x;
        v.normal.z = -v.normal.z;
    }
    m.RecalculateBounds();
    return m;
}

Mesh Plate(const PlateShape& s) {
    Mesh m;
    m.BeginSubmesh();
    // a point given twice in a row (an outline closed on its first point) has no edge direction
    std::vector<glm::vec2> outline;
    outline.reserve(s.outline.size());
    for (glm::vec2 p : s.outline) {
        if (outline.empty() || glm::length(p - outline.back()) > 1e-6f) outline.push_back(p);
    }
    while (outline.size() > 1 && glm::length(outline.front() - outline.back()) <= 1e-6f) outline.pop_back();
    // Fewer than three points enclose nothing: the mesh comes back with one empty submesh and no
    // vertices.
    if (outline.size() < 3) return m;
    // Triangulate, Inset and OutwardNormal rely on this direction.
    if (SignedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    outline = Chaikin(outline, s.rounding);
    float t = std::max(0.01f, s.thickness);
    // At most 45 percent from each side leaves a wall between the bevels: a thickness of 0.2
    // allows 0.09 each and keeps 0.02.
    float b = std::clamp(s.bevel, 0.0f, t * 0.45f);
    std::vector<glm::vec2> inner = b > 0.0f ? Inset(outline, b) : outline;
    float zf = -t * 0.5f, zb = t * 0.5f;
    glm::vec2 lo = outline[0], hi = outline[0];
    for (glm::vec2 p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-4f));
    auto uvOf = [&](glm::vec2 p) { return (p - lo) / span; };

    std::vector<std::uint32_t> tris = Triangulate(inner);
    for (int face = 0; face < 2; ++face) {
        float z = face == 0 ? zf : zb;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (glm::vec2 p : inner) m.AddVertex({glm::vec3(p, z), {0, 0, face == 0 ? -1.0f : 1.0f}, uvOf(p), glm::vec4(1)});
        for (size_t i = 0; i < tris.size(); i += 3) {
            // front faces the viewer at -z: clockwise as seen from there is counter-clockwise in x, y
            if (face == 0) m.AddTriangle(base + tris[i], base + tris[i + 2], base + tris[i + 1]);
            else m.AddTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
        }
    }
    // bevels and the side wall, rings from the front inset to the back inset
    struct Ring {
        const std::vector<glm::vec2>* pts;
        float z;
        float nz;
    };
    // inner and outline have the same number of points in the same order, so the rings join point
    // by point. These vertices are kept apart from those of the faces because their normals lean
    // outward. Without a bevel the first and last strips have no area.
    std::vector<Ring> rings = {{&inner, zf, -1.0f}, {&outline, zf + b, -0.35f}, {&outline, zb - b, 0.35f}, {&inner, zb, 1.0f}};
    size_t n = outline.size();
    auto ringBase = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& r : rings) {
        for (size_t i = 0; i < n; ++i) {
            glm::vec2 side = OutwardNormal(outline, i);
            glm::vec3 normal = glm::normalize(glm::vec3(side * (1.0f - std::abs(r.nz) * 0.6f), r.nz));
            m.AddVertex({glm::vec3((*r.pts)[i], r.z), normal, uvOf((*r.pts)[i]), glm::vec4(1)});
        }
    }
    auto nn = static_cast<std::uint32_t>(n);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t i = 0; i < nn; ++i) {
            std::uint32_t a = ringBase + r * nn + i, bb = ringBase + r * nn + (i + 1) % nn;
            std::uint32_t c = a + nn, d = bb + nn;
            m.AddTriangle(a, bb, c);
            m.AddTriangle(bb, d, c);
        }
    }
    // holes: a dark recessed disc with a lighter rim, just in front of the face
    constexpr int kHoleSegments = 16;
    for (glm::vec2 h : s.holes) {
        // Nothing is cut out of the plate; the small gap keeps the disc from sharing a depth with
        // the face.
        float zh = zf - 0.002f;
        auto centre = m.AddVertex({glm::vec3(h, zh), {0, 0, -1}, uvOf(h), glm::vec4(0.18f, 0.18f, 0.2f, 1.0f)});
        std::uint32_t first = 0;
        for (int k = 0; k <= kHoleSegments; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / kHoleSegments;
            glm::vec2 p = h + glm::vec2(std::cos(a), std::sin(a)) * s.holeRadius;
            glm::vec2 q = h + glm::vec2(std::cos(a), std::sin(a)) * (s.holeRadius * 1.35f);
            auto vi = m.AddVertex({glm::vec3(p, zh), {0, 0, -1}, uvOf(p), glm::vec4(0.32f, 0.32f, 0.36f, 1.0f)});
            auto vo = m.AddVertex({glm::vec3(q, zh), {0, 0, -1}, uvOf(q), glm::vec4(0.8f, 0.8f, 0.82f, 1.0f)});
            if (k > 0) {
                // Inner and outer points are added in turn, so the previous outer one directly
                // follows the previous inner one. The last k repeats the first angle and closes
                // the disc.
                std::uint32_t pi = first, po = first + 1;
                m.AddTriangle(centre, vi, pi);
                m.AddTriangle(pi, vi, po);
                m.AddTriangle(po, vi, vo);
            }
            first = vi;
        }
    }
    m.RecalculateBounds();
    return m;
}

Mesh Box(glm::vec3 size) {
    Mesh m;
    m.BeginSubmesh();
    glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Scaling by h per axis puts the corner on the box: size (2, 4, 6) gives the +x face x =
        // 1, y = ±2, z = ±3.
        for (glm::vec2 c : corners) m.AddVertex({(n + u * c.x + v * c.y) * h, n, c * 0.5f + 0.5f, glm::vec4(1)});
        m.AddTriangle(base, base + 2, base + 1);
        m.AddTriangle(base, base + 3, base + 2);
    }
    m.RecalculateBounds();
    return m;
}

// The profile names each rim point twice, once with an end normal and once with a side normal, so
// the edges stay sharp in shading.
Mesh Cylinder(float radius, float height, int segments) {
    Mesh m;
    m.BeginSubmesh();
    // built along z by the lathe, then turned to stand along y
    Lathe(m, {{0, 0, -height * 0.5f}, {radius, 0, -height * 0.5f}, {radius, 0, -height * 0.5f}, {radius, 0, height * 0.5f},
              {radius, 0, height * 0.5f}, {0, 0, height * 0.5f}},
          {{0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}}, std::max(6, segments));
    for (Vertex& v : m.vertices) {
        v.position = {v.position.x, v.position.z, v.position.y};
        v.normal = {v.normal.x, v.normal.z, v.normal.y};
    }
    // Swapping y and z mirrored the shape and with it the winding; exchanging two indices per
    // triangle restores it.
    for (size_t i = 0; i < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    m.RecalculateBounds();
    return m;
}

Mesh Sphere(float radius, int rings, int segments) {
    Mesh m;
    m.BeginSubmesh();
    std::vector<glm::vec3> profile;
    std::vector<glm::vec2> normals;
    rings = std::max(3, rings);
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 to 90 degrees, pole to pole: 4 rings give -90, -45, 0, 45 and 90.
        float a = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi * 0.5f;
        profile.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    Lathe(m, profile, normals, std::max(6, segments));
    m.RecalculateBounds();
    return m;
}

Mesh Quad(glm::vec2 size, glm::vec2 pivot) {
    Mesh m;
    m.BeginSubmesh();
    // pivot is the fraction of the size that lands on the origin: size (2, 1) with pivot (0.5,
    // 0.5) starts at (-1, -0.5).
    glm::vec2 o = -pivot * size;
    m.AddVertex({{o.x, o.y, 0}, {0, 0, -1}, {0, 0}, glm::vec4(1)});
    m.AddVertex({{o.x + size.x, o.y, 0}, {0, 0, -1}, {1, 0}, glm::vec4(1)});
    m.AddVertex({{o.x + size.x, o.y + size.y, 0}, {0, 0, -1}, {1, 1}, glm::vec4(1)});
    m.AddVertex({{o.x, o.y + size.y, 0}, {0, 0, -1}, {0, 1}, glm::vec4(1)});
    m.AddTriangle(0, 2, 1);
    m.AddTriangle(0, 3, 2);
    m.RecalculateBounds();
    return m;
}

std::vector<glm::vec2> RectOutline(glm::vec2 size) {
    glm::vec2 h = size * 0.5f;
    return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

std::vector<glm::vec2> CircleOutline(float radius, int segments) {
    std::vector<glm::vec2> out;
    // The first point is not repeated at the end, as the polygon helpers wrap round by themselves.
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(glm::vec2(std::cos(a), std::sin(a)) * radius);
    }
    return out;
}

}  // namespace meshes

}  // namespace eng::render
