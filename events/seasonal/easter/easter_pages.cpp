/*
 * Runs the Easter challenge page, with its list of levels and its bar of award eggs, and the level
 * page that opens from it. InitEvent caches the widgets and binds the clicks, then InitView reads
 * the payload and redraws from EasterActController, so InitEvent has to come first. A tap on a
 * level passes its number in a UIEasterLevelPageVo to the level page, which offers a start, an ad
 * unlock or a countdown. A tap on a claimable egg claims through the controller, flies eggs to the
 * currency bar and then redraws the progress. When the controller says the results are due, the
 * challenge page opens the end tip, whose OnClosed closes the page and calls SetResult.
 */
#include "events/seasonal/easter/easter_pages.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "data/config/global_config.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/game_manager.h"
#include "engine/anim/skeleton.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "events/seasonal/easter/easter_act_controller.h"
#include "events/seasonal/easter/easter_offer_pages.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/bubble_item_reward.h"
#include "framework/widgets/currency_bar.h"
#include "framework/widgets/ui_anim_page.h"
#include "framework/widgets/ui_fly.h"
#include "lobby/home/open_page.h"
#include "puzzle/level/level_controller.h"
#include "shop/rewards/page_children.h"
#include "shop/rewards/reward_item.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using reward_pages::ChildComponent;
using reward_pages::SetActive;

EasterActController& Act() { return EasterActController::instance(); }
std::string Text(int id) { return LanguageManager::GetLanguageTxt(id); }

void Bind(eng::GameObject* root, const char* path, std::function<void()> action) {
    // A path that finds no button is skipped silently, so a renamed node shows up as a button that
    // does nothing.
    if (auto* b = ChildComponent<AButton>(root, path)) b->SetClickCallback(std::move(action));
}

void ShowChild(eng::GameObject* item, const char* name, bool on) {
    // Cells that lack the named child are left as they are.
    if (auto* go = item->FindChild(name)) go->SetActive(on);
}

// Reward i in cell i of the row, cloning cell 0 when the row is short; cells beyond are hidden.
void FillRewardRow(eng::GameObject* row, const std::vector<RewardInfo>& rewards) {
    if (row == nullptr) return;
    eng::Transform* t = row->GetTransform();
    // Cell 0 is the template for clones, so a row without cells cannot be filled and stays
    // untouched.
    if (t->ChildCount() == 0) return;
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i) {
        // The index grows by one per pass, so one clone is enough to make child i exist: with 2
        // cells and 4 rewards, i = 2 and i = 3 add one each.
        if (i >= t->ChildCount()) eng::Instantiate(*t->GetChild(0)->GetGameObject(), row);
        eng::GameObject* cell = t->GetChild(i)->GetGameObject();
        // A cell may have been hidden by an earlier fill with fewer rewards, or cloned from a
        // hidden cell 0.
        cell->SetActive(true);
        if (auto* item = cell->GetComponent<RewardItem>()) item->Init(rewards[static_cast<std::size_t>(i)]);
    }
    // Spare cells are hidden rather than destroyed, so a later fill can reuse them: 3 rewards in 5
    // cells hide cells 3 and 4.
    for (int i = static_cast<int>(rewards.size()); i < t->ChildCount(); ++i) t->GetChild(i)->GetGameObject()->SetActive(false);
}

}  // namespace

// ---- the challenge page ----

int UIEasterChallengeView::LevelOf(const eng::GameObject& item) {
    // The digits of the whole name are joined in order, so "Item12" gives 12 but "Item1_2" would
    // give 12 too. A name without digits gives 0, and std::stoi throws if the number does not fit
    // an int, so item names must carry the level number and no other digits.
    std::string digits;
    for (const char c : item.Name()) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    return digits.empty() ? 0 : std::stoi(digits);
}

