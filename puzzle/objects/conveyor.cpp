/*
 * Moves plates along a waypoint path and hides the belt when nothing on it moves any more.
 * ConveyorPath resamples its children's positions at set-up and answers GetPoint for a progress
 * from 0 to 1. Each PathFollower starts at the nearest sampled point, then advances its progress
 * every frame and eases its transform after the path, until its item has no nails. ConveyerBelt
 * polls the followers' IsMove, so a refused path, whose followers report no movement, also lets
 * the belt hide.
 */
#include "puzzle/objects/conveyor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "framework/core/quenra_logger.h"
#include "puzzle/objects/item_obj.h"

namespace Orvane {

void ConveyorPath::UpdateWaypoints() {
    waypoints.clear();
    eng::Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) waypoints.push_back(t->GetChild(i)->LocalPosition());
    const std::size_t given = waypoints.size();
    OptimizePath();
    usable_ = std::isfinite(maxSegmentLength) && maxSegmentLength > 0.0f && waypoints.size() >= 4;
    if (!usable_) {
        Quenra::Utils::QuenraLogger::LogError(
            fmt::format("ConveyorPath {0}: {1} waypoints with step {2} give {3} points (four needed); refused, "
                        "its items stay where they are",
                        GetGameObject()->Name(), given, maxSegmentLength, waypoints.size()));
    }
}

// Cuts each segment into equal steps no longer than maxSegmentLength: a length of 1.2 with a step
// of 0.5 gives ceil(2.4) = 3 steps of 0.4. The end of a segment is left to the next one's j = 0,
// so the last waypoint itself is not kept. Waypoints that coincide give no steps, which avoids a
// division by zero.
void ConveyorPath::OptimizePath() {
    std::vector<glm::vec3> out;
    if (!std::isfinite(maxSegmentLength) || maxSegmentLength <= 0.0f) {
        waypoints.clear();  // no step to cut the path by
        return;
    }
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
        const glm::vec3 a = waypoints[i], b = waypoints[i + 1];
        const float d = glm::distance(a, b);
        const int steps = d > 0.0f ? static_cast<int>(std::ceil(d / maxSegmentLength)) : 0;
        for (int j = 0; j < steps; ++j) out.push_back(glm::mix(a, b, static_cast<float>(j) / static_cast<float>(steps)));
    }
    waypoints = std::move(out);
}

float ConveyorPath::GetTotalLength() const {
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) total += glm::distance(waypoints[i], waypoints[i + 1]);
    return total;
}

// Progress runs over n - 3 intervals, by index and not by distance. With 10 points, t = 0.5 gives
// u = 3.5, halfway between points 3 and 4; t = 1 gives u = 7, where i is held at 6 and the mix
// reaches point 7. The result is local to the path object.
glm::vec3 ConveyorPath::GetPoint(float t) const {
    const int n = static_cast<int>(waypoints.size());
    if (n < 4) {
        Quenra::Utils::QuenraLogger::LogWarning(fmt::format("路径点数量不足，至少需要4个点 {0}", n));
        return glm::vec3(0.0f);
    }
    const float u = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n - 3);
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, n - 4);
    return glm::mix(waypoints[static_cast<std::size_t>(i)], waypoints[static_cast<std::size_t>(i) + 1],
                    std::clamp(u - static_cast<float>(i), 0.0f, 1.0f));
}

glm::vec3 ConveyorPath::GetDirection(float t) const {
    const glm::vec3 d = GetPoint(t + 0.01f) - GetPoint(t);
    const float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f);
}

void PathFollower::Awake() { itemObj_ = GetGameObject()->GetComponent<ItemObj>(); }

void PathFollower::OnEnable() {
    isMove_ = true;
    lastPos_ = GetTransform()->LocalPosition();
}

// Tries progress in steps of 0.01 and compares in world space, since follower and path may have
// different parents. On a tie the earlier progress wins.
void PathFollower::InitializeNearestPathPoint() {
    if (!currentPath || !currentPath->IsUsable()) return;
    const glm::vec3 here = GetTransform()->Position();
    float best = 0.0f, bestDistance = INFINITY;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        const float d = glm::distance(currentPath->GetTransform()->TransformPoint(currentPath->GetPoint(t)), here);
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    pathProgress = best;
}

void PathFollower::Update() {
    if (!currentPath || !currentPath->IsUsable() || !GetGameObject()->ActiveInHierarchy() ||
        (itemObj_ && itemObj_->GetNailObjNum() == 0)) {
        isMove_ = false;
        return;
    }
    isMove_ = true;
    const float dt = eng::Time::DeltaTime();
    const float length = currentPath->GetTotalLength();
    // Speed becomes progress through the path's length: 0.25 a second over a length of 10 at dt
    // 0.02 adds 0.0005. A looping path starts again at 0, dropping any excess; otherwise progress
    // stops at 1.
    float p = pathProgress + (length > 0.0f ? currentPath->moveSpeed * dt / length : 0.0f);
    if ((p >= 1.0f && isLoop) || p < 0.0f) {
        p = 0.0f;
    } else {
        p = std::min(p, 1.0f);
    }
    pathProgress = p;
    eng::Transform* t = GetTransform();
    const glm::vec3 target =
        currentPath->GetTransform()->TransformPoint(currentPath->GetPoint(p)) + glm::vec3(0.0f, heightOffset, 0.0f);
    // critically damped smoothing, smoothing time 0.1 s
    const float omega = 2.0f / 0.1f;
    const float x = omega * dt;
    // Approximates exp(-x), so the step stays stable on long frames: dt 0.02 gives x = 0.4 and a
    // decay of about 0.67.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = t->Position() - target;
    const glm::vec3 temp = (currentVelocity_ + omega * change) * dt;
    currentVelocity_ = (currentVelocity_ - omega * temp) * decay;
    t->SetPosition(target + (change + temp) * decay);
    const glm::vec3 d = t->LocalPosition() - lastPos_;
    // lastPos_ is left alone here, so tiny steps add up until they give a direction that can be
    // normalized.
    if (glm::dot(d, d) < 1e-10f) return;
    const glm::quat look = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0.0f, 1.0f, 0.0f));
    t->SetLocalRotation(glm::slerp(t->LocalRotation(), look, std::clamp(rotationSmoothness * dt, 0.0f, 1.0f)));
    lastPos_ = t->LocalPosition();
}

void ConveyerBelt::Awake() {
    eng::GameObject* parent = GetGameObject()->Parent();
    if (parent) pathFollowers_ = parent->GetComponentsInChildren<PathFollower>();
    if (auto* item = GetGameObject()->GetComponent<ItemObj>()) item->isConveyor = true;
}

void ConveyerBelt::Init() {
    isCheck_ = !pathFollowers_.empty();
    nextCheckTime_ = eng::Time::TimeSinceStart() + checkInterval;
}

// Looks once per checkInterval, the first time a full interval after Init. A follower that is no
// longer alive counts as stopped, and after hiding the belt the checks end until Init runs again.
void ConveyerBelt::Update() {
    if (!isCheck_ || eng::Time::TimeSinceStart() < nextCheckTime_) return;
    nextCheckTime_ = eng::Time::TimeSinceStart() + checkInterval;
    for (const PathFollower* f : pathFollowers_) {
        if (f->IsAlive() && f->IsMove()) return;
    }
    isCheck_ = false;
    GetGameObject()->SetActive(false);
}

}  // namespace Orvane
