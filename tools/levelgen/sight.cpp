#include "tools/levelgen/sight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

namespace levelgen {

using namespace Orvane::model;

namespace {

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

float PointToLine(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

float PointToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}

float SegmentToSegment(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0.0f;
    return std::min({PointToSegment(a, c, d), PointToSegment(b, c, d), PointToSegment(c, a, b), PointToSegment(d, a, b)});
}

// Whether the segment a-b comes within `margin` of the convex polygon.
bool SegmentMeets(const std::vector<glm::vec2>& poly, const glm::vec2& a, const glm::vec2& b, float margin) {
    if (DistanceToConvex(poly, a) <= margin || DistanceToConvex(poly, b) <= margin) return true;
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (SegmentToSegment(a, b, poly[i], poly[(i + 1) % poly.size()]) <= margin) return true;
    return false;
}

glm::vec2 Turned(const glm::vec2& p, const glm::vec2& about, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const glm::vec2 r = p - about;
    return about + glm::vec2(c * r.x - s * r.y, s * r.x + c * r.y);
}

// One pose of a plate: resting, or hanging on a nail and swinging through a range of turns in
// its own plane about it (the slab of the plate's thickness is the same in all of them).
struct Pose {
    int index = 0;
    std::size_t item = 0;
    const PlateSolid* plate = nullptr;
    glm::mat4 fromModel{1.0f};  // the resting pose's
    glm::vec2 pivot{0.0f};
    float arm = 0.0f;            // the plate's reach from the pivot
    std::vector<float> turns{0.0f};
    // what the plate may reach in every turn, in model space, and each piece's circle in its own
    glm::vec3 centre{0.0f};
    float reach = 0.0f;
    std::vector<std::pair<glm::vec2, float>> pieces;
};

void Bound(Pose& p) {
    const PlateSolid& plate = *p.plate;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& part : plate.parts) {
        glm::vec2 plo(1e9f), phi(-1e9f);
        for (const glm::vec2& q : part) plo = glm::min(plo, q), phi = glm::max(phi, q);
        const glm::vec2 mid = (plo + phi) * 0.5f;
        float r = 0.0f;
        for (const glm::vec2& q : part) r = std::max(r, glm::distance(q, mid));
        p.pieces.emplace_back(mid, r);
        lo = glm::min(lo, plo);
        hi = glm::max(hi, phi);
    }
    const float depth = plate.thickness * 0.5f + plate.skin;
    glm::vec2 mid = (lo + hi) * 0.5f;
    float r = glm::distance(lo, hi) * 0.5f;
    if (p.turns.size() > 1) mid = p.pivot, r = p.arm;
    p.centre = glm::vec3(plate.toModel * glm::vec4(mid, 0.0f, 1.0f));
    p.reach = std::sqrt(r * r + depth * depth) + plate.skin;
}

// Whether the plate, in some turn of the pose, stands on the line from `from` to `to`.
bool InTheWay(const Pose& p, const glm::vec3& from, const glm::vec3& to) {
    if (PointToLine(p.centre, from, to) > p.reach) return false;
    const glm::vec3 o = glm::vec3(p.fromModel * glm::vec4(from, 1.0f));
    const glm::vec3 d = glm::vec3(p.fromModel * glm::vec4(to - from, 0.0f));
    const float skin = p.plate->skin;
    const float half = p.plate->thickness * 0.5f + skin;
    // the part of the line inside the plate's slab
    float t0 = 1e-4f, t1 = 1.0f;
    if (std::abs(d.z) < 1e-9f) {
        if (std::abs(o.z) > half) return false;
    } else {
        const float ta = (-half - o.z) / d.z, tb = (half - o.z) / d.z;
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
        if (t0 > t1) return false;
    }
    const glm::vec2 a(o + t0 * d), b(o + t1 * d);
    if (p.turns.size() > 1 && std::min(PointToSegment(p.pivot, a, b), glm::distance(a, p.pivot)) > p.arm + skin) return false;
    for (const float turn : p.turns) {
        // the line turned back instead of the plate turned on
        const glm::vec2 ta = Turned(a, p.pivot, -turn), tb = Turned(b, p.pivot, -turn);
        for (std::size_t k = 0; k < p.plate->parts.size(); ++k) {
            const auto& [mid, r] = p.pieces[k];
            if (PointToSegment(mid, ta, tb) > r + skin) continue;
            if (SegmentMeets(p.plate->parts[k], ta, tb, skin)) return true;
        }
    }
    return false;
}

std::vector<float> SwingTurns(const Built& b, std::size_t j, const glm::vec2& pivot) {
    const PlateSolid& rest = b.plates[j];
    const float settled = HangingTurn(rest.toModel, pivot, b.centroids[j]);
    // as far as a swing takes it: from where it rested past its hanging pose, and a turn of the
    // model sets it going again
    const float reach = std::min(glm::pi<float>(), std::abs(settled) + glm::radians(kSightSwingDegrees));
    const int steps = std::max(1, static_cast<int>(std::ceil(reach / glm::radians(kSightSwingStepDegrees))));
    std::vector<float> turns;
    for (int i = -steps; i <= steps; ++i) turns.push_back(settled + reach * static_cast<float>(i) / static_cast<float>(steps));
    return turns;
}

}  // namespace

