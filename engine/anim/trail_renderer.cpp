/*
 * Keeps a moving object's recent world positions and answers how wide and what colour the strip is
 * at a given age. While joined to the late stage, Tick ages the stored points, drops the expired
 * ones and adds the current position once the object has moved far enough.
 */
#include "engine/anim/trail_renderer.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace eng::anim {

namespace {
constexpr int kPointCap = 4096;
}

// The copy takes the settings but not the points, so its strip starts empty.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Component(other),
      ui::ISortingRenderer(other),
      detail::Ticker(other),
      time(other.time),
      minVertexDistance(other.minVertexDistance),
      startWidth(other.startWidth),
      endWidth(other.endWidth),
      startColor(other.startColor),
      endColor(other.endColor),
      emitting(other.emitting),
      maxPoints(other.maxPoints),
      sortingOrder(other.sortingOrder),
      unscaledTime(other.unscaledTime),
      material(other.material) {}

float TrailRenderer::WidthAt(float age) const {
    // With time 0.5, an age of 0.25 gives t = 0.5, halfway between start and end. A time of zero
    // or less gives the end values at once.
    const float t = time > 0.0f ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
    return startWidth + (endWidth - startWidth) * t;
}

glm::vec4 TrailRenderer::ColorAt(float age) const {
    const float t = time > 0.0f ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
    return startColor + (endColor - startColor) * t;
}

void TrailRenderer::OnEnable() {
    points_.reserve(static_cast<size_t>(std::clamp(maxPoints, 1, kPointCap)));
    Join(detail::Stage::Late);
}

void TrailRenderer::OnDisable() {
    Leave();
}
void TrailRenderer::OnDestroy() {
    Leave();
}

void TrailRenderer::Tick(float dt, float unscaledDt) {
    const float step = unscaledTime ? unscaledDt : dt;
    for (auto& p : points_) p.age += step;
    // Points are stored oldest first, so the first one still young enough ends the expired run; if
    // there is none, all go.
    const auto expired =
        std::find_if(points_.begin(), points_.end(), [&](const TrailPoint& p) { return p.age < time; });
    points_.erase(points_.begin(), expired);
    if (!emitting || GetTransform() == nullptr) return;
    const glm::vec3 here = GetTransform()->Position();
    // Measured from the newest stored point, not from last frame, so slow movement adds up until
    // it earns a point.
    if (!points_.empty() && glm::distance(points_.back().position, here) < minVertexDistance) return;
    const auto cap = static_cast<size_t>(std::clamp(maxPoints, 1, kPointCap));
    if (points_.size() >= cap) points_.erase(points_.begin());
    points_.push_back({here, 0.0f});
}

}  // namespace eng::anim
