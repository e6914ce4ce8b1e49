#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/runner.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_tree.h"

namespace eng::anim {

// A point of a trail's strip: where the object was, in world space, and how long ago.
struct TrailPoint {
    glm::vec3 position{0.0f};
    float age = 0.0f;
};

// A fading strip of the object's recent positions, oldest first; the strip's head is
// the object's position now. Takes part in the UI draw order by its sorting order.
// Samples after tweens have moved things each frame. Template class "TrailRenderer".
class TrailRenderer : public Component, public ui::ISortingRenderer, private detail::Ticker {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other);

    std::span<const TrailPoint> Points() const { return points_; }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // Width and colour of a point of this age (0 at the head), for drawing the fade.
    float WidthAt(float age) const;
    glm::vec4 ColorAt(float age) const;
    void Clear() { points_.clear(); }

    int SortingOrder() const override { return sortingOrder; }
    void SetSortingOrder(int order) override { sortingOrder = order; }

    // Template fields.
    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // world distance moved before a new point
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;
    int maxPoints = 64;  // the oldest goes first when full
    int sortingOrder = 0;
    bool unscaledTime = false;
    std::string material;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Tick(float dt, float unscaledDt) override;

    std::vector<TrailPoint> points_;
};

}  // namespace eng::anim