// Finds the widgets, then prepares the eggs and level items. The egg lists are appended to here
// and not cleared, so they match the progress rows only when this runs once per page.
void UIEasterChallengeView::InitEvent() {
    UIBase::InitEvent();
    auto& bus = PubSubManager::instance();
    // The event redraws the level items but not the egg bar, which has its own redraw in
    // updateProgress.
    bus.Register(Ev::EventID_Easter_UpdateChanllenge, *this, PlainHandler(this, &UIEasterChallengeView::UpdateLevelState));
    eng::GameObject* root = GetGameObject();
    Bind(root, "Panel/Top/CloseBtn", [this] { Close(); });
    Bind(root, "Panel/Top/ExchangeBtn", [] {
        Act().OpenEasterActExchangePage({}, nullptr);
        GameTrackEvent::TrackEvent("Event_EasterRedeem_click");
    });
    Bind(root, "Panel/Top/GiftBtn", [] {
        Act().OpenEasterActGiftPage({}, nullptr);
        GameTrackEvent::TrackEvent("Event_EasterSale_click");
    });
    easterBar = ChildComponent<CurrencyBar>(root, "Panel/Top/CurrencyEaster");
    countDown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/Bottom/Time");
    bar = root->FindChild("Panel/Bottom/ProBg/Bar");
    eggTrans = root->FindChild("Panel/Bottom/EggTrans");
    itemParent = root->FindChild("Panel/Scroll View/Viewport/Content/ItemParent");
    content = root->FindChild("Panel/Scroll View/Viewport/Content");
    viewport = root->FindChild("Panel/Scroll View/Viewport");
    bubble = ChildComponent<BubbleItemReward>(root, "Panel/BubbleItemReward3");
    fly = ChildComponent<UIFly>(root, "Panel/uiFlyEgg");
    // the eggs take their progress row's id for a name
    const auto& rows = Act().ProgressCfgs();
    // Stops at the shorter of the two counts, so spare eggs keep their name and place, and rows
    // without an egg get no entry in progressAwardList or perProgressCfgTotal.
    if (auto* eggs = eggTrans.Get()) {
        eng::Transform* t = eggs->GetTransform();
        int previous = 0;
        for (int i = 0; i < t->ChildCount() && i < static_cast<int>(rows.size()); ++i) {
            const auto* row = rows[static_cast<std::size_t>(i)];
            eng::GameObject* egg = t->GetChild(i)->GetGameObject();
            // ProgressEgg looks an egg up by this name, so the rename must come before the first
            // updateProgress.
            egg->SetName(std::to_string(row->id));
            glm::vec3 p = egg->GetTransform()->LocalPosition();
            // Eggs stand at even steps, 228.9771 for the first and 457.9542 for the second, but
            // the last child is pinned to 660.
            p.x = i == t->ChildCount() - 1 ? 660.0f : static_cast<float>(i + 1) * 228.9771f;
            egg->GetTransform()->SetLocalPosition(p);
            // A row whose reward cannot be read still adds an empty list, which keeps the indexes
            // in step with the rows. OnClickEgg reads entry id - 1, so row ids have to run 1, 2, 3
            // in row order.
            progressAwardList.push_back(
                Utils::GetRewardInfo(row->RewardType, row->RewardAmount).value_or(std::vector<RewardInfo>{}));
            const int id = row->id;
            if (auto* b = egg->GetComponent<AButton>()) b->SetClickCallback([this, id] { OnClickEgg(id); });
            // TotalPassCnt is cumulative, and this keeps the levels needed between neighbouring
            // eggs: totals of 3, 7 and 12 are stored as 3, 4 and 5.
            perProgressCfgTotal.push_back(row->TotalPassCnt - previous);
            previous = row->TotalPassCnt;
        }
    }
    if (auto* parent = itemParent.Get()) {
        eng::Transform* t = parent->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            eng::GameObject* item = t->GetChild(i)->GetGameObject();
            // The number comes from the item's name, while LevelItem goes by position, so names
            // and order in the list must agree.
            const int n = LevelOf(*item);
            const auto& levels = GlobalConfig::EasterLevelCfgs();
            const auto row = std::find_if(levels.begin(), levels.end(), [n](const auto* r) { return r->id == n; });
            if (row != levels.end()) {
                const std::string icon = (*row)->levelIconName;
                // The atlas callback may come after the item is gone, so it holds the image weakly
                // and checks it before use.
                eng::Weak<eng::ui::Image> image = ChildComponent<eng::ui::Image>(item, "Icon");
                ResLoader::LoadSpriteAtlasEasterIcon([image, icon](std::shared_ptr<eng::assets::SpriteAtlas> atlas) {
                    auto* img = image.Get();
                    if (img == nullptr || !atlas) return;
                    if (auto sprite = atlas->GetSprite(icon)) {
                        img->SetSpriteName("EasterIcon/" + sprite->Name());
                        img->SetNativeSize();
                    }
                });
            }
            if (auto* b = item->GetComponent<AButton>()) b->SetClickCallback([this, n] { OnLevelItemClick(n); });
        }
    }
}

