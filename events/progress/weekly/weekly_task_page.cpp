/*
 * Shows the week's tasks and the bar, and plays the claims of finished tasks one by one. InitEvent
 * looks up the page's parts and hooks it to the bus; InitView fills them from the controller. A
 * collect event queues a claim, PlayCollect starts the next one if none is playing, and
 * CollectRoutine scrolls, flies the points to the bar and hands over to the next.
 * isTaskCollectPlay guards that chain and pairs the blocking and freeing of input, so Close has to
 * end whatever part is still running.
 */
#include "events/progress/weekly/weekly_task_page.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/sdk/game_track_event.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/storage/store.h"
#include "engine/tween/ease.h"
#include "events/progress/weekly/weekly_task_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/open_page.h"
#include "framework/widgets/ui_anim_page.h"
#include "shop/rewards/page_children.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

WeeklyTaskController& Weekly() { return WeeklyTaskController::instance(); }

using reward_pages::ChildComponent;
using reward_pages::SetActive;

constexpr float kBarSeconds = 0.25f;
constexpr float kScrollSeconds = 0.1f;
// Longer than the 0.1 second scroll, so the list has had time to arrive before the flight's start
// position is read.
constexpr float kBeforeFlight = 0.2f;

}  // namespace

void UIWeeklyTaskPage::InitEvent() {
    UIBase::InitEvent();
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventID_WeeklyTask_TaskCollect, *this, PayloadHandler(this, &UIWeeklyTaskPage::OnTaskCollect));
    bus.Register(Ev::EventID_WeeklyTask_UpdateBoxProgress, *this,
                 PlainHandler(this, &UIWeeklyTaskPage::OnUpdateBoxProgress));
    eng::GameObject* root = GetGameObject();
    boxItems = root->GetComponentsInChildren<WeeklyTaskBoxItem>(true);
    barImg = ChildComponent<eng::ui::Image>(root, "Panel/Top/Progress/Forward");
    barText = ChildComponent<eng::ui::Text>(root, "Panel/Top/Progress/Num");
    if (eng::GameObject* target = root->FindChild("Panel/Top/Progress/Target")) {
        barTarget = eng::ui::AsRect(target->GetTransform());
    }
    countdown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/Time/Time");
    scroller = ChildComponent<WeeklyTaskScroller>(root, "Panel/Scroll View");
    noTips = root->FindChild("Panel/NoTips");
    uiFly = ChildComponent<UIFly>(root, "Panel/UIFly");
    bubble = ChildComponent<BubbleItemReward>(root, "Panel/BubbleItemReward3");
    if (auto* b = bubble.Get()) b->GetGameObject()->SetActive(false);
    if (auto* f = uiFly.Get()) f->GetGameObject()->SetActive(false);
    if (auto* b = ChildComponent<AButton>(root, "Panel/TipsBtn")) b->SetClickCallback([] { OpenPageByName("UIWeeklyTaskTipsPage"); });
    if (auto* b = ChildComponent<AButton>(root, "Panel/CloseBtn")) b->SetClickCallback([this] { Close(); });
}

void UIWeeklyTaskPage::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast gives null for other data instead of throwing, so a page opened
    // without a UIVo simply has no closing callback.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    auto& store = eng::storage::Default();
    // The stored mark ties the tracking event to the first opening. If writing it fails, the error
    // is logged and the event is sent all the same.
    if (store.GetString(kFirstOpenKey).empty()) {
        const auto status = store.SetString(kFirstOpenKey, "1");
        if (!status) eng::log::Error(std::string("writing ") + kFirstOpenKey + " failed: " + status.error);
        GameTrackEvent::TrackEvent("WeeklyTask");
    }
    Weekly().ClearRedPoint();
    RefreshBoxes();
    // No animation at opening: this draws the real value and sets lastBoxProgress, from which the
    // next claim's animation starts.
    UpdateBoxProgress(false);
    if (auto* c = countdown.Get()) c->StartWithEndTime(Weekly().GetWeeklyZeroStampEnd(), [this] { Close(); });
    const auto& tasks = Weekly().GetWeeklyTaskInfos();
    WeeklyTaskScroller* list = scroller.Get();
    const bool notice = tasks.empty() || Weekly().IsFillBoxProgress();
    SetActive(noTips, notice);
    if (list != nullptr) list->GetGameObject()->SetActive(!notice);
    if (notice || list == nullptr) return;
    std::vector<WeeklyTaskItemData> rows;
    for (std::size_t i = 0; i < tasks.size(); ++i) rows.push_back({static_cast<int>(i), tasks[i].id, true});
    // Cleared before the rows go in, so that cells drawn by the update do not find the last
    // opening's entries.
    list->Context().drawn.clear();
    list->UpdateData(std::move(rows));
    list->SetPosition(0.0f);
}

void UIWeeklyTaskPage::RefreshBoxes() {
    for (WeeklyTaskBoxItem* box : boxItems) box->Init();
}

void UIWeeklyTaskPage::OnUpdateBoxProgress() { RefreshBoxes(); }

