/*
 * Drives the event buttons on the home screen: they read the state of their event from a port,
 * paint it, and open the matching page on click. OnEnable subscribes a button to the bus events
 * that change its look and OnDisable takes the subscription back, so a hidden button is not
 * called. UpdateUI does the painting and usually starts a countdown whose end refreshes the button
 * again. Widgets are held through weak pointers and checked at use, so a button missing an
 * optional part still works. PlayProgressAnim routines play a gain and finish when its label has
 * gone.
 */
#include "lobby/home/event_buttons.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "data/config/config_data.h"
#include "data/config/pass_cfg_reader.h"
#include "data/sdk/game_track_event.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/time/timer_util.h"
#include "framework/ui/open_page.h"
#include "lobby/home/lobby_page_vo.h"
#include "lobby/home/lobby_ports.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;
constexpr int kEnglish = 2;

// The port is looked up at each use and no button keeps it as a member.
template <typename Port>
Port& P() {
    return LobbyPorts::Get<Port>();
}

void SetActive(eng::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
void SetActive(const eng::Weak<eng::GameObject>& go, bool on) { SetActive(go.Get(), on); }
// For weak pointers to components: it switches the object that carries the component, and does
// nothing if the component is gone.
template <typename T>
void SetActiveOf(const eng::Weak<T>& c, bool on) {
    if (auto* p = c.Get()) p->GetGameObject()->SetActive(on);
}

// The "+N" or gain label: up to 1 in 0.5 s and, 0.5 s later, back to 0 in 0.3 s.
void PopLabel(eng::Transform* label) {
    if (label == nullptr) return;
    // A second gain may arrive while the first still plays. Its pending shrink would pull the new
    // label down early, so old tweens go first.
    eng::tween::Kill(label);
    eng::tween::Scale(label, 1.0f, 0.5f);
    // The delay counts from now, so the shrink begins as the growth ends and the whole pop takes
    // 0.5 + 0.3 = 0.8 s. The PlayProgressAnim routines wait for exactly that long; change them
    // together.
    eng::tween::Scale(label, 0.0f, 0.3f).SetDelay(0.5f);
}

void TweenFill(const eng::Weak<eng::ui::Image>& image, float to) {
    if (auto* img = image.Get()) eng::ui::tweens::FillAmount(img, to, 0.5f);
}

// Used as the end of a countdown by buttons that refresh half a second after it runs out rather
// than at once. The button may be destroyed in that time, hence the weak pointer.
void RefreshLater(HomeBtn* button) {
    eng::Weak<HomeBtn> self(button);
    eng::tween::DelayedCall(0.5f, [self] {
        if (self) self->Refresh();
    }, false, button);
}

}  // namespace

// ---- turntable ----

void HomeTurntableBtn::UpdateUI() {
    auto& t = P<TurntableQueries>();
    const int c = t.GetCurrentProgress();
    const int m = t.GetMaxProgress();
    const bool free = t.IsFree();
    // Progress beyond the maximum is cut: 7 of 5 shows "5/5" and a full bar, while 2 of 5 gives
    // 0.4. A free turn shows as full whatever the count. A maximum of 0 without a free turn gives
    // an empty bar instead of a division by zero.
    const int shown = free ? m : std::min(c, m);
    const float fill = free ? 1.0f : m > 0 ? static_cast<float>(shown) / static_cast<float>(m) : 0.0f;
    if (auto* img = progressImg.Get()) img->SetFillAmount(fill);
    if (auto* text = progressText.Get()) text->SetText(eng::CsFormat("{0}/{1}", shown, m));
    UpdateTip();
}

void HomeTurntableBtn::UpdateTip() {
    // The remaining count is held at 0 or above, so progress past the goal does not put a negative
    // number in the text.
    if (auto* text = tipText.Get())
        text->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(38), std::max(0, P<TurntableQueries>().GetRemainProgress())));
    // The English text gets a wider bubble, 300 instead of 225; the height is 90 for all
    // languages.
    if (auto* bubble = tipBubbleRect.Get())
        bubble->SetSizeDelta({LanguageManager::LanguageId() == kEnglish ? 300.0f : 225.0f, 90.0f});
}

