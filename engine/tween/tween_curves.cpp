// Curve maths of value tweens: eased values, shortest turns, paths and punches.

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/guard.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_detail.h"

namespace eng::tween::detail {

namespace {

glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

glm::vec3 CatmullRom(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * b) + (-a + c) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                   (-a + 3.0f * b - 3.0f * c + d) * t3);
}

glm::vec3 PathPoint(const std::vector<glm::vec3>& p, int segment, float t) {
    const int last = static_cast<int>(p.size()) - 1;
    auto at = [&](int i) -> glm::vec3 {
        if (i < 0) return 2.0f * p[0] - p[1];  // mirrored ends keep the ends straight
        if (i > last) return 2.0f * p[last] - p[last - 1];
        return p[i];
    };
    return CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), t);
}

void BuildPath(Node& n) {
    n.pathPoints.clear();
    n.pathPoints.emplace_back(n.startValue);
    for (const auto& w : n.waypoints) n.pathPoints.push_back(w);
    n.pathLengths.clear();
    n.pathLengths.push_back(0.0f);
    const int segments = static_cast<int>(n.pathPoints.size()) - 1;
    const int res = std::max(1, n.resolution);
    glm::vec3 prev = n.pathPoints[0];
    for (int s = 0; s < segments; ++s) {
        for (int j = 1; j <= res; ++j) {
            glm::vec3 pt = PathPoint(n.pathPoints, s, static_cast<float>(j) / static_cast<float>(res));
            n.pathLengths.push_back(n.pathLengths.back() + glm::length(pt - prev));
            prev = pt;
        }
    }
}

// Even speed along the curve: the eased progress is a share of its length.
glm::vec3 PathAt(const Node& n, float e) {
    const auto& p = n.pathPoints;
    if (p.size() < 2) return p.empty() ? glm::vec3(0.0f) : p[0];
    e = std::clamp(e, 0.0f, 1.0f);
    const float total = n.pathLengths.back();
    const int res = std::max(1, n.resolution);
    if (total <= 0.0f) return p.back();
    const float want = e * total;
    auto it = std::lower_bound(n.pathLengths.begin(), n.pathLengths.end(), want);
    int sample = static_cast<int>(it - n.pathLengths.begin());
    if (sample <= 0) return p[0];
    if (sample >= static_cast<int>(n.pathLengths.size())) return p.back();
    const float a = n.pathLengths[sample - 1];
    const float b = n.pathLengths[sample];
    const float f = b > a ? (want - a) / (b - a) : 0.0f;
    const int index = sample - 1;
    const int segment = index / res;
    const float t = (static_cast<float>(index % res) + f) / static_cast<float>(res);
    return PathPoint(p, segment, t);
}

// Keys evenly spaced; odd keys swing out, even keys back (scaled by the
// elasticity), shrinking to nothing at the end.
glm::vec3 PunchOffset(const Node& n, float p) {
    const int keys = std::max(2, static_cast<int>(static_cast<float>(n.vibrato) * n.duration));
    const glm::vec3 punch(n.endValue);
    auto key = [&](int k) -> glm::vec3 {
        if (k <= 0 || k >= keys) return glm::vec3(0.0f);
        const float decay = static_cast<float>(keys - k) / static_cast<float>(keys - 1);
        return (k % 2 == 1) ? punch * decay : -punch * decay * n.elasticity;
    };
    p = std::clamp(p, 0.0f, 1.0f);
    const float x = p * static_cast<float>(keys);
    const int i = std::min(static_cast<int>(x), keys - 1);
    const float f = x - static_cast<float>(i);
    return glm::mix(key(i), key(i + 1), f);
}

}  // namespace

bool Capture(Node& n) {
    if (n.interp == Interp::None) return true;
    Guard guard;
    if (!Guarded("tween start getter", [&n] {
            n.startValue = n.getter();
            return true;
        })) {
        return false;
    }
    switch (n.interp) {
        case Interp::Lerp:
        case Interp::Euler: n.change = n.relative ? n.endValue : n.endValue - n.startValue; break;
        case Interp::Shortest:
            if (n.relative) n.endValue = FromQuat(ToQuat(n.startValue) * ToQuat(n.endValue));
            break;
        case Interp::LocalAxisAdd: n.change = n.endValue; break;
        case Interp::Path: BuildPath(n); break;
        default: break;
    }
    return true;
}

// Writes the value of a value tween at `pos` (time since its delay).
bool Apply(Node& n, float pos) {
    if (n.interp == Interp::None) return true;
    const int loops = LoopCount(n);
    int cycle = 0;
    float p = 1.0f;
    if (n.duration > 0.0f) {
        if (loops >= 0 && pos >= Total(n)) {
            cycle = loops - 1;
        } else {
            cycle = static_cast<int>(std::floor(pos / n.duration));
            p = (pos - static_cast<float>(cycle) * n.duration) / n.duration;
        }
    } else if (loops >= 0) {
        cycle = loops - 1;
    }
    if (n.loopType == LoopType::Yoyo && cycle % 2 == 1) p = 1.0f - p;
    const float e = (n.interp == Interp::Punch && n.ease == Ease::Unset) ? p : Evaluate(n.ease, p);
    const float k = n.loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;

    glm::vec4 v{0.0f};
    switch (n.interp) {
        case Interp::Lerp:
        case Interp::Euler: v = n.startValue + n.change * (k + e); break;
        case Interp::Shortest: v = FromQuat(glm::slerp(ToQuat(n.startValue), ToQuat(n.endValue), e)); break;
        case Interp::LocalAxisAdd:
            v = FromQuat(ToQuat(n.startValue) * EulerToQuat(glm::vec3(n.change) * (k + e)));
            break;
        case Interp::Path: v = glm::vec4(PathAt(n, e), 0.0f); break;
        case Interp::Punch: v = n.startValue + glm::vec4(PunchOffset(n, e), 0.0f); break;
        case Interp::None: return true;
    }
    Guard guard;
    if (!Guarded("tween setter", [&n, &v] {
            n.setter(v);
            return true;
        })) {
        return false;
    }
    return true;
}

}  // namespace eng::tween::detail