// Fill, number and flight target come from one value and so move together: at 40 of 100 the fill
// is 0.4, the text 40/100, and the target sits at 0.4 of the bar's width.
void UIWeeklyTaskPage::ShowBar(float value) {
    const float max = static_cast<float>(Weekly().GetMaxBoxProgress());
    auto* img = barImg.Get();
    if (img != nullptr) img->SetFillAmount(value / max);
    if (auto* t = barText.Get()) t->SetText(fmt::format("{0}/{1}", static_cast<int>(value), Weekly().GetMaxBoxProgress()));
    auto* bar = img != nullptr ? eng::ui::AsRect(img->GetGameObject()->GetTransform()) : nullptr;
    if (auto* target = barTarget.Get(); target != nullptr && bar != nullptr) {
        target->SetAnchoredPosition({value / max * bar->GetRect().width, 0.0f});
    }
}

void UIWeeklyTaskPage::UpdateBoxProgress(bool isAnim) {
    const int v = Weekly().GetBoxProgress();
    barTween.Kill();
    if (!isAnim) {
        lastBoxProgress = v;
        ShowBar(static_cast<float>(v));
        return;
    }
    const int from = lastBoxProgress;
    // Stored when the animation starts, not when it ends: a claim that interrupts the move from 40
    // to 80 starts its own at 80, wherever the drawn bar had got to.
    lastBoxProgress = v;
    eng::Weak<UIWeeklyTaskPage> self(this);
    barTween = eng::tween::To<int>([from] { return from; },
                                   [self](int step) {
                                       if (auto* page = self.Get()) page->ShowBar(static_cast<float>(step));
                                   },
                                   v, kBarSeconds, this)
                   .OnComplete([self] {
                       if (auto* page = self.Get()) page->RefreshBoxes();
                   });
}

void UIWeeklyTaskPage::OnTaskCollect(const std::any& payload) {
    const auto* info = std::any_cast<WeeklyTaskCollectInfo>(&payload);
    if (info == nullptr) return;
    taskCollectInfoQueue.push_back(*info);
    PlayCollect();
}

void UIWeeklyTaskPage::PlayCollect() {
    if (taskCollectInfoQueue.empty() || isTaskCollectPlay) return;
    // Set before the block is published, so a collect event arriving meanwhile joins the queue
    // instead of starting a second claim.
    isTaskCollectPlay = true;
    PubSubManager::instance().Publish(Ev::EventId_ScreenBlock);
    WeeklyTaskCollectInfo info = std::move(taskCollectInfoQueue.front());
    taskCollectInfoQueue.pop_front();
    collecting = eng::StartRoutine(*this, CollectRoutine(std::move(info)));
}

// The info is taken by value and so lives in the coroutine's frame; its queue entry is gone before
// the waits end.
eng::Routine UIWeeklyTaskPage::CollectRoutine(WeeklyTaskCollectInfo info) {
    if (auto* list = scroller.Get()) {
        list->ScrollTo(info.index, kScrollSeconds, eng::tween::Ease::Linear, eng::ui::ListAlignment::Middle);
    }
    if (info.collectCB) info.collectCB();
    co_await eng::WaitForSeconds(kBeforeFlight);
    eng::Weak<UIWeeklyTaskPage> self(this);
    // Holds the page weakly: if the flight ends after the page is gone, the page work is skipped
    // but the claim's completion callback still runs.
    auto arrived = [self, done = info.completeCb] {
        if (auto* page = self.Get()) {
            page->RefreshBoxes();
            page->UpdateBoxProgress(true);
        }
        if (done) done();
    };
    UIFly* fly = uiFly.Get();
    eng::Transform* from = info.startTran.Get();
    eng::Transform* to = barTarget.Get();
    // A missing piece, such as a start cell destroyed during the wait, skips the flight and
    // finishes the claim at once, so the chain does not stall.
    if (fly != nullptr && from != nullptr && to != nullptr) {
        fly->onOneStepComplete = arrived;
        fly->Play(from->Position(), to->Position(), nullptr);
        // the routine stops with the page, so the page outlives the wait
        co_await eng::WaitWhile([this] {
            const UIFly* flying = uiFly.Get();
            return flying != nullptr && flying->IsPlaying();
        });
    } else {
        arrived();
    }
    // The flag has to fall first, or PlayCollect would return at once and the queue would stand
    // still.
    EndCollect();
    PlayCollect();
}

void UIWeeklyTaskPage::EndCollect() {
    // With no claim playing nothing is published, so closing an idle page sends no unblock without
    // a block before it.
    if (!isTaskCollectPlay) return;
    isTaskCollectPlay = false;
    PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
}

void UIWeeklyTaskPage::Close() {
    // a page closed mid-claim (its week ran out) frees the input it blocked
    if (collecting) collecting.Stop();
    if (auto* f = uiFly.Get(); f != nullptr && f->IsPlaying()) f->StopPlay();
    taskCollectInfoQueue.clear();
    EndCollect();
    if (auto* c = countdown.Get()) c->Stop();
    UIBase::Close();
    // Emptied before the call, so a Close made from within OnClosed finds no callback; the local
    // pointer keeps the object alive meanwhile.
    const std::shared_ptr<UIVo> closed = std::exchange(vo, nullptr);
    if (closed && closed->OnClosed) closed->OnClosed();
}

void RegisterWeeklyTaskComponents() {
    RegisterWeeklyTaskCellComponents();
    eng::ComponentRegistry::Register<UIWeeklyTaskPage>("UIWeeklyTaskPage");
    // the rules page is the animated tips page with its template's content
    eng::ComponentRegistry::Register<UIAnimPage_1>("UIWeeklyTaskTipsPage");
}

}  // namespace Orvane