// Shows the tip bubble for a while when the page is entered, provided progress is still missing.
// It starts from scale 0, so a tip left half open by an earlier run does not flash; with nothing
// remaining it stays hidden.
void HomeTurntableBtn::OnPageFirstEnter() {
    auto* tip = tipTran.Get();
    if (tip == nullptr) return;
    tip->SetLocalScale({0.0f, 0.0f, 0.0f});
    if (P<TurntableQueries>().GetRemainProgress() <= 0) {
        seq.Pause();
        return;
    }
    // The sequence is built once and replayed later. This works because auto-kill is off below;
    // otherwise a finished sequence would be gone and be built anew on each entry.
    if (seq.IsActive()) {
        seq.Restart();
        return;
    }
    seq = eng::tween::CreateSequence();
    // Timeline: 1 s of waiting, 0.3 s growing, 3 s held, 0.3 s shrinking, 4.6 s in all.
    seq.AppendInterval(1.0f)
        .Append(eng::tween::Scale(tip, 1.0f, 0.3f).SetEase(eng::tween::Ease::OutBack))
        .AppendInterval(3.0f)
        .Append(eng::tween::Scale(tip, 0.0f, 0.3f).SetEase(eng::tween::Ease::InBack));
    seq.SetAutoKill(false).SetTarget(this);
}

void HomeTurntableBtn::OnEnable() {
    HomeBtn::OnEnable();
    PubSubManager::instance().Register(Ev::EventID_Turntable_RollRewardEnd, *this,
                                       PayloadHandler([this](const std::any&) { UpdateUI(); }, this, 1));
}

// Hides the tip and pauses its sequence, so a button disabled in the middle of the tip does not
// come back with it half open. The sequence is kept for the next OnPageFirstEnter.
void HomeTurntableBtn::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    if (auto* tip = tipTran.Get()) tip->SetLocalScale({0.0f, 0.0f, 0.0f});
    seq.Pause();
    HomeBtn::OnDisable();
}

void HomeTurntableBtn::OnDestroy() {
    if (auto* tip = tipTran.Get()) eng::tween::Kill(tip);
    // With auto-kill off the sequence does not end itself, so the button has to kill it before it
    // goes.
    seq.Kill();
    HomeBtn::OnDestroy();
}

void HomeTurntableBtn::OnBtnClick() { OpenPageByName("UIGameWinTurnTablePage"); }

// ---- race ----

void HomeRaceBtn::UpdateUI() {
    auto& r = P<RaceQueries>();
    // When the race's time runs out the button refreshes itself, with no bus event needed.
    StartCountdown(countDownText, r.GetLastTimeStamp(), [this] { Refresh(); });
    const bool joined = r.IsJoin();
    SetActiveOf(rankTran, joined);
    if (joined) {
        const int rank = r.GetOwnRank();
        // Ranks start at 1 and the list at 0: rank 2 shows entry 1. A rank past the end of the
        // list, such as 5 with three entries, hides them all.
        for (std::size_t i = 0; i < rankObjs.size(); ++i) SetActive(rankObjs[i], rank == static_cast<int>(i) + 1);
    }
    // Same shift as for ranks: topic 2 shows entry 1.
    for (std::size_t i = 0; i < topicUI.size(); ++i) SetActive(topicUI[i], r.TopicId() == static_cast<int>(i) + 1);
}

void HomeRaceBtn::OnEnable() {
    HomeBtn::OnEnable();
    auto& bus = PubSubManager::instance();
    // A completed race hides the button, while joining or a new rank just repaints it.
    bus.Register(Ev::EventID_Race_Complete, *this, PayloadHandler([this](const std::any&) { OnHide(); }, this, 1));
    bus.Register(Ev::EventID_Race_Join, *this, PayloadHandler([this](const std::any&) { UpdateUI(); }, this, 2));
    bus.Register(Ev::EventID_Race_UpdateRank, *this, PayloadHandler([this](const std::any&) { UpdateUI(); }, this, 3));
}