void AddSight(Built& b, float scale) {
    Level& level = b.level;
    const std::size_t items = level.items.size();
    level.poseBase.assign(items, 0);
    std::vector<Pose> poses;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    int next = 0;
    for (std::size_t j = 0; j < items; ++j) {
        level.poseBase[j] = next;
        const PlateSolid& rest = b.plates[j];
        for (const auto& part : rest.parts)
            for (const glm::vec2& q : part) {
                const glm::vec3 w(rest.toModel * glm::vec4(q, 0.0f, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        Pose pose;
        pose.item = j;
        pose.plate = &rest;
        pose.fromModel = glm::inverse(rest.toModel);
        pose.index = next++;
        Bound(pose);
        poses.push_back(pose);
        for (const int n : level.items[j].nails) {
            Pose hanging = pose;
            hanging.index = next++;
            if (level.items[j].hinge) {
                hanging.pivot = b.nailAt[static_cast<std::size_t>(n)];
                for (const auto& part : rest.parts)
                    for (const glm::vec2& q : part) hanging.arm = std::max(hanging.arm, glm::distance(q, hanging.pivot));
                hanging.turns = SwingTurns(b, j, hanging.pivot);
            }
            hanging.pieces.clear();
            Bound(hanging);
            poses.push_back(hanging);
        }
    }
    PoseSet hangingPoses;
    for (const Pose& p : poses)
        if (p.turns.size() > 1) hangingPoses.set(static_cast<std::size_t>(p.index));
    const glm::vec3 middle = lo.x <= hi.x ? (lo + hi) * 0.5f : glm::vec3(0.0f);
    const float distance = kCameraDistance / std::max(scale, 0.05f);
    const float tilt = glm::radians(kCameraTiltDegrees);
    level.views.assign(level.nails.size(), {});
    std::vector<glm::vec3> feet;  // where each nail's tap collider is centred
    for (std::size_t n = 0; n < level.nails.size(); ++n)
        feet.push_back(b.heads[n] + glm::vec3(b.plates[static_cast<std::size_t>(level.nails[n].item)].toModel[2]) * kHeadLift);
    for (std::size_t n = 0; n < level.nails.size(); ++n) {
        const auto own = static_cast<std::size_t>(level.nails[n].item);
        const glm::vec3 normal = -glm::vec3(b.plates[own].toModel[2]);  // front face
        // the tap aims at the nail's middle on the face, then at its head
        const glm::vec3 head = b.heads[n];
        const glm::vec3 foot = feet[n];
        std::vector<Level::View> far;
        PoseSet swingingNear;  // hanging poses in the way of some near view
        for (int k = 0; k < kSightTurns; ++k) {
            const float turn = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(kSightTurns);
            const glm::vec3 toViewer(std::sin(turn) * std::cos(tilt), std::sin(tilt), -std::cos(turn) * std::cos(tilt));
            const float facing = glm::dot(toViewer, normal);
            if (facing < kSightFacing) continue;
            const glm::vec3 camera = middle + toViewer * distance;
            for (const glm::vec3& aim : {foot, head}) {
                Level::View inTheWay;
                for (const Pose& p : poses)
                    if (p.item != own && InTheWay(p, aim, camera)) inTheWay.plates.set(static_cast<std::size_t>(p.index));
                for (std::size_t m = 0; m < level.nails.size(); ++m)
                    if (m != n && PointToLine(feet[m], aim, camera) < kNailTapRadius) inTheWay.nails.set(m);
                if (facing >= kNearFacing) {
                    level.views[n].push_back(inTheWay);
                    swingingNear |= inTheWay.plates & hangingPoses;
                } else {
                    far.push_back(inTheWay);
                }
            }
        }
        for (Level::View& view : far) {
            view.plates |= swingingNear;
            level.views[n].push_back(view);
        }
    }
}

}  // namespace levelgen
