#pragma once

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/recycling_list.h"
#include "engine/ui/text.h"
#include "events/progress/weekly/weekly_task_config.h"
#include "framework/core/reward_info.h"
#include "framework/ui/a_behaviour.h"
#include "framework/widgets/a_button.h"

namespace Orvane {

// One row of the weekly list.
struct WeeklyTaskItemData {
    int Index = 0;
    int Id = 0;
    bool PlayAnim = false;
};

// The rows drawn since the list was filled: a row animates only on its first drawing.
struct WeeklyTaskContext : eng::ui::ListContext {
    std::set<int> drawn;
};

// A finished task asking its page to claim it: the points fly from startTran to the bar.
struct WeeklyTaskCollectInfo {
    int index = 0;
    eng::Weak<eng::Transform> startTran;
    std::function<void()> collectCB;
    std::function<void()> completeCb;
};

// One task of the week: icon, description, progress, its points, and the claimed and
// locked looks. A finished task claims itself once its progress has filled.
class WeeklyTaskItem : public eng::ui::ListCell<WeeklyTaskItemData, WeeklyTaskContext> {
public:
    WeeklyTaskItem() = default;
    WeeklyTaskItem(const WeeklyTaskItem& other);

    void UpdateContent(const WeeklyTaskItemData& row) override;
    void UpdateUI(bool playAnim);
    // 0 locked, 1 open, 2 claimed
    int State() const { return state; }
    int TaskId() const { return data.Id; }

    eng::Weak<eng::ui::Image> icon;
    eng::Weak<eng::ui::Text> descText;
    eng::Weak<eng::ui::Image> progressImg;
    eng::Weak<eng::ui::Text> progressText;
    eng::Weak<eng::GameObject> collectObj;
    eng::Weak<eng::GameObject> rewardObj;
    eng::Weak<eng::ui::Text> rewardText;
    eng::Weak<eng::GameObject> lockObj;
    eng::Weak<eng::ui::Text> lockText;

protected:
    void OnDisable() override;
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    void ShowProgress(float value, int maxNum, bool whole);
    void CheckCollect();

    WeeklyTaskItemData data;
    std::optional<WeeklyTaskConfig> cfg;
    int state = 0;
    eng::tween::Tween progressTween;
};

class WeeklyTaskScroller : public eng::ui::RecyclingList<WeeklyTaskItemData, WeeklyTaskContext> {
public:
    WeeklyTaskScroller() = default;
    WeeklyTaskScroller(const WeeklyTaskScroller&) = default;
};

// One stage box over the bar: shakes and glows while it can be claimed; a tap claims it,
// or, before it is full, shows what it holds.
class WeeklyTaskBoxItem : public ABehaviour {
public:
    WeeklyTaskBoxItem() = default;
    WeeklyTaskBoxItem(const WeeklyTaskBoxItem& other);

    void InitEvent() override;
    void Init();
    void OnBtnClick();
    // 0 not full, 1 claimable, 2 claimed
    int State() const { return state; }

    int id = 0;
    eng::Weak<eng::GameObject> openObj;
    eng::Weak<eng::GameObject> closeObj;
    eng::Weak<eng::GameObject> collectObj;
    eng::Weak<eng::ui::Text> progressText;
    eng::Weak<AButton> btn;
    eng::Weak<eng::Transform> bubblePoint;
    eng::Weak<eng::GameObject> glowObj;
    eng::Weak<eng::anim::Animation> anim;

protected:
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    int state = 0;
    std::vector<RewardInfo> rewards;
};

// The cells' and boxes' classes and template fields.
void RegisterWeeklyTaskCellComponents();

}  // namespace Orvane
