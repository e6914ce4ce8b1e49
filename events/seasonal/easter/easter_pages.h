#pragma once

#include <memory>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/text.h"
#include "events/seasonal/easter/easter_page_vo.h"
#include "framework/core/reward_info.h"
#include "framework/ui/ui_base.h"

namespace Orvane {

class AButton;
class BubbleItemReward;
class CurrencyBar;
class UIFly;

// The event's main page: the map of the 20 levels (item n is child count - n of the item
// parent, so the template orders them from the top level down), the progress bar with its
// three eggs to claim, the egg counter, the countdown to the end and the way to the exchange
// and the gifts; in the result phase, the end tip that leads to the results.
class UIEasterChallengeView : public UIBase {
public:
    UIEasterChallengeView() = default;
    UIEasterChallengeView(const UIEasterChallengeView&) = default;

    static constexpr float kBarWidth = 687.0f;
    static constexpr float kSegment = 0.33333f;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    AButton* GetGuideButton() const;
    AButton* GetExchangeButton() const;
    AButton* GetGiftBtn() const;
    // The fill's share of the bar, 0 to 1.
    float ProgressShare() const;
    // Level n's item on the map, null when the map has none.
    eng::GameObject* LevelItem(int n) const;
    eng::GameObject* ProgressEgg(int id) const;
    void OnLevelItemClick(int levelId);
    void OnClickEgg(int id);
    void UpdateLevelState();
    bool IsFlying() const;

private:
    void updateProgress();
    void ScrollToChild(eng::GameObject* child);
    eng::Routine PlayFlyEggAnim(eng::Transform* start, int delayMs);
    eng::Routine CheckActivityFinish();
    static int LevelOf(const eng::GameObject& item);

    std::shared_ptr<UIVo> vo;
    eng::Weak<CurrencyBar> easterBar;
    eng::Weak<eng::ui::CountdownLabel> countDown;
    eng::Weak<eng::GameObject> bar, eggTrans, itemParent, content, viewport;
    eng::Weak<BubbleItemReward> bubble;
    eng::Weak<UIFly> fly;
    std::vector<std::vector<RewardInfo>> progressAwardList;
    std::vector<int> perProgressCfgTotal;
    bool isWillShowResult = false;
    bool isFinish = false;
    float share = 0.0f;
};

// One level: its rewards, a start button while it is the one to play, the advertisement's
// early unlock for tomorrow's level and the countdown to its calendar unlock.
class UIEasterLevelPage : public UIBase {
public:
    UIEasterLevelPage() = default;
    UIEasterLevelPage(const UIEasterLevelPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void OnDisable() override;

    eng::Transform* GetStartBtn() const;
    bool IsCanPlay() const { return isCanPlay; }
    int LevelId() const { return levelId; }
    void OnStartBtnClick();
    void OnAdBtnClick();
    void OnCloseBtnClick();
    void UpdateState();

private:
    eng::Routine Refresh();

    std::shared_ptr<UIEasterLevelPageVo> vo;
    int levelId = 1;
    bool isCanPlay = false;
    eng::Weak<eng::GameObject> clock, startBtn, adBtn, layout;
    eng::Weak<eng::ui::Text> title;
    eng::Weak<eng::ui::CountdownLabel> countDown;
    eng::RoutineHandle refresh;
};

// The Easter page classes, for the page manager and the templates.
void RegisterEasterPageComponents();

}  // namespace Orvane
