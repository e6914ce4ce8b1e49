/*
 * Drives the race's join page, its race page and the racer markers, and registers them so that
 * templates can create them. Joining closes the join page and hands over to the controller. The
 * race page then starts a routine that updates the ranks, fills the markers from the controller's
 * data and moves them; if the race has ended, it goes on to the result banner and resolves the
 * race. Ranks must be updated before the markers are filled, and the markers filled before they
 * move, since each step reads what the last one left. The boat variants share this code.
 */
#include "events/progress/race/race_pages.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "data/config/config_data.h"
#include "data/sdk/game_track_event.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/system/random.h"
#include "engine/template/fields.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_tweens.h"
#include "events/progress/race/race_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "framework/widgets/bubble_item_reward.h"
#include "framework/widgets/skin_frame_item.h"
#include "lobby/home/lobby_ports.h"
#include "shop/rewards/page_children.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

RaceController& Race() { return RaceController::instance(); }

using reward_pages::ChildComponent;
using reward_pages::SetActive;

void RunClosed(const std::shared_ptr<UIVo>& vo) {
    // Both the argument and its callback are optional, so a page opened without them closes
    // without further work.
    if (vo && vo->OnClosed) vo->OnClosed();
}

std::string Text(int id) { return LanguageManager::GetLanguageTxt(id); }

PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }

// "rrggbb" as an opaque colour.
glm::vec4 Hex(const char* rgb) {
    // The string must have no leading "#", because strtoul would stop there and return 0. For
    // example, "ff7019" splits into 255, 112 and 25, which become 1.0, about 0.44 and about 0.10.
    const unsigned long v = std::strtoul(rgb, nullptr, 16);
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, 1.0f};
}

}  // namespace

// ---- racer marker ----

void RaceUsersItem::Init(const std::vector<eng::Weak<eng::Transform>>& levelPoints) {
    points = levelPoints;
    // The entry is looked up again each time the page opens, so the marker follows the current
    // race and not one it was filled from earlier.
    raceUserInfo = Race().GetRaceUserInfo(id);
    UpdateUI();
}

void RaceUsersItem::UpdateUI() {
    // Without an entry, as before joining, the marker keeps what its template shows.
    if (raceUserInfo == nullptr) return;
    const bool own = raceUserInfo->isOwn;
    if (auto* t = nameText.Get()) t->SetText(own ? LobbyPorts::Get<ProfileQueries>().UserId() : raceUserInfo->name);
    // A racer's level is worked out from the shared start: start 20 with two levels passed shows
    // 22. The player's is the real level, which can go on rising after the race.
    const int level = own ? Player().level : Race().GetRaceStartLevel() + raceUserInfo->passLevel;
    if (auto* t = levelText.Get()) t->SetText(std::to_string(level));
    ColourLevel(own);
    const auto& skins = GameConfig::ConfigData::game_skin;
    const int skinId = own ? Player().currentSkinId : raceUserInfo->skinId;
    // The skin table may not be loaded and the id may be unknown. In both cases the picture
    // already shown stays.
    const auto* skin = skins ? skins->GetById(skinId, false) : nullptr;
    if (auto* img = skinImg.Get(); img != nullptr && skin != nullptr) img->SetSpriteName("Skin/" + skin->icon_path);
    if (auto* frame = skinFrameItem.Get()) {
        // the player wears the frame of the player's own pass, never a simulated racer's
        if (auto* item = frame->GetComponent<SkinFrameItem>()) {
            if (own) {
                item->UpdateOwn();
            } else {
                item->SetFrame(raceUserInfo->skinFrameId);
            }
        }
    }
    // Badge i stands for rank i + 1, so rank 3 lights only rankObjs[2]. A rank outside the list
    // lights none.
    for (std::size_t i = 0; i < rankObjs.size(); ++i) SetActive(rankObjs[i], static_cast<int>(i) + 1 == raceUserInfo->rank);
}

void RaceUsersItem::PlayStartMove(float delay) {
    GetGameObject()->SetActive(true);
    auto* rect = balloonRect.Get();
    auto* from = outSidePoint.Get();
    auto* to = startPoint.Get();
    if (rect == nullptr || from == nullptr || to == nullptr) return;
    // The balloon is moved outside at once, before the delay runs, or it would be seen resting in
    // its old place until its flight began.
    rect->SetPosition(from->Position());
    eng::tween::Move(rect, to->Position(), 0.5f).SetEase(eng::tween::Ease::OutBack).SetDelay(delay).SetTarget(this);
}