// Runs after InitEvent and redraws the page from the controller's present state. The finish check
// comes last, once the page is drawn.
void UIEasterChallengeView::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast gives null for an empty payload or another type, so opening
    // without a payload just leaves vo null.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    isWillShowResult = Act().IsShowFinishResult();
    if (auto* c = countDown.Get()) {
        c->Stop();
        // When the event runs out while the page is open, the page closes itself. With results due
        // the countdown stays stopped, so it cannot close the page before the end tip is shown.
        if (!isWillShowResult) c->StartWithEndTime(Act().EndActTimeStamp(), [this] { Close(); }, true);
    }
    if (auto* b = bubble.Get()) b->GetGameObject()->SetActive(false);
    if (auto* f = fly.Get()) f->GetGameObject()->SetActive(false);
    if (auto* e = easterBar.Get()) e->UpdateNum(false);
    updateProgress();
    UpdateLevelState();
    OnDepthChanged();
    if (auto* parent = itemParent.Get()) {
        const int count = parent->GetTransform()->ChildCount();
        // The list runs from the highest level down to level 1 as the last child. With 15 items
        // and current level 4 the index is 11; past the last level, 15 - 16 = -1 falls back to
        // child 0, the top of the list.
        int index = count - Act().EasterLevelId();
        if (index < 0 || index >= count) index = 0;
        if (count > 0) ScrollToChild(parent->GetTransform()->GetChild(index)->GetGameObject());
    }
    eng::StartRoutine(*this, CheckActivityFinish());
}

void UIEasterChallengeView::Close() {
    // The countdown's end callback calls Close, so it is stopped first and cannot close the page a
    // second time.
    if (auto* c = countDown.Get()) c->Stop();
    UIBase::Close();
    // back to normal levels: the lobby runs its pop-up steps again
    LevelController::instance().SetCurLevelType(LevelType::Normal);
}

eng::GameObject* UIEasterChallengeView::LevelItem(int n) const {
    auto* parent = itemParent.Get();
    if (parent == nullptr) return nullptr;
    eng::Transform* t = parent->GetTransform();
    // Level 1 is the last child: with 15 items, n = 1 gives index 14 and n = 15 gives 0. Numbers
    // outside 1 to 15 fall out of range and give null.
    const int index = t->ChildCount() - n;
    if (index < 0 || index >= t->ChildCount()) return nullptr;
    return t->GetChild(index)->GetGameObject();
}

eng::GameObject* UIEasterChallengeView::ProgressEgg(int id) const {
    auto* eggs = eggTrans.Get();
    // Works by the names InitEvent gave the eggs; a progress row without an egg gives null, which
    // callers must check.
    return eggs != nullptr ? eggs->FindChild(std::to_string(id)) : nullptr;
}

