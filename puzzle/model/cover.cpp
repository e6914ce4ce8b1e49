/*
 * Decides whether a nail's head is free by measuring a sphere against plates made of convex
 * prisms, and works out how a plate hangs from a single nail. The head test goes from sphere to
 * plate distance to the distance from each convex part, and then compares the names of the plates
 * it touched. ConvexPieces cuts an outline into the kind of parts those distances rely on, and
 * Centroid yields the point that the hanging pose brings below the pivot. The polygon code expects
 * counter-clockwise points, since it reads the sign of a cross product as inside or outside.
 */
#include "puzzle/model/cover.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Orvane::model {

namespace {

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

float SegmentDistance(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point between a and b; a segment of zero length is treated as the
    // point a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(a + t * ab - p);
}

bool IsConvex(const std::vector<glm::vec2>& poly) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A right turn at any corner fails the test. The small tolerance lets straight corners
        // pass, so points along an edge do not make an outline concave.
        if (Cross(poly[(i + 1) % n] - poly[i], poly[(i + 2) % n] - poly[(i + 1) % n]) < -1e-6f) return false;
    }
    return true;
}

bool InTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& p) {
    // Strict on purpose of the clipping below: a point on an edge or a corner counts as outside
    // and does not block an ear.
    return Cross(b - a, p - a) > 1e-7f && Cross(c - b, p - b) > 1e-7f && Cross(a - c, p - c) > 1e-7f;
}

}  // namespace

bool IsFreeAmong(std::span<const std::string_view> foundNames, std::string_view ownItem) {
    // Finding nothing also counts as free.
    return std::all_of(foundNames.begin(), foundNames.end(),
                       [&](std::string_view name) { return name == ownItem; });
}

bool PointInConvex(const std::vector<glm::vec2>& poly, const glm::vec2& p) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Points on an edge count as inside; fewer than three corners enclose nothing, whatever
        // the loop found.
        if (Cross(poly[(i + 1) % n] - poly[i], p - poly[i]) < 0.0f) return false;
    }
    return n >= 3;
}

float EdgeDistance(const std::vector<glm::vec2>& outline, const glm::vec2& p) {
    // An empty outline keeps this huge value, so it reads as far away from everything.
    float best = 1e30f;
    for (std::size_t i = 0; i < outline.size(); ++i)
        best = std::min(best, SegmentDistance(outline[i], outline[(i + 1) % outline.size()], p));
    return best;
}

float DistanceToConvex(const std::vector<glm::vec2>& poly, const glm::vec2& p) {
    return PointInConvex(poly, p) ? 0.0f : EdgeDistance(poly, p);
}

float DistanceToPlate(const PlateSolid& plate, const glm::vec3& centre) {
    // Measuring in plate space gives true distances because toModel is rigid. With a thickness of
    // 0.1, a centre at z 0.25 that lies 0.15 outside the outline has dz 0.2 and dxy 0.15, so its
    // distance is 0.25.
    const glm::vec3 local = glm::vec3(glm::inverse(plate.toModel) * glm::vec4(centre, 1.0f));
    const float dz = std::max(0.0f, std::abs(local.z) - plate.thickness * 0.5f);
    float best = 1e30f;
    for (const auto& part : plate.parts) {
        const float dxy = DistanceToConvex(part, glm::vec2(local));
        best = std::min(best, std::sqrt(dxy * dxy + dz * dz));
    }
    return best;
}

bool SphereTouches(const PlateSolid& plate, const glm::vec3& centre, float radius) {
    return DistanceToPlate(plate, centre) <= radius + plate.skin;
}

bool IsHeadFree(std::span<const PlateSolid* const> plates, const glm::vec3& centre, float radius,
                std::string_view ownItem) {
    std::vector<std::string_view> found;
    for (const PlateSolid* plate : plates) {
        // The names are views into the plates' own strings, valid here because the plates outlast
        // this call. Plates of the nail's own item are collected too and then allowed by name.
        if (SphereTouches(*plate, centre, radius)) found.push_back(plate->item);
    }
    return IsFreeAmong(found, ownItem);
}