void RaceUsersItem::MoveToTarget() {
    GetGameObject()->SetActive(true);
    auto* rect = balloonRect.Get();
    auto* start = startPoint.Get();
    if (rect == nullptr || start == nullptr) return;
    // With no entry or no points there is nothing to climb to, so the balloon is put at the start
    // without an animation.
    if (raceUserInfo == nullptr || points.empty()) {
        rect->SetPosition(start->Position());
        return;
    }
    float height = start->Position().y;
    if (raceUserInfo->passLevel > 0) {
        // Passing n levels leads to the n-th point, so two levels use points[1]. The minimum keeps
        // a larger count at the top point, and zero levels never get here and stay at the start
        // height.
        const int n = std::min(raceUserInfo->passLevel, static_cast<int>(points.size()));
        if (auto* p = points[static_cast<std::size_t>(n - 1)].Get()) height = p->Position().y;
    }
    // Only the height is animated, so each balloon keeps its own column, and it climbs from
    // wherever it stands now.
    eng::tween::MoveY(rect, height, 0.75f).SetEase(eng::tween::Ease::OutBack).SetTarget(this);
}

// Every tween above names this marker as its target, which is how they are found here. A new tween
// must do the same or it would go on after the marker is disabled.
void RaceUsersItem::OnDisable() { eng::tween::Kill(this, true); }

void BoatRaceUsersItem::ColourLevel(bool own) {
    if (auto* t = levelText.Get()) t->SetColor(Hex(own ? "ff7019" : "5c84b1"));
}

// ---- join page ----

void UIRaceJoinPage::InitEvent() {
    UIBase::InitEvent();
    desc = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/Desc");
    joinText = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/JoinBtn/Text");
    if (auto* b = ChildComponent<AButton>(GetGameObject(), "Panel/JoinBtn")) b->SetClickCallback([this] { OnJoin(); });
    if (auto* b = ChildComponent<AButton>(GetGameObject(), "Panel/CloseBtn")) b->SetClickCallback([this] { Close(); });
}

void UIRaceJoinPage::InitView() {
    UIBase::InitView();
    // any_cast matches the exact type held. Anything but a shared_ptr to UIVo itself gives null,
    // and the page then has no close callback.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    if (auto* t = desc.Get()) t->SetText(eng::CsFormat(Text(9301), Race().GetRaceEndLevel()));
    if (auto* t = joinText.Get()) t->SetText(Text(9302));
}

void UIRaceJoinPage::OnJoin() {
    // The page closes first, so its close callback has run before RaceJoin opens the race page.
    Close();
    Race().RaceJoin();
    GameTrackEvent::TrackEvent("Event_01_join", {{"theme_id", ThemeId()}});
}

void UIRaceJoinPage::Close() {
    UIBase::Close();
    // The argument is taken out of the member before its callback runs, so a callback that closes
    // the page again finds nothing and cannot run twice.
    RunClosed(std::exchange(vo, nullptr));
}

// ---- race page ----

void UIRacePage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    title2 = ChildComponent<eng::ui::Text>(root, "Title/Top2/Text");
    countdown = ChildComponent<eng::ui::CountdownLabel>(root, "Title/Time");
    bubble = root->FindChild("Top/BubbleItemReward2");
    result = root->FindChild("Result");
    resultMask = ChildComponent<eng::ui::Image>(root, "Result/Mask");
    if (eng::GameObject* rank = root->FindChild("Result/Rank")) resultRank = eng::ui::AsRect(rank->GetTransform());
    resultText = ChildComponent<eng::ui::Text>(root, "Result/Rank/Text");
    for (const char* path : {"Result/Rank/Rs/R1", "Result/Rank/Rs/R2", "Result/Rank/Rs/R3", "Result/Rank/Rs/R4",
                             "Result/Rank/Rs/R5"}) {
        // A badge that is not found still takes its place in the list, because the index is later
        // read as rank - 1.
        resultBadges.emplace_back(root->FindChild(path));
    }
    for (const char* path : {"Users/Points/P1", "Users/Points/P2", "Users/Points/P3", "Users/Points/P4"}) {
        eng::GameObject* p = root->FindChild(path);
        // A missing point is kept as an empty entry too. If it were left out, the points above it
        // would each move down one level.
        levelPoints.emplace_back(p ? p->GetTransform() : nullptr);
    }
    if (eng::GameObject* users = root->FindChild("Users")) markers = users->GetComponentsInChildren<RaceUsersItem>(true);
    SetActive(bubble, false);
    SetActive(result, false);
    if (auto* b = ChildComponent<AButton>(root, "Top/TipsBtn")) b->SetClickCallback([this] { OpenPageByName(TipsPage()); });
    if (auto* b = ChildComponent<AButton>(root, "Top/CloseBtn")) b->SetClickCallback([this] { Close(); });
    const char* rewardButtons[] = {"BgTop/R1Btn", "BgTop/R2Btn", "BgTop/R3Btn"};
    for (int rank = 1; rank <= 3; ++rank) {
        auto* b = ChildComponent<AButton>(root, rewardButtons[rank - 1]);
        if (b == nullptr) continue;
        eng::Weak<eng::Transform> at(b->GetGameObject()->GetTransform());
        // The rank is copied into the callback, and the button is held weakly. Rewards are fetched
        // on the press, and a press does nothing once the button or the bubble is gone.
        b->SetClickCallback([this, rank, at] {
            auto* go = bubble.Get();
            auto* pressed = at.Get();
            if (go == nullptr || pressed == nullptr) return;
            if (auto* bubbleItem = go->GetComponent<BubbleItemReward>()) {
                bubbleItem->Play(Race().GetRewardInfo(rank), pressed->Position());
            }
        });
    }
}