AButton* UIEasterChallengeView::GetGuideButton() const {
    eng::GameObject* item = LevelItem(1);
    return item != nullptr ? item->GetComponent<AButton>() : nullptr;
}
AButton* UIEasterChallengeView::GetExchangeButton() const {
    return ChildComponent<AButton>(GetGameObject(), "Panel/Top/ExchangeBtn");
}
AButton* UIEasterChallengeView::GetGiftBtn() const { return ChildComponent<AButton>(GetGameObject(), "Panel/Top/GiftBtn"); }

// The value left by the last updateProgress, between 0 and 1; it is not worked out anew here.
float UIEasterChallengeView::ProgressShare() const { return share; }

bool UIEasterChallengeView::IsFlying() const {
    auto* f = fly.Get();
    return f != nullptr && f->IsPlaying();
}

// Redraws the eggs by award state, then fills the bar by segments: one whole kSegment per egg
// reached, plus the share of levels passed towards the next egg. The result is kept in share for
// ProgressShare.
void UIEasterChallengeView::updateProgress() {
    const auto& rows = Act().ProgressCfgs();
    int k = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto* row = rows[static_cast<std::size_t>(i)];
        const AwardBoxState state = Act().GetProgressAwardState(row->id);
        // k ends one past the last row that is not locked. It is set before the egg lookup, so a
        // row without an egg still counts.
        if (state != AwardBoxState::Locked) k = i + 1;
        eng::GameObject* egg = ProgressEgg(row->id);
        if (egg == nullptr) continue;
        ShowChild(egg, "Tick", state == AwardBoxState::Claimed);
        ShowChild(egg, "Num", state != AwardBoxState::Claimed);
        if (auto* num = ChildComponent<eng::ui::Text>(egg, "Num")) num->SetText(eng::CsFormat(Text(304), row->TotalPassCnt));
        if (auto* skeleton = ChildComponent<eng::anim::SkeletonGraphic>(egg, "Skeleton")) {
            if (state == AwardBoxState::Claimable) {
                skeleton->AnimationState().SetAnimation(0, "anim_easter_eggs", true);
            } else {
                // An egg that no longer waits to be claimed goes back to its setup pose, so it
                // does not rest in the middle of a movement.
                skeleton->AnimationState().ClearTrack(0);
                skeleton->SetToSetupPose();
            }
        }
    }
    // The current level is not yet passed, hence the minus one.
    const int passed = Act().EasterLevelId() - 1;
    const int count = static_cast<int>(perProgressCfgTotal.size());
    float x = 0.0f;
    // Covers the last egg being reached and also an empty list, and keeps the read at index k
    // below within bounds.
    if (k >= count) {
        x = 1.0f;
    } else {
        int before = 0;
        for (int i = 0; i < k; ++i) before += perProgressCfgTotal[static_cast<std::size_t>(i)];
        // Two rows with the same total would give a span of 0, so it is held at 1 or more to avoid
        // dividing by zero.
        const int span = std::max(1, perProgressCfgTotal[static_cast<std::size_t>(k)]);
        // With totals 3, 7 and 12 and 5 levels passed, k is 1, before is 3 and span is 4, so the
        // bar shows 1 + 2/4 = 1.5 segments.
        x = static_cast<float>(k) * kSegment + static_cast<float>(passed - before) / static_cast<float>(span) * kSegment;
    }
    share = std::clamp(x, 0.0f, 1.0f);
    if (auto* fill = bar.Get()) {
        // The bar grows by width alone; its height is kept.
        if (auto* r = eng::ui::AsRect(fill->GetTransform())) r->SetSizeDelta({share * kBarWidth, r->SizeDelta().y});
    }
}

