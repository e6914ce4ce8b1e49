/*
 * Draws the weekly task rows and the stage boxes, and passes claims on to the controller. The list
 * hands a row to UpdateContent, UpdateUI draws it and may run the progress bar up from zero, and
 * when the bar arrives CheckCollect publishes a finished task together with the callbacks that
 * claim it and redraw the cell. A stage box works out its state in Init, and a click then either
 * claims the stage or shows its rewards in a bubble. Progress and claims stay in the controller;
 * the cells keep only what they need for drawing and clicking.
 */
#include "events/progress/weekly/weekly_task_cells.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "events/progress/weekly/weekly_task_controller.h"
#include "events/progress/weekly/weekly_task_page.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/bubble_item_reward.h"
#include "shop/rewards/page_children.h"

namespace Orvane {
namespace {

WeeklyTaskController& Weekly() { return WeeklyTaskController::instance(); }

using reward_pages::SetActive;

// Length of the bar's run in seconds, the same for a small and a large count.
constexpr float kProgressSeconds = 0.5f;

}  // namespace

// ---- task cell ----

WeeklyTaskItem::WeeklyTaskItem(const WeeklyTaskItem& other)
    : ListCell(other),
      icon(other.icon),
      descText(other.descText),
      progressImg(other.progressImg),
      progressText(other.progressText),
      collectObj(other.collectObj),
      rewardObj(other.rewardObj),
      rewardText(other.rewardText),
      lockObj(other.lockObj),
      lockText(other.lockText) {}

// The row data, config and tween are not copied, so a cloned cell has to get its row through
// UpdateContent.
void WeeklyTaskItem::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void WeeklyTaskItem::UpdateContent(const WeeklyTaskItemData& row) {
    data = row;
    cfg = Weekly().GetWeeklyTaskConfig(row.Id);
    bool playAnim = row.PlayAnim;
    // The list reuses cells, so the rows already animated are remembered in the shared context and
    // not in the cell. Insert reports true only the first time: row 3 animates once and is drawn
    // at its end value when it scrolls back. A row that did not ask for the animation is not
    // entered and can still animate later.
    if (HasContext()) playAnim = playAnim && Context().drawn.insert(row.Index).second;
    UpdateUI(playAnim);
}

// A target of 0 gives an empty bar instead of a division by zero. During the run the number is
// rounded to no decimals, so 2.6 of 5 reads 3/5 while the bar stands at 0.52.
void WeeklyTaskItem::ShowProgress(float value, int maxNum, bool whole) {
    if (auto* img = progressImg.Get()) img->SetFillAmount(maxNum > 0 ? value / static_cast<float>(maxNum) : 0.0f);
    if (auto* t = progressText.Get()) {
        t->SetText(whole ? fmt::format("{0}/{1}", static_cast<int>(value), maxNum)
                         : eng::CsFormat("{0:F0}/{1}", value, maxNum));
    }
}

void WeeklyTaskItem::UpdateUI(bool playAnim) {
    // Without a config the cell keeps whatever it showed before.
    if (!cfg) return;
    if (auto* img = icon.Get()) img->SetSpriteName("Reward/" + cfg->Icon());
    const bool unlocked = Weekly().IsWeeklyTaskUnlock(*cfg);
    const WeeklyTaskInfo* task = Weekly().GetTaskInfo(cfg->id());
    if (auto* t = descText.Get()) t->SetText(Weekly().GetWeeklyTaskDesc(*cfg));
    // A reused cell may still be running the previous row's bar, which would overwrite the values
    // drawn below.
    progressTween.Kill();
    const int curNum = task ? task->curNum : 0;
    // A task with no record yet shows 0 against the target from its config.
    const int maxNum = task ? task->maxNum : cfg->TargetNum();
    const bool claimed = task != nullptr && task->isCollect;
    // Only the animated branch leads to CheckCollect, so a finished task drawn without animation
    // is not claimed from here. This also lets the redraw after a claim pass false without
    // starting another one.
    if (!playAnim || curNum <= 0 || claimed) {
        ShowProgress(static_cast<float>(curNum), maxNum, true);
    } else {
        eng::Weak<WeeklyTaskItem> self(this);
        // Sets the bar to zero at once, so the old value does not flash before the first tween
        // step.
        ShowProgress(0.0f, maxNum, false);
        progressTween = eng::tween::To<float>(
                            [] { return 0.0f; },
                            [self, maxNum](float v) {
                                if (auto* cell = self.Get()) cell->ShowProgress(v, maxNum, false);
                            },
                            static_cast<float>(curNum), kProgressSeconds, this)
                            .OnComplete([self] {
                                if (auto* cell = self.Get()) cell->CheckCollect();
                            });
    }
    if (auto* t = rewardText.Get()) t->SetText(std::to_string(cfg->RewardQuality()));
    // 0 is locked, 1 open and 2 claimed. Locked comes first, so a claimed task below its unlock
    // level still shows the lock.
    state = !unlocked ? 0 : (claimed ? 2 : 1);
    SetActive(collectObj, unlocked && claimed);
    SetActive(rewardObj, state == 1);
    SetActive(lockObj, state == 0);
    if (auto* t = lockText.Get()) t->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(5021), cfg->UnlockLevel()));
}