void HomeRaceBtn::OnDisable() {
    // Unregistering by instance id alone drops the three subscriptions together.
    PubSubManager::instance().unRegister(GetInstanceId());
    HomeBtn::OnDisable();
}

void HomeRaceBtn::OnBtnClick() {
    auto& r = P<RaceQueries>();
    // Topic 2 has its own pair of pages. Whether the player has joined then chooses between race
    // page and join page, which also take different argument types and send different events.
    const bool boat = r.TopicId() == 2;
    if (r.IsJoin()) {
        GameTrackEvent::TrackEvent("Event_Enter01", {{"path", 1}, {"theme_id", r.TopicId()}});
        OpenPageByName(boat ? "UIBoatRacePage" : "UIRacePage", std::make_shared<UIRacePageVo>());
    } else {
        GameTrackEvent::TrackEvent("Event_Enter01_join", {{"path", 1}, {"theme_id", r.TopicId()}});
        OpenPageByName(boat ? "UIBoatRaceJoinPage" : "UIRaceJoinPage", std::make_shared<UIVo>());
    }
}

// ---- season pass ----

float HomePassBtn::TargetFill() {
    const auto& pass = P<PassQueries>();
    const auto progress = pass.GetCurrentProgress();
    if (!progress) return 0.0f;
    const GameConfig::Game_PassCfg* row =
        GameConfig::ConfigData::game_pass ? GameConfig::ConfigData::game_pass->GetCfgByThemIdAndLevel(progress->ThemId, progress->Level)
                              : nullptr;
    // A missing row or a rate of 0 or less would make the division below meaningless, so it is
    // logged and the bar stays empty.
    if (row == nullptr || row->Rate <= 0) {
        QuenraLogger::LogWarning("UILobbyPage", "no pass rate for theme " + std::to_string(progress->ThemId) +
                                                    " level " + std::to_string(progress->Level));
        return 0.0f;
    }
    // Staged progress counts towards the bar as well: 30 reached plus 20 staged at a rate of 100
    // gives 0.5. A sum above the rate is held at a full bar and does not run on into the next
    // level.
    const float fill = static_cast<float>(progress->RateProgress + pass.StagingProgress()) / static_cast<float>(row->Rate);
    return std::clamp(fill, 0.0f, 1.0f);
}

void HomePassBtn::Init() {
    HomeBtn::Init();
    // The label starts at scale 0, so it stays unseen until PopLabel grows it.
    if (auto* label = A_Text.Get()) label->SetLocalScale({0.0f, 0.0f, 0.0f});
    RefreshProgress();
}

void HomePassBtn::RefreshProgress() { TweenFill(progressImg, TargetFill()); }

// Without a pass the whole button goes off; an active pass shows its remaining time and a booked
// one a fixed text. The time is written once per call, as no countdown runs here.
void HomePassBtn::RefreshUI() {
    auto& pass = P<PassQueries>();
    switch (pass.GetCurrentPassState()) {
        case PassState::None: GetGameObject()->SetActive(false); break;
        case PassState::Activated:
            if (auto* t = time_text.Get())
                t->SetText(Quenra::UI::Util::TimerUtil::FormatRemainingPassTime(
                    std::chrono::seconds(pass.GetRemainingPassTime()), 2));
            break;
        case PassState::InBooking:
            if (auto* t = time_text.Get()) t->SetText(LanguageManager::GetLanguageTxt(67));
            break;
    }
}

void HomePassBtn::UpdateUI() {
    SetActive(openTran, P<PassQueries>().IsHaveReward());
    ShowOnlyChildren(themeTrans.Get(), P<PassQueries>().PassTheme());
    // Comes last because it may switch the whole button off.
    RefreshUI();
}

// The number gained is not written to the label; the pop and the moving bar alone show the gain.
// The bar takes 0.5 s, so it is done before the 0.8 s wait ends.
eng::Routine HomePassBtn::PlayProgressAnim(int /*num*/) {
    PopLabel(A_Text.Get());
    RefreshProgress();
    co_await eng::WaitForSeconds(0.8f);
}