void UIEasterChallengeView::UpdateLevelState() {
    auto* parent = itemParent.Get();
    if (parent == nullptr) return;
    eng::Transform* t = parent->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        eng::GameObject* item = t->GetChild(i)->GetGameObject();
        const EasterLevelItemInfo info = Act().GetLevelItemInfo(LevelOf(*item));
        ShowChild(item, "Tick", info.passed);
        ShowChild(item, "Circle", !info.unlocked);
        ShowChild(item, "Light", info.current);
        // Locked levels stay clickable on purpose of the level page, which shows their countdown
        // or ad unlock; passed ones do not open it.
        if (auto* b = item->GetComponent<AButton>()) b->SetInteractable(!info.passed);
        if (eng::GameObject* icon = item->FindChild("Icon")) {
            eng::Transform* it = icon->GetTransform();
            // This runs on each update event and the pulse loops forever, so the old tween is
            // killed before a new one starts. The scale is reset as well, since a tween may be
            // stopped at any size between 1 and its peak, and a level that is no longer current
            // must return to 1.
            eng::tween::Kill(it);
            it->SetLocalScale(glm::vec3(1.0f));
            if (info.current) {
                eng::tween::Scale(it, 1.2f, 0.5f).SetEase(eng::tween::Ease::OutBack).SetLoops(-1, eng::tween::LoopType::Yoyo);
            }
        }
    }
}

// Sets the content's offset so that the child sits near the middle of the viewport, without
// scrolling past either end.
void UIEasterChallengeView::ScrollToChild(eng::GameObject* child) {
    auto* c = content.Get();
    auto* v = viewport.Get();
    if (child == nullptr || c == nullptr || v == nullptr) return;
    auto* contentRect = eng::ui::AsRect(c->GetTransform());
    auto* viewRect = eng::ui::AsRect(v->GetTransform());
    auto* childRect = eng::ui::AsRect(child->GetTransform());
    if (contentRect == nullptr || viewRect == nullptr || childRect == nullptr) return;
    const float contentHeight = contentRect->GetRect().height;
    const float viewHeight = viewRect->GetRect().height;
    // the item's height above the content's bottom edge, measured down from its top
    const float fromTop = contentHeight - childRect->AnchoredPosition().y;
    // With content 3000 high, a view of 1000 and a child 200 high at y = 1500, the offset is 1500
    // - 500 + 100 = 1100. At y = 400 it would be 2200 and is cut to 2000. The inner max keeps the
    // upper bound from going negative when the content is shorter than the view, as std::clamp
    // needs low <= high.
    const float y = std::clamp(fromTop - viewHeight / 2.0f + childRect->GetRect().height / 2.0f, 0.0f,
                               std::max(0.0f, contentHeight - viewHeight));
    glm::vec2 p = contentRect->AnchoredPosition();
    p.y = y;
    contentRect->SetAnchoredPosition(p);
}

void UIEasterChallengeView::OnLevelItemClick(int levelId) {
    // The level page casts its payload to a shared_ptr of exactly this type. std::any does not
    // convert to a base class, so a pointer typed as UIVo would be ignored there and level 1
    // shown.
    auto levelVo = std::make_shared<UIEasterLevelPageVo>();
    levelVo->levelId = levelId;
    Act().OpenEasterActLevelPage(std::any(levelVo), nullptr);
}

// An egg that cannot be claimed shows its rewards in the bubble instead. One tap on a claimable
// egg may claim several awards, as the controller returns a list of ids.
void UIEasterChallengeView::OnClickEgg(int id) {
    if (id < 1 || id > static_cast<int>(progressAwardList.size())) return;
    eng::GameObject* egg = ProgressEgg(id);
    if (Act().GetProgressAwardState(id) != AwardBoxState::Claimable) {
        if (auto* b = bubble.Get(); b != nullptr && egg != nullptr) {
            b->Play(progressAwardList[static_cast<std::size_t>(id - 1)],
                    egg->GetTransform()->Position() + glm::vec3(0.0f, 0.8f, 0.0f));
        }
        return;
    }
    const std::vector<int> claimed = Act().ReceiveProgressAward(nullptr);
    const auto& rows = Act().ProgressCfgs();
    for (int i = 0; i < static_cast<int>(claimed.size()); ++i) {
        const int claimedId = claimed[static_cast<std::size_t>(i)];
        eng::GameObject* from = ProgressEgg(claimedId);
        // Flights start 200 ms apart: the first at once, the second after 200 ms, the third after
        // 400 ms.
        eng::StartRoutine(*this, PlayFlyEggAnim(from ? from->GetTransform() : nullptr, i * 200));
        if (claimedId >= 1 && claimedId <= static_cast<int>(rows.size())) {
            GameTrackEvent::TrackEvent("Event_EasterEggs_progress",
                                       {{"progress_num", rows[static_cast<std::size_t>(claimedId - 1)]->TotalPassCnt}});
        }
    }
    // Each flight redraws the progress when it ends, so a direct redraw is needed only when
    // nothing was claimed.
    if (claimed.empty()) updateProgress();
}

