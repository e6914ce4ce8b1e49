#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace Orvane {

class ItemObj;

// A closed chain of waypoints (the path object's children), resampled evenly.
class ConveyorPath : public eng::Component {
public:
    std::vector<glm::vec3> waypoints;  // local to the path object, after set-up
    float maxSegmentLength = 0.5f;
    float moveSpeed = 0.25f;

    void Awake() override { UpdateWaypoints(); }
    void UpdateWaypoints();
    void OptimizePath();
    float GetTotalLength() const;
    glm::vec3 GetPoint(float t) const;
    glm::vec3 GetDirection(float t) const;
    // False for a path refused at set-up (no positive step length, or fewer than four points
    // after resampling): its followers leave their items where they are.
    bool IsUsable() const { return usable_; }

private:
    bool usable_ = false;
};

// Carries its item along a path while the item is still nailed.
class PathFollower : public eng::Component {
public:
    ConveyorPath* currentPath = nullptr;
    float heightOffset = 0.0f;
    float rotationSmoothness = 0.8f;
    float pathProgress = 0.0f;
    bool isLoop = true;

    void Awake() override;
    void Start() override { InitializeNearestPathPoint(); }
    void OnEnable() override;
    void Update() override;
    void InitializeNearestPathPoint();
    bool IsMove() const { return isMove_; }

private:
    ItemObj* itemObj_ = nullptr;
    glm::vec3 currentVelocity_{0.0f};
    glm::vec3 lastPos_{0.0f};
    bool isMove_ = true;
};

// The belt: it cannot be hammered and hides once none of its followers moves.
class ConveyerBelt : public eng::Component {
public:
    float checkInterval = 1.0f;

    void Awake() override;
    void Init();
    void Update() override;
    bool IsCheck() const { return isCheck_; }

private:
    std::vector<PathFollower*> pathFollowers_;
    double nextCheckTime_ = 0.0;
    bool isCheck_ = false;
};

}  // namespace Orvane
