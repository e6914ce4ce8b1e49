#pragma once

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/core/reward_info.h"
#include "framework/ui/a_behaviour.h"

namespace eng::anim {
class ParticleSystem;
}

namespace Orvane {

// The reward cell of the reward page and of offer cards: the item's big icon, its count,
// or the double-collect label for the timed double items. Children: "Content" (what flies and
// scales), "Content/Icon", "Content/Num", "Content/Endlessx2" with "Text", and an optional
// particle effect at "Content/Particle", switched on when the cell has landed.
class RewardItem : public ABehaviour {
public:
    RewardItem() = default;
    RewardItem(const RewardItem&) = default;

    void InitEvent() override;
    void Init(const RewardInfo& info);
    // Flies `Content` back to the cell and scales it to 1 over `time`.
    void PlayContentAnim(float time);
    void PlayContentAnimImmediate();
    void ActivieEffect(bool active);
    eng::Transform* Content() const;
    const RewardInfo& Info() const { return info_; }

protected:
    void OnDisable() override;

private:
    void Bind();
    void StopTweens();

    eng::Weak<eng::ui::Image> icon;
    eng::Weak<eng::ui::Text> numText;
    eng::Weak<eng::GameObject> endlessx2Obj;
    eng::Weak<eng::ui::Text> endlessx2Text;
    eng::Weak<eng::GameObject> content;
    eng::Weak<eng::GameObject> particl;
    RewardInfo info_;
    bool bound_ = false;
};

// The plain icon-and-count cell of lists and strips. Children: "Icon", "Num".
class RewardSmallItem : public ABehaviour {
public:
    RewardSmallItem() = default;
    RewardSmallItem(const RewardSmallItem&) = default;

    void Init(const RewardInfo& info);
};

}  // namespace Orvane