eng::Routine UIEasterChallengeView::PlayFlyEggAnim(eng::Transform* start, int delayMs) {
    if (delayMs > 0) co_await eng::Delay(static_cast<float>(delayMs) / 1000.0f);
    // The widgets are fetched after the delay, so one that went away during the wait is seen as
    // null. The progress is still redrawn then, because the award has already been claimed.
    auto* f = fly.Get();
    auto* target = easterBar.Get();
    if (f == nullptr || target == nullptr || start == nullptr) {
        updateProgress();
        co_return;
    }
    f->GetGameObject()->SetActive(true);
    // The login award count sets the number of eggs in flight, with at least one even if that
    // count is 0.
    f->SetMaxCount(std::max(1, Act().GetLoginAwardCnt()));
    eng::Weak<CurrencyBar> bar = target;
    f->onOneStepComplete = [bar] {
        if (auto* b = bar.Get()) b->UpdateNum(true);
    };
    // The wait ends when the completion callback sets this, or when the fly widget is no longer
    // playing, so a flight that stops without its callback does not hold the routine.
    bool ended = false;
    f->Play(start->Position(), target->GetTransform()->Position(), [&ended] { ended = true; });
    while (!ended && f->IsPlaying()) co_await eng::WaitForNextFrame{};
    updateProgress();
}

eng::Routine UIEasterChallengeView::CheckActivityFinish() {
    // InitView starts this on each opening; isFinish keeps a second run from opening another end
    // tip.
    if (isFinish || !Act().IsShowFinishResult()) co_return;
    isFinish = true;
    // Input is blocked for the half second before the tip, and freed before the tip opens so that
    // the tip can be closed.
    PubSubManager::instance().Publish(Ev::EventId_ScreenBlock);
    co_await eng::Delay(0.5f);
    PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
    // Typed as UIVo, the base payload, since the end tip needs nothing but OnClosed.
    auto tipVo = std::make_shared<UIVo>();
    tipVo->OnClosed = [this] {
        Close();
        Act().SetResult();
        PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
    };
    Act().OpenEasterActEndTip(std::any(tipVo), nullptr);
}

// ---- the level page ----

void UIEasterLevelPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    Bind(root, "Panel/StartBtn", [this] { OnStartBtnClick(); });
    Bind(root, "Panel/AdBtn", [this] { OnAdBtnClick(); });
    Bind(root, "Panel/CloseBtn", [this] { OnCloseBtnClick(); });
    clock = root->FindChild("Panel/ClockBg");
    startBtn = root->FindChild("Panel/StartBtn");
    adBtn = root->FindChild("Panel/AdBtn");
    layout = root->FindChild("Panel/Layout");
    title = ChildComponent<eng::ui::Text>(root, "Panel/Level");
    countDown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/ClockBg/Time");
}

void UIEasterLevelPage::InitView() {
    UIBase::InitView();
    const auto* held = std::any_cast<std::shared_ptr<UIEasterLevelPageVo>>(&Data());
    vo = held ? *held : nullptr;
    // Without a payload of the expected type the page shows level 1. The level must be set before
    // UpdateState and the reward row, which both read it.
    levelId = vo ? vo->levelId : 1;
    if (auto* t = title.Get()) t->SetText(eng::CsFormat(Text(5001), levelId));
    UpdateState();
    OnDepthChanged();
    FillRewardRow(layout.Get(), Act().GetLevelRewardInfo(levelId).value_or(std::vector<RewardInfo>{}));
}