void UIRacePage::InitView() {
    UIBase::InitView();
    const auto* held = std::any_cast<std::shared_ptr<UIRacePageVo>>(&Data());
    // The routine writes its state into this object, so there must be one even when the page was
    // opened without an argument.
    vo = held && *held ? *held : std::make_shared<UIRacePageVo>();
    if (eng::GameObject* p = GetGameObject()->FindChild("Users/Points")) {
        // The markers aim at the positions of these points. The layout is rebuilt now so that they
        // do not read heights from before it was arranged.
        if (auto* rect = eng::ui::AsRect(p->GetTransform())) eng::ui::ForceRebuildLayoutImmediate(rect);
    }
    SetActive(result, false);
    resultPlaying_ = false;
    if (auto* t = title2.Get()) t->SetText(eng::CsFormat(Text(9304), Race().GetRaceEndLevel()));
    // the race day ends at the device's midnight, so its countdown runs on the device clock
    if (auto* c = countdown.Get()) c->StartWithEndTime(Race().GetLastTimeStamp(), [this] { OnCountdownEnd(); });
    // A page shown again may still have a routine waiting. Two of them would move the same markers
    // and could both play the result.
    if (running_) running_.Stop();
    running_ = eng::StartRoutine(*this, UpdateUser());
}

// A result still to be shown keeps the page open past the race day's end.
void UIRacePage::OnCountdownEnd() {
    // The three checks cover different moments: the banner playing, the pause after the state
    // became 2 but before the banner starts, and a finished race the routine has not looked at
    // yet. As the state stays 2, the page also stays open after its result, until the player
    // closes it.
    if (resultPlaying_ || State() == 2 || Race().IsResultPending()) return;
    Close();
}

eng::Routine UIRacePage::UpdateUser() {
    // The check for an ended race and the markers' badges both depend on the ranks, so these are
    // brought up to date first.
    Race().UpdateRank();
    co_await eng::WaitForFixedStep{};
    // only a race that has ended has a result to play
    vo->state = Race().CheckRaceComplete() ? 2 : (vo->state == 2 ? 0 : vo->state);
    for (RaceUsersItem* m : markers) m->Init(levelPoints);
    // The climb starts after a short pause, while the fly-in after joining starts at once.
    if (vo->state != 1) co_await eng::WaitForSeconds(0.2f);
    auto& random = eng::random::Shared();
    for (RaceUsersItem* m : markers) {
        if (vo->state == 1) {
            // Each balloon gets its own delay of up to 0.4 seconds, so the five do not arrive in
            // step. With 0.5 seconds of flight the last one lands by 0.9.
            m->PlayStartMove(random.Range(0.0f, 0.4f));
        } else {
            m->MoveToTarget();
        }
    }
    if (vo->state != 2) co_return;
    resultPlaying_ = true;
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_ScreenBlock);
    // One second outlasts the climb of 0.75, so the balloons have settled before the banner covers
    // them.
    co_await eng::WaitForSeconds(1.0f);
    bus.Publish(Ev::EventId_ScreenUnblock);
    co_await PlayResult();
}