// Looks the task up again because the bar took half a second and the record may have changed
// meanwhile. Tasks that are unfinished or already claimed stop here.
void WeeklyTaskItem::CheckCollect() {
    const WeeklyTaskInfo* task = cfg ? Weekly().GetTaskInfo(cfg->id()) : nullptr;
    if (task == nullptr || task->curNum < task->maxNum || task->isCollect) return;
    WeeklyTaskCollectInfo info;
    info.index = data.Index;
    if (auto* badge = rewardObj.Get()) info.startTran = badge->GetTransform();
    // The id is copied out so that the claim depends on neither the cell nor the record still
    // being there. Nothing is claimed in this method; that happens when whoever receives the event
    // calls collectCB.
    const int id = task->id;
    info.collectCB = [id] { Weekly().CollectTask(id); };
    eng::Weak<WeeklyTaskItem> self(this);
    info.completeCb = [self] {
        if (auto* cell = self.Get()) cell->UpdateUI(false);
    };
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_WeeklyTask_TaskCollect, info);
}

// A cell scrolled away mid-fill shows its end value when it comes back.
void WeeklyTaskItem::OnDisable() { progressTween.Kill(); }

// ---- stage box ----

WeeklyTaskBoxItem::WeeklyTaskBoxItem(const WeeklyTaskBoxItem& other)
    : ABehaviour(other),
      id(other.id),
      openObj(other.openObj),
      closeObj(other.closeObj),
      collectObj(other.collectObj),
      progressText(other.progressText),
      btn(other.btn),
      bubblePoint(other.bubblePoint),
      glowObj(other.glowObj),
      anim(other.anim) {}

// Rewards and state are not copied, so a cloned box needs Init before its clicks mean anything.
void WeeklyTaskBoxItem::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void WeeklyTaskBoxItem::InitEvent() {
    ABehaviour::InitEvent();
    if (auto* b = btn.Get()) b->SetClickCallback([this] { OnBtnClick(); });
}

// Claimed wins over full, giving state 2, then 1 for ready and 0 for not reached. The state
// changes only here, so Init must run again after progress or a claim, or the box keeps its old
// look and click behaviour.
void WeeklyTaskBoxItem::Init() {
    const bool full = Weekly().IsBoxStageFill(id);
    const bool claimed = Weekly().IsBoxStageCollect(id);
    rewards = Weekly().GetBoxStageRewardInfos(id);
    state = claimed ? 2 : (full ? 1 : 0);
    SetActive(openObj, claimed);
    SetActive(collectObj, state == 2);
    SetActive(closeObj, state != 2);
    if (auto* t = progressText.Get()) {
        t->SetText(std::to_string(Weekly().GetBoxStageProgress(id)));
        t->GetGameObject()->SetActive(state != 2);
    }
    // Glow and shaking mark the one state in which a click claims something.
    SetActive(glowObj, state == 1);
    if (auto* a = anim.Get()) a->Play(state == 1 ? "Box_Shake" : "Box_Idle");
}

// A ready box claims and leaves the redraw to others. A box not yet reached previews its rewards,
// and a claimed one ignores the click.
void WeeklyTaskBoxItem::OnBtnClick() {
    if (state == 1) {
        Weekly().CollectBoxStage(id);
        return;
    }
    if (state != 0 || rewards.empty()) return;
    auto* page = GetGameObject()->GetComponentInParent<UIWeeklyTaskPage>(true);
    BubbleItemReward* bubble = page ? page->Bubble() : nullptr;
    eng::Transform* at = bubblePoint.Get();
    // The bubble belongs to the page and is shared by its boxes, so the position is passed each
    // time; without a bubble point the box's own position serves.
    if (bubble != nullptr) bubble->Play(rewards, (at ? at : GetTransform())->Position());
}

// Each field list matches what that class's copy constructor copies, so a new template field goes
// in both places. The scroller's fields belong to its list base, a class template, and are
// registered for this pairing of row and context types.
void RegisterWeeklyTaskCellComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<WeeklyTaskItem>("WeeklyTaskItem");
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, icon);
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, descText);
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, progressImg);
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, progressText);
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, collectObj);
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, rewardObj);
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, rewardText);
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, lockObj);
    ENG_TEMPLATE_FIELD(WeeklyTaskItem, lockText);
    ComponentRegistry::Register<WeeklyTaskScroller>("WeeklyTaskScroller");
    eng::ui::RecyclingList<WeeklyTaskItemData, WeeklyTaskContext>::RegisterFields();
    ComponentRegistry::Register<WeeklyTaskBoxItem>("WeeklyTaskBoxItem");
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, id);
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, openObj);
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, closeObj);
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, collectObj);
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, progressText);
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, btn);
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, bubblePoint);
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, glowObj);
    ENG_TEMPLATE_FIELD(WeeklyTaskBoxItem, anim);
}

}  // namespace Orvane