void HomePassBtn::OnEnable() {
    HomeBtn::OnEnable();
    ShowOnlyChildren(themeTrans.Get(), P<PassQueries>().PassTheme());
    // Once all rewards are taken the open mark has to go, and UpdateUI asks for the reward state
    // again.
    PubSubManager::instance().Register(Ev::EventID_Pass_GetAllReward, *this,
                                       PayloadHandler([this](const std::any&) { UpdateUI(); }, this, 1));
}

void HomePassBtn::OnDisable() {
    PubSubManager::instance().unRegister(Ev::EventID_Pass_GetAllReward, GetInstanceId());
    HomeBtn::OnDisable();
}

void HomePassBtn::OnBtnClick() { P<PassQueries>().OpenPassPage(); }

// ---- collection events ----

void HomeCollectionBtnBase::Init() {
    HomeBtn::Init();
    if (auto* label = collectText.Get()) label->GetTransform()->SetLocalScale({0.0f, 0.0f, 0.0f});
}

// Paints from one snapshot that the derived button supplies through Read, so the personal and race
// buttons share this logic. A config id of 0 means there is nothing to show, and the button hides.
void HomeCollectionBtnBase::UpdateUI() {
    const View v = Read();
    if (v.cfgId == 0) {
        OnHide();
        return;
    }
    ShowOnly(themeTrans, v.cfgId);
    // A finished event shows the tip whether or not a reward waits. Before that, tip and countdown
    // exclude each other: with a reward the tip shows and the countdown is hidden, without one it
    // is the other way round.
    if (v.finishResult) {
        SetActiveOf(countDownText, false);
        SetActiveOf(tipsTran, true);
    } else {
        SetActiveOf(tipsTran, v.reward);
        SetActiveOf(countDownText, !v.reward);
    }
    if (!tipsBgs.empty()) SetActive(tipsBgs[0], v.reward);
    if (tipsBgs.size() > 1) SetActive(tipsBgs[1], !v.reward);
    if (auto* t = tipsText.Get()) t->SetText(LanguageManager::GetLanguageTxt(v.reward ? 64 : 67));
    // Started only while the event is open; its end refreshes the button, which then reads the new
    // state.
    if (v.open) StartCountdown(countDownText, v.endTime, [this] { Refresh(); });
}

// A gain of 3 pops up as "+3". Without a label the routine still waits 0.8 s, so whoever awaits it
// keeps the same pace.
eng::Routine HomeCollectionBtnBase::PlayProgressAnim(int num) {
    if (auto* label = collectText.Get()) {
        label->SetText(eng::CsFormat("+{0}", num));
        PopLabel(label->GetTransform());
    }
    co_await eng::WaitForSeconds(0.8f);
}

HomeCollectionBtnBase::View HomeCollectionPersonalBtn::Read() const {
    const auto& e = P<CollectionPersonalQueries>();
    // The values fill View by position. Three of them are neighbouring bools, so a changed order
    // would still compile and mix up open, finished and reward.
    return {e.CurCfgId(), e.IsOpen(), e.IsShowFinishResult(), e.HasReward(), e.EndTimeStamp()};
}

void HomeCollectionPersonalBtn::OnEnable() {
    HomeBtn::OnEnable();
    PubSubManager::instance().Register(Ev::EventID_CollectionPersonal_CollectReward, *this,
                                       PayloadHandler([this](const std::any&) { Refresh(); }, this, 1));
}

void HomeCollectionPersonalBtn::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    HomeBtn::OnDisable();
}

void HomeCollectionPersonalBtn::OnBtnClick() { P<CollectionPersonalQueries>().OpenPageUI(); }

HomeCollectionBtnBase::View HomeCollectionRaceBtn::Read() const {
    const auto& e = P<CollectionRaceQueries>();
    // Same order as in the personal button; the reward flag comes from CanCollectReward here.
    return {e.CurCfgId(), e.IsOpen(), e.IsShowFinishResult(), e.CanCollectReward(), e.EndTimeStamp()};
}

void HomeCollectionRaceBtn::OnEnable() {
    HomeBtn::OnEnable();
    PubSubManager::instance().Register(Ev::EventID_CollectionRace_CollectReward, *this,
                                       PayloadHandler([this](const std::any&) { Refresh(); }, this, 1));
}