eng::Routine UIRacePage::PlayResult() {
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_ScreenBlock);
    // The rank minus one indexes the text ids below, so it is held within 1 to 5.
    const int rank = std::clamp(Race().GetOwnRank(), 1, 5);
    SetActive(result, true);
    auto* rect = resultRank.Get();
    auto* text = resultText.Get();
    auto* mask = resultMask.Get();
    if (rect != nullptr) {
        rect->SetLocalScale(glm::vec3(0.0f));
        // The banner starts with no width but at its full height of 107, so it can later unroll
        // sideways to 440.
        rect->SetSizeDelta({0.0f, 107.0f});
    }
    if (text != nullptr) {
        text->SetAlpha(0.0f);
        // Places 4 and 5 share one text, as neither wins a reward.
        const int ids[] = {9307, 9308, 9309, 9310, 9310};
        text->SetText(Text(ids[rank - 1]));
    }
    for (std::size_t i = 0; i < resultBadges.size(); ++i) SetActive(resultBadges[i], static_cast<int>(i) + 1 == rank);
    // The parts run one after another: 0.3 seconds for the mask, then 0.5 each for the scale, the
    // width and the text, 1.8 in all. A part missing from the template is left out and the rest
    // still play.
    auto seq = eng::tween::CreateSequence();
    if (mask != nullptr) {
        mask->SetAlpha(0.0f);
        seq.Append(eng::ui::tweens::Fade(mask, 0.6f, 0.3f));
    }
    if (rect != nullptr) {
        seq.Append(eng::tween::Scale(rect, 1.0f, 0.5f).SetEase(eng::tween::Ease::OutBack));
        seq.Append(eng::ui::tweens::SizeDelta(rect, {440.0f, 107.0f}, 0.5f));
    }
    if (text != nullptr) seq.Append(eng::ui::tweens::Fade(text, 1.0f, 0.5f));
    seq.SetTarget(this);
    co_await eng::tween::Tween(seq);
    co_await eng::WaitForSeconds(1.5f);
    bus.Publish(Ev::EventId_ScreenUnblock);
    // The callback may run much later, when the reward page closes. It holds only a weak reference
    // to the banner and not this page, which may be gone by then.
    eng::Weak<eng::GameObject> panel = result;
    // The race is resolved here, after the banner has been shown. For places 4 and 5 the callback
    // runs at once, and for the top three it waits for the reward page.
    Race().OnRaceComplete([panel] { SetActive(panel, false); });
    resultPlaying_ = false;
    GameTrackEvent::TrackEvent("Event_01_rank", {{"theme_id", ThemeId()}, {"rank_num", rank}});
}

bool UIRacePage::IsResultShown() const {
    const auto* go = result.Get();
    return go != nullptr && go->ActiveSelf();
}

void UIRacePage::Close() {
    // The routine has to stop before vo is cleared below, because it reads and writes vo->state
    // and would otherwise resume on a null pointer.
    if (running_) running_.Stop();
    // Otherwise the countdown could reach its end later and close a page that is already closed.
    if (auto* c = countdown.Get()) c->Stop();
    UIBase::Close();
    const std::shared_ptr<UIVo> closed = std::exchange(vo, nullptr);
    RunClosed(closed);
}

namespace {

// The boat markers take the balloon markers' fields.
template <typename T>
void MarkerFields() {
    using eng::tmpl::Fields;
    using R = RaceUsersItem;
    // &R::id is a pointer to a member of the base class, while Fields<T> works with members of T.
    // The cast is valid because T is RaceUsersItem or derives from it; a field added to the marker
    // needs a line here to be set by name.
    Fields<T>::Add("id", static_cast<int T::*>(&R::id));
    Fields<T>::Add("balloonRect", static_cast<eng::Weak<eng::ui::RectTransform> T::*>(&R::balloonRect));
    Fields<T>::Add("nameText", static_cast<eng::Weak<eng::ui::Text> T::*>(&R::nameText));
    Fields<T>::Add("levelText", static_cast<eng::Weak<eng::ui::Text> T::*>(&R::levelText));
    Fields<T>::Add("skinImg", static_cast<eng::Weak<eng::ui::Image> T::*>(&R::skinImg));
    Fields<T>::Add("skinFrameItem", static_cast<eng::Weak<eng::GameObject> T::*>(&R::skinFrameItem));
    Fields<T>::Add("rankObjs", static_cast<std::vector<eng::Weak<eng::GameObject>> T::*>(&R::rankObjs));
    Fields<T>::Add("startPoint", static_cast<eng::Weak<eng::Transform> T::*>(&R::startPoint));
    Fields<T>::Add("outSidePoint", static_cast<eng::Weak<eng::Transform> T::*>(&R::outSidePoint));
}

}  // namespace

void RegisterRaceComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<RaceUsersItem>("RaceUsersItem");
    MarkerFields<RaceUsersItem>();
    // A marker type needs both calls, its own registration and its own field list, since the
    // fields are kept per type and are not taken over from the base.
    ComponentRegistry::Register<BoatRaceUsersItem>("BoatRaceUsersItem");
    MarkerFields<BoatRaceUsersItem>();
    ComponentRegistry::Register<UIRaceJoinPage>("UIRaceJoinPage");
    ComponentRegistry::Register<UIBoatRaceJoinPage>("UIBoatRaceJoinPage");
    ComponentRegistry::Register<UIRacePage>("UIRacePage");
    ComponentRegistry::Register<UIBoatRacePage>("UIBoatRacePage");
    // the rules pages are the animated tips page with their templates' content
    ComponentRegistry::Register<UIAnimPage_1>("UIRaceTipsPage");
    // The same class is registered under a second name, so the boat race can have rules of its own
    // without another type.
    ComponentRegistry::Register<UIAnimPage_1>("UIBoatRaceTipsPage");
}

}  // namespace Orvane
