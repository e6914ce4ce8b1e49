#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/config/level_rows.h"
#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "shop/rewards/reward_item.h"
#include "shop/rewards/reward_page_vo.h"

namespace eng::anim {
class Animation;
}

namespace Orvane {

// The chest page: the chest drops and opens, the rewards fly out of it one by one, and the
// button closes the page. A second press, counted from half a second of real time after
// the showing, skips to the end. The rewards were granted before the page opened.
class UIRewardPage : public UIBase {
public:
    UIRewardPage() = default;
    UIRewardPage(const UIRewardPage&) = default;

    static constexpr int kMaxCells = 6;
    static constexpr float kSkipAfterSeconds = 0.5f;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    const std::vector<RewardItem*>& ShowList() const { return showList; }
    bool IsCloseButtonShown() const;
    const GameConfig::Game_RewardBoxCfg* BoxCfg() const { return boxCfg; }

    float downTime = 0.8f;
    float openTime = 0.25f;
    float moveTime = 0.3f;
    float moveIntervTime = 0.05f;

protected:
    void Update() override;

private:
    eng::Routine Opening();
    void Skip();
    void ShowBox();
    RewardItem* TakeCell();
    void PlayClip(const char* name);

    eng::Weak<eng::anim::Animation> boxAnim;
    eng::Weak<eng::GameObject> point, btnObj, groupObj, cellTemplate, chestFx, lastFx;
    eng::Weak<AButton> btn;
    eng::Weak<eng::ui::Image> boxOpen, boxClose;
    eng::Weak<eng::ui::Text> desc;
    std::vector<RewardItem*> showList;
    std::vector<eng::Weak<RewardItem>> rewardItemList;
    std::map<int, RewardInfo> rewardInfoDic;
    std::shared_ptr<UIRewardPageVo> vo;
    const GameConfig::Game_RewardBoxCfg* boxCfg = nullptr;
    double enterTimer = 0;
    int clickNum = 0;
    bool shown_ = false;
    eng::RoutineHandle opening_;
};

}  // namespace Orvane