void HomeCollectionRaceBtn::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    HomeBtn::OnDisable();
}

void HomeCollectionRaceBtn::OnBtnClick() { P<CollectionRaceQueries>().OpenPageUI(1); }

void HomeCollectionPersonalGiftBtn::UpdateUI() {
    auto& e = P<CollectionPersonalQueries>();
    const std::string icon = e.GetCollectionImgPath(false);
    // With an empty icon path the picture already set stays, instead of a sprite name that ends at
    // the folder.
    if (auto* img = iconImg.Get(); img && !icon.empty()) img->SetSpriteName("Collection/" + icon);
    StartCountdown(countDownText, e.EndTimeStamp(), [this] { Refresh(); });
}

void HomeCollectionPersonalGiftBtn::OnEnable() {
    HomeBtn::OnEnable();
    PubSubManager::instance().Register(Ev::EventID_CollectionPersonal_CollectReward, *this,
                                       PayloadHandler([this](const std::any&) { Refresh(); }, this, 1));
}

void HomeCollectionPersonalGiftBtn::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    HomeBtn::OnDisable();
}

void HomeCollectionPersonalGiftBtn::OnBtnClick() { P<CollectionPersonalQueries>().OpenGiftPageUI(1); }

// Takes the same steps as the personal gift button, with icon and end time from the race port.
void HomeCollectionRaceGiftBtn::UpdateUI() {
    auto& e = P<CollectionRaceQueries>();
    const std::string icon = e.GetCollectionImgPath(false);
    if (auto* img = iconImg.Get(); img && !icon.empty()) img->SetSpriteName("Collection/" + icon);
    StartCountdown(countDownText, e.EndTimeStamp(), [this] { Refresh(); });
}

void HomeCollectionRaceGiftBtn::OnBtnClick() { P<CollectionRaceQueries>().OpenGiftPageUI(1); }

// ---- sweet kitchen, festival, streak challenge, Easter ----

bool HomeSweetKitchenBtn::IsValid() { return P<SweetKitchenQueries>().IsShowSweetKitchenEnter(); }

// Repaints theme and award mark, then runs the countdown to the end of the entry period; its end
// refreshes half a second later through RefreshLater.
void HomeSweetKitchenBtn::UpdateUI() {
    auto& k = P<SweetKitchenQueries>();
    ShowOnlyChildren(themeTrans.Get(), k.GetTheme());
    SetActive(openTran, k.IsCanGetAward());
    StartCountdown(countDownText, k.GetEnterEndTime(), [this] { RefreshLater(this); });
}

void HomeSweetKitchenBtn::OnBtnClick() { P<SweetKitchenQueries>().OpenSweetKitchenPage(1); }

void HomeChristmasBtn::Init() {
    QuenraLogger::Log("初始化 HomeChristmasBtn");
    HomeBtn::Init();
    auto* holder = festival.Get();
    // A holder that already has children keeps its decoration, so a later Init does not stack a
    // second one on it.
    if (holder == nullptr || holder->ChildCount() > 0) return;
    // Type 2 selects the Valentine decoration; any other value falls back to the Christmas one.
    const bool valentine = P<FestivalQueries>().festivalType() == 2;
    QuenraLogger::Log(std::string("加载节点 HomeChristmasBtn： ") + (valentine ? "Valentine" : "Christmas"));
    // Loading finishes through a callback, by which time the holder may be destroyed. The callback
    // checks this weak pointer and captures nothing of the button.
    eng::Weak<eng::Transform> target(holder);
    ResLoader::LoadFestivalItemTemplate(valentine ? "ValentineEnter" : "ChrismasEnter",
                                        [target](std::shared_ptr<eng::tmpl::Template> tmpl) {
                                            if (!tmpl || !target) return;
                                            if (auto* go = tmpl->Instantiate(target->GetGameObject()))
                                                go->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
                                        });
}