std::vector<std::vector<glm::vec2>> ConvexPieces(const std::vector<glm::vec2>& outline) {
    if (outline.size() < 3) return {};
    if (IsConvex(outline)) return {outline};
    // ear clipping into triangles
    std::vector<int> idx(outline.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    std::vector<std::vector<int>> pieces;
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // A corner that turns right or runs straight cannot be an ear.
            if (Cross(outline[b] - outline[a], outline[c] - outline[b]) <= 1e-7f) continue;
            bool inside = false;
            for (const int o : idx) {
                // An ear must hold none of the remaining points, or cutting it off would take in
                // area outside the outline.
                if (o != a && o != b && o != c && InTriangle(outline[a], outline[b], outline[c], outline[o])) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            pieces.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // Without an ear to cut, another pass would find the same, so the clipping ends with the
        // pieces it has.
        if (!clipped) break;
    }
    if (idx.size() == 3) pieces.push_back(idx);
    // merge neighbours across a shared edge while the union stays convex
    auto toPoly = [&](const std::vector<int>& p) {
        std::vector<glm::vec2> out;
        for (const int i : p) out.push_back(outline[static_cast<std::size_t>(i)]);
        return out;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                auto& p = pieces[i];
                auto& q = pieces[j];
                for (std::size_t e = 0; e < p.size() && !merged; ++e) {
                    // Both pieces run counter-clockwise, so a shared edge goes u to v in p and v
                    // to u in q. Pieces {0, 1, 2} and {0, 2, 3} share the edge 2 to 0 and join
                    // into {0, 1, 2, 3}: p up to u, the corners of q off the edge, then the rest
                    // of p.
                    const int u = p[e], v = p[(e + 1) % p.size()];
                    for (std::size_t f = 0; f < q.size(); ++f) {
                        if (q[f] != v || q[(f + 1) % q.size()] != u) continue;
                        std::vector<int> joined;
                        for (std::size_t k = 0; k <= e; ++k) joined.push_back(p[k]);
                        for (std::size_t k = 2; k < q.size(); ++k) joined.push_back(q[(f + k) % q.size()]);
                        for (std::size_t k = e + 1; k < p.size(); ++k) joined.push_back(p[k]);
                        if (IsConvex(toPoly(joined))) {
                            p = joined;
                            // Erasing shifts the pieces behind j, so merged ends all the loops and
                            // the search starts over from the first pair.
                            pieces.erase(pieces.begin() + static_cast<long>(j));
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
    std::vector<std::vector<glm::vec2>> out;
    for (const auto& p : pieces) out.push_back(toPoly(p));
    return out;
}

glm::vec2 Centroid(const std::vector<glm::vec2>& outline) {
    double area = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const double c = static_cast<double>(Cross(a, b));
        area += c;
        cx += (a.x + b.x) * c;
        cy += (a.y + b.y) * c;
    }
    // Points on one line have no area to divide by; the first point stands in, or the origin for
    // an empty outline.
    if (std::abs(area) < 1e-12) return outline.empty() ? glm::vec2(0.0f) : outline[0];
    // The sum is twice the signed area, hence 3 and not 6. The unit square at the origin sums to
    // area 2 and cx 3, which gives x = 3 / 6 = 0.5; a clockwise outline flips both signs and gets
    // the same point.
    return {static_cast<float>(cx / (3 * area)), static_cast<float>(cy / (3 * area))};
}

float HangingTurn(const glm::mat4& toModel, const glm::vec2& pivot, const glm::vec2& centroid) {
    const glm::vec3 ex = glm::vec3(toModel[0]), ey = glm::vec3(toModel[1]);
    // Gravity expressed along the plate's own x and y axes; what pulls along its normal cannot
    // turn it in its plane.
    const glm::vec2 down(glm::dot(glm::vec3(0, -1, 0), ex), glm::dot(glm::vec3(0, -1, 0), ey));
    const glm::vec2 arm = centroid - pivot;
    // A plate lying flat, or one held at its centroid, has no direction to swing in and stays as
    // it is.
    if (glm::length(down) < 1e-3f || glm::length(arm) < 1e-4f) return 0.0f;
    // The signed angle from arm to down: in an unturned plate, an arm of (1, 0) and down (0, -1)
    // give a quarter turn clockwise, -pi/2.
    return std::atan2(Cross(arm, down), glm::dot(arm, down));
}

glm::mat4 TurnedAbout(const glm::mat4& toModel, const glm::vec2& pivot, float angle) {
    // The matrices act on a point from last to first: the pivot moves to the origin, the plate
    // turns, the pivot moves back, and then toModel applies. The pivot itself thus stays in place.
    glm::mat4 m = glm::translate(toModel, glm::vec3(pivot, 0.0f));
    m = glm::rotate(m, angle, glm::vec3(0, 0, 1));
    return glm::translate(m, glm::vec3(-pivot, 0.0f));
}

glm::mat4 HangingPose(const glm::mat4& toModel, const glm::vec2& pivot, const glm::vec2& centroid) {
    const float angle = HangingTurn(toModel, pivot, centroid);
    return angle == 0.0f ? toModel : TurnedAbout(toModel, pivot, angle);
}

}  // namespace Orvane::model
