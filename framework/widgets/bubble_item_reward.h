#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "framework/core/reward_info.h"
#include "framework/ui/a_behaviour.h"

namespace Orvane {

// The bubble listing what a reward box holds, one icon and amount per reward. It pops
// in at the tapped spot and closes at the next touch anywhere. Cells are pooled.
class BubbleItemReward : public ABehaviour {
public:
    BubbleItemReward() = default;
    BubbleItemReward(const BubbleItemReward& other)
        : ABehaviour(other), template_(other.template_), content(other.content) {}

    // An empty list leaves the bubble as it is.
    void Play(const std::vector<RewardInfo>& rewardInfo, const glm::vec3& pos);
    bool CanTouch() const { return canTouch; }
    const std::vector<eng::Weak<eng::GameObject>>& Cells() const { return pool; }

    // Template fields ("template" in views).
    eng::Weak<eng::GameObject> template_;
    eng::Weak<eng::Transform> content;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    void Close();
    eng::GameObject* TakeCell();

    std::vector<eng::Weak<eng::GameObject>> pool;
    bool canTouch = false;
    eng::tween::Tween popTween;
};

}  // namespace Orvane