void HomeChristmasBtn::UpdateUI() {
    auto& f = P<FestivalQueries>();
    if (!f.IsShow()) {
        OnHide();
        return;
    }
    // Within the activity's time the loaded decoration shows, outside it the plain look; one of
    // the two is on at a time.
    const bool act = f.isInActTime();
    SetActiveOf(festival, act);
    SetActiveOf(normal, !act);
}

void HomeChristmasBtn::OnBtnClick() {
    OpenPageByName("FestivalPage");
    P<FestivalQueries>().FestivalTaEvent("1");
}

void HomeStreakActivityBtn::Init() {
    HomeBtn::Init();
    if (auto* label = A_Text.Get()) label->SetLocalScale({0.0f, 0.0f, 0.0f});
    RefreshProgress();
}

void HomeStreakActivityBtn::RefreshProgress() {
    const auto& s = P<StreakActivityQueries>();
    // A streak of 3 out of 10 fills 0.3 of the bar, and more than the maximum stays at full. A
    // maximum of 0 gives an empty bar and avoids the division.
    const int max = s.MaxStreak();
    TweenFill(progressImg, max > 0 ? std::clamp(static_cast<float>(s.StreakCnt()) / static_cast<float>(max), 0.0f, 1.0f)
                                   : 0.0f);
}

void HomeStreakActivityBtn::UpdateUI() {
    auto& s = P<StreakActivityQueries>();
    // Stops the countdown of the previous state first. The completed and interrupted states start
    // none of their own, so the old one would go on ticking and later trigger a refresh.
    if (auto* c = CountDownText.Get()) c->Stop();
    auto again = [this] { RefreshLater(this); };
    if (!s.IsJoin()) {
        // Before joining, the countdown runs to the end of the joining period, and the return
        // leaves the progress bar as it was.
        StartCountdown(CountDownText, s.EndJoinTimeStamp(), again);
        return;
    }
    // Completion is tested before interruption, so a streak that is both shows the completed text.
    // Neither case runs a countdown, as the text is fixed.
    if (s.IsComplete()) {
        if (auto* t = time_text.Get()) t->SetText(LanguageManager::GetLanguageTxt(9051));
    } else if (s.IsInterrupt()) {
        if (auto* t = time_text.Get()) t->SetText(LanguageManager::GetLanguageTxt(9050));
    } else {
        StartCountdown(CountDownText, s.EndActTime(), again);
    }
    RefreshProgress();
}

// As with the pass button, the number is unused and the wait matches the 0.8 s pop.
eng::Routine HomeStreakActivityBtn::PlayProgressAnim(int /*num*/) {
    PopLabel(A_Text.Get());
    RefreshProgress();
    co_await eng::WaitForSeconds(0.8f);
}

void HomeStreakActivityBtn::OnEnable() {
    HomeBtn::OnEnable();
    // Joining changes both the deadline that counts and the page a click opens, so the button
    // refreshes at once.
    PubSubManager::instance().Register(Ev::EventID_StreakAct_Join, *this, PlainHandler([this] { Refresh(); }, this, 1));
}

void HomeStreakActivityBtn::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    HomeBtn::OnDisable();
}

void HomeStreakActivityBtn::OnBtnClick() {
    auto& s = P<StreakActivityQueries>();
    if (s.IsJoin())
        s.OpenStreakActPage();
    else
        s.OpenStreakActJoinPage();
}

// Swaps between two texts: the time while the event runs, the tip once a result is waiting. In the
// latter case the countdown is stopped, so it can't trigger another refresh.
void HomeEasterActBtn::UpdateUI() {
    auto& e = P<EasterActQueries>();
    const bool result = e.IsShowFinishResult();
    SetActiveOf(timeText, !result);
    SetActiveOf(tipsText, result);
    if (result) {
        if (auto* c = countDownText.Get()) c->Stop();
        return;
    }
    StartCountdown(countDownText, e.endActTimeStamp(), [this] { RefreshLater(this); }, true);
}

void HomeEasterActBtn::OnBtnClick() {
    P<EasterActQueries>().OpenEasterActChallengePage();
    GameTrackEvent::TrackEvent("Event_EasterIcon_click");
}

}  // namespace Orvane
