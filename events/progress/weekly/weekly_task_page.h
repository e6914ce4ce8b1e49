#pragma once

#include <any>
#include <deque>
#include <memory>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "events/progress/weekly/weekly_task_cells.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/bubble_item_reward.h"
#include "framework/widgets/ui_fly.h"

namespace Orvane {

// The week's tasks, the countdown to the week's end and the 100-point bar with its three
// stage boxes. Finished tasks claim themselves as they come into view, one at a time:
// the list scrolls to the task, its points fly into the bar and the bar fills.
class UIWeeklyTaskPage : public UIBase {
public:
    UIWeeklyTaskPage() = default;
    UIWeeklyTaskPage(const UIWeeklyTaskPage& other) : UIBase(other) {}

    static constexpr char kFirstOpenKey[] = "weekly_task_first_open";

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void UpdateBoxProgress(bool isAnim);
    BubbleItemReward* Bubble() const { return bubble.Get(); }
    WeeklyTaskScroller* List() const { return scroller.Get(); }
    const std::vector<WeeklyTaskBoxItem*>& Boxes() const { return boxItems; }
    bool IsTaskCollectPlay() const { return isTaskCollectPlay; }
    int LastBoxProgress() const { return lastBoxProgress; }

private:
    void OnTaskCollect(const std::any& payload);
    void OnUpdateBoxProgress();
    void RefreshBoxes();
    void ShowBar(float value);
    void PlayCollect();
    eng::Routine CollectRoutine(WeeklyTaskCollectInfo info);
    void EndCollect();

    std::vector<WeeklyTaskBoxItem*> boxItems;
    eng::Weak<eng::ui::Image> barImg;
    eng::Weak<eng::ui::Text> barText;
    eng::Weak<eng::ui::RectTransform> barTarget;
    eng::Weak<eng::ui::CountdownLabel> countdown;
    eng::Weak<WeeklyTaskScroller> scroller;
    eng::Weak<eng::GameObject> noTips;
    eng::Weak<UIFly> uiFly;
    eng::Weak<BubbleItemReward> bubble;
    eng::tween::Tween barTween;
    int lastBoxProgress = 0;
    std::deque<WeeklyTaskCollectInfo> taskCollectInfoQueue;
    bool isTaskCollectPlay = false;
    eng::RoutineHandle collecting;
    std::shared_ptr<UIVo> vo;
};

// The weekly pages, cells and boxes, for the page manager and templates.
void RegisterWeeklyTaskComponents();

}  // namespace Orvane