void UIEasterLevelPage::OnDisable() {
    // Neither the date polling nor the countdown may go on redrawing a page that is disabled.
    refresh.Stop();
    if (auto* c = countDown.Get()) c->Stop();
    UIBase::OnDisable();
}

eng::Transform* UIEasterLevelPage::GetStartBtn() const {
    auto* go = startBtn.Get();
    return go != nullptr ? go->GetTransform() : nullptr;
}

// Redraws the clock and buttons from the controller. It is called on opening, after an ad unlock
// and from Refresh, so the countdown is stopped first and restarted only while the level is
// locked.
void UIEasterLevelPage::UpdateState() {
    const EasterLevelItemInfo info = Act().GetLevelItemInfo(levelId);
    SetActive(clock, !info.unlocked);
    if (auto* c = countDown.Get()) {
        c->Stop();
        if (!info.unlocked) {
            const std::string after = Text(7094);
            c->SetFormatter([after](std::int64_t left) { return eng::ui::CountdownLabel::DefaultFormat(left) + after; });
            c->StartWithEndTime(Act().GetLevelUnLockTime(levelId), [this] {
                // A poll still running from an earlier countdown is stopped, so that two do not
                // overlap.
                refresh.Stop();
                refresh = eng::StartRoutine(*this, Refresh());
            }, true);
        }
    }
    // The start button also shows for an unlocked level that is not the current one, but isCanPlay
    // is then false and a tap brings up a tip instead.
    SetActive(startBtn, info.unlocked || info.current);
    SetActive(adBtn, info.adUnlockOffered);
    isCanPlay = info.current;
}

// Past midnight the day's level opens: the new day is asked for a few times, as the server
// date may lag a moment behind.
eng::Routine UIEasterLevelPage::Refresh() {
    // Each round asks for the date, gives the answer 0.3 s to arrive, redraws and rests 0.5 s, so
    // five rounds take about 4 s.
    for (int round = 0; round < 5; ++round) {
        if (GameManager* manager = GameManager::Instance()) manager->CheckDate();
        co_await eng::Delay(0.3f);
        UpdateState();
        co_await eng::Delay(0.5f);
    }
}

void UIEasterLevelPage::OnStartBtnClick() {
    if (!isCanPlay) {
        OpenPageByName(UIConfig::UITipsPage, std::any(Text(7093)));
        return;
    }
    PubSubManager::instance().Publish(Ev::EventId_Guide_Continue);
    LevelController::instance().EasterLevelStart();
    // This page closes first, then the challenge page under it if it is showing. Nothing after
    // this line uses the page's own members.
    Close();
    if (UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UIEasterChallengeView))) {
        UIManager::instance().CloseView(UIConfig::GetId(UIConfig::UIEasterChallengeView), false, PopupType::None);
    }
}

void UIEasterLevelPage::OnAdBtnClick() {
    // The id is copied when the button is pressed, so the ad unlocks that level even if levelId
    // changes before the reward arrives.
    const int id = levelId;
    NimbetSDK::instance().ShowReward("Ad_easterlevel", [this, id] { Act().AdUnLockLevel(id, [this] { UpdateState(); }); });
}

void UIEasterLevelPage::OnCloseBtnClick() {
    // Closing moves the guide on as starting does, and also publishes the Easter4 step, which the
    // start button does not.
    PubSubManager::instance().Publish(Ev::EventId_Guide_Continue);
    PubSubManager::instance().Publish(Ev::EventId_Guide_Easter4);
    Close();
}

void RegisterEasterPageComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<UIEasterChallengeView>("UIEasterChallengeView");
    ComponentRegistry::Register<UIEasterLevelPage>("UIEasterLevelPage");
    // The offer pages are registered from here too, so one call covers both groups of Easter
    // pages.
    RegisterEasterOfferPageComponents();
}

}  // namespace Orvane
