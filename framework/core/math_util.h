#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace Orvane {

class MathUtil {
public:
    static constexpr double Math_PI = 3.141592653589793;
    static constexpr float Math_Deg2Rad = 0.01745329238474369f;

    // Points at t = i / count for i = 1 .. trunc(count): the start is left out,
    // and a whole count ends on endPos.
    static std::vector<glm::vec3> Bezier2Path(const glm::vec3& startPos, const glm::vec3& controlPos,
                                              const glm::vec3& endPos, float count) {
        std::vector<glm::vec3> path;
        if (!(count >= 1.0f)) return path;
        int n = static_cast<int>(count);
        path.reserve(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) path.push_back(Bezier2(startPos, controlPos, endPos, i / count));
        return path;
    }

    static glm::vec3 Bezier2(const glm::vec3& startPos, const glm::vec3& controlPos, const glm::vec3& endPos,
                             float t) {
        float u = 1.0f - t;
        return u * u * startPos + 2.0f * t * u * controlPos + t * t * endPos;
    }

    static glm::vec3 Bezier3(const glm::vec3& startPos, const glm::vec3& controlPos1,
                             const glm::vec3& controlPos2, const glm::vec3& endPos, float t) {
        float u = 1.0f - t;
        return u * u * u * startPos + 3.0f * t * u * u * controlPos1 + 3.0f * t * t * u * controlPos2 +
               t * t * t * endPos;
    }
};

class BezierMath {
public:
    static glm::vec3 Bezier_2(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t) {
        return MathUtil::Bezier2(p0, p1, p2, t);
    }
    static glm::vec3 Bezier_3(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                              const glm::vec3& p3, float t) {
        return MathUtil::Bezier3(p0, p1, p2, p3, t);
    }
    static void Bezier_2ref(glm::vec3& result, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                            float t) {
        result = Bezier_2(p0, p1, p2, t);
    }
    static void Bezier_3ref(glm::vec3& result, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                            const glm::vec3& p3, float t) {
        result = Bezier_3(p0, p1, p2, p3, t);
    }
};

}  // namespace Orvane
