/*
 * Drives the page shown during a level: prop bar, lock overlays, banner layout, flying gift and
 * the checks that start prop tutorials. InitEvent subscribes to the bus and finds the children,
 * InitDefault resets the page on showing, restart and next level, and InitUI fills it when the
 * level has loaded and then reports the UI stage as complete. Prop requests arrive over the bus in
 * UsePropItem, which raises LevelGlobal::IsPropUseing() so that a second prop and the pause button
 * are refused until the use ends. Delayed prop steps, the gift sequence and banner answers hold
 * the page weakly, since they can outlast it.
 */
#include "puzzle/pages/ui_game_page.h"

#include <string>
#include <utility>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/system_unlock.h"
#include "engine/anim/skeleton.h"
#include "engine/camera/camera.h"
#include "engine/core/lazy.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_root.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/pages/child_lookup.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/guide_queries.h"
#include "puzzle/pages/level_schedule.h"
#include "puzzle/pages/shop_page_ports.h"
#include "puzzle/state/level_global.h"

namespace Orvane {

// Declared outside the unnamed namespace on purpose: inside it the name would mean a separate
// function local to this source, and the call in UsePropItem would not link.
bool RefusePropWithNothingToDo(PropType type);

namespace {

using Config = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;
constexpr const char* kTag = "UIGamePage";

// Kept outside the page object, so a page created later in the run still sees that loading was
// already reported.
eng::Lazy<bool>& LoadingFlag() {
    static eng::Lazy<bool> done;
    return done;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

void Publish(const char* id, std::any payload = {}) { PubSubManager::instance().Publish(id, std::move(payload)); }

}  // namespace

void GameBottomPropTips::InitEvent() {
    ABehaviour::InitEvent();
    eng::GameObject* go = GetGameObject();
    nameText = FindChildComponent<eng::ui::Text>(go, "Name");
    descText = FindChildComponent<eng::ui::Text>(go, "Desc");
    iconImg = FindChildComponent<eng::ui::Image>(go, "Icon");
    btn = FindChildComponent<AButton>(go, "Btn");
    if (btn) btn->SetClickCallback([this] { OnBtnClick(); });
}

// Opens the panel for one prop. The callback runs when the panel's button is pressed, not on
// Close(); a second Init replaces the stored callback without running it.
void GameBottomPropTips::Init(PropType type, std::function<void()> cb) {
    // The panel starts hidden: showing it first runs InitEvent, which finds the labels filled below.
    GetGameObject()->SetActive(true);
    btnAction = std::move(cb);
    propType = type;
    // Without a table or a row the name is emptied, while the icon keeps the sprite it had.
    const GameConfig::Game_ItemPropCfg* cfg =
        GameConfig::ConfigData::game_itemprop ? GameConfig::ConfigData::game_itemprop->GetById(ItemId()) : nullptr;
    if (nameText) nameText->SetText(cfg ? LanguageManager::GetLanguageTxt(cfg->n_language_id) : std::string());
    // Language ids of the three bar props; any other type stays at 0 and gets an empty
    // description.
    int desc = 0;
    if (type == PropType::AddSpareSlot) desc = 47;
    if (type == PropType::BreakItem) desc = 48;
    if (type == PropType::ClearNail) desc = 49;
    if (descText) descText->SetText(desc != 0 ? LanguageManager::GetLanguageTxt(desc) : std::string());
    if (iconImg && cfg) iconImg->SetSpriteName("Items/" + cfg->icon_path + "_big");
    eng::Transform* t = GetTransform();
    // Reopening within the 0.2 s would otherwise leave the old scale tween running against the new
    // one.
    eng::tween::Kill(t);
    t->SetLocalScale(glm::vec3(0.0f));
    eng::tween::Scale(t, 1.0f, 0.2f).SetEase(eng::tween::Ease::OutBack);
}

// Drops the callback without running it. OnUsePropBreakItem relies on this: there the callback
// would cancel a prop that has just worked.
void GameBottomPropTips::Close() {
    btnAction = nullptr;
    eng::tween::Kill(GetTransform());
    GetGameObject()->SetActive(false);
}

void GameBottomPropTips::OnBtnClick() {
    // Taken out of the member before the call, so the action runs at most once and stays alive
    // even if it closes the panel, which clears btnAction.
    auto action = std::move(btnAction);
    btnAction = nullptr;
    if (action) action();
    Close();
}

bool& UIGamePage::LoadingDone() { return LoadingFlag().Get(); }

void UIGamePage::InitEvent() {
    UIBase::InitEvent();
    auto& bus = PubSubManager::instance();
    bus.Register(Config::EventId_Game_LevelRestart, *this, PlainHandler(this, &UIGamePage::InitDefault));
    bus.Register(Config::EventId_Game_LevelNext, *this, PlainHandler(this, &UIGamePage::InitDefault));
    bus.Register(Config::EventId_Game_LevelLoaded, *this, PayloadHandler(this, &UIGamePage::OnLevelLoaded));
    bus.Register(Config::EventId_Game_CheckIsShowBanner, *this, PlainHandler(this, &UIGamePage::CheckIsShowBanner));
    bus.Register(Config::EventId_Game_SetMatchObjLock, *this, PayloadHandler(this, &UIGamePage::OnSetMatchObjLock));
    bus.Register(Config::EventId_Game_SetBottomText, *this, PayloadHandler(this, &UIGamePage::OnSetBottomText));
    bus.Register(Config::EventId_Game_UseProp, *this, PayloadHandler(this, &UIGamePage::OnUseProp));
    bus.Register(Config::EventId_Game_UsePropBreakItem, *this, PlainHandler(this, &UIGamePage::OnUsePropBreakItem));
    bus.Register(Config::EventId_Game_SelectNail, *this, PlainHandler(this, &UIGamePage::OnSelectNail));
    bus.Register(Config::EventId_Game_5SecWithoutTouch, *this, PlainHandler(this, &UIGamePage::On5SecWithoutTouch));
    bus.Register(Config::EventId_Game_LevelRandomGiftBox, *this,
                 PlainHandler(this, &UIGamePage::AppearRandomGiftBox));

    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* lock = go->FindChild("Top/MatchLock")) {
        eng::Transform* t = lock->GetTransform();
        // Child order matters: OnSetMatchObjLock hands the overlays out in the order they are
        // collected here.
        for (int i = 0; i < t->ChildCount(); ++i) {
            if (auto* item = t->GetChild(i)->GetGameObject()->GetComponent<MatchLockItem>())
                matchLockItems_.push_back(item);
        }
    }
    if (eng::GameObject* bottom = go->FindChild("Bottom")) {
        propItems_ = bottom->GetComponentsInChildren<PropItem>(true);
        bottomRect = bottom->GetComponent<eng::ui::RectTransform>();
    }
    if (eng::GameObject* text = go->FindChild("BottomText")) {
        bottomTextObj = text;
        bottomText = text->GetComponentInChildren<eng::ui::Text>(true);
    }
    shakeObj = go->FindChild("GuideSakeText");
    guideMaskRect = FindChildComponent<eng::ui::RectTransform>(go, "GuideMask");
    bottomPropTips = FindChildComponent<GameBottomPropTips>(go, "BottomPropTips");
    bottomPropTipsRect = FindChildComponent<eng::ui::RectTransform>(go, "BottomPropTips");
    pauseBtn = FindChildComponent<AButton>(go, "Top/Anim/PauseBtn");
    test1 = FindChildComponent<eng::ui::Text>(go, "Top/Anim/Test");
    titleText = FindChildComponent<eng::ui::Text>(go, "Top/Title/Text");
    if (pauseBtn) pauseBtn->SetClickCallback([this] { OnPauseBtnClick(); });
    if (bottomTextObj) bottomTextObj->SetActive(false);
    if (shakeObj) shakeObj->SetActive(false);
    if (guideMaskRect) guideMaskRect->GetGameObject()->SetActive(false);
    // Has to follow the lookup of bottomPropTips, since without the pointer it does nothing and
    // the panel stays as the template left it.
    CloseBottomPropTips();
    layerItem = FindChildComponent<GameLayerItem>(go, "GameLayerItem");
    gameCollectionItem = go->FindChild("Top/GameCollectionItem");
    gameWinningStreak = go->FindChild("GameWinningStreak");
    randomGift = go->FindChild("RandomGift");
    if (randomGift) {
        randomGiftBox = randomGift->FindChild("RandomGiftBox");
        randomGiftBoxEff = randomGift->FindChild("effect_GiftBox");
    }
    if (auto* b = randomGiftBox ? randomGiftBox->GetComponent<AButton>() : nullptr)
        b->SetClickCallback([this] { ClickRandomGiftBox(); });
    if (eng::GameObject* way = go->FindChild("WayPath")) {
        // Each point is the parent's local position plus the child's: a parent at (100, 0) with a
        // child at (50, 20) gives (150, 20). Only positions are added, so a scale or rotation on
        // "WayPath" would not reach the points.
        eng::Transform* t = way->GetTransform();
        // taken in the page's own space, where "RandomGift" moves, so the path lands on
        // screen whatever the canvas's world scale
        for (int i = 0; i < t->ChildCount(); ++i)
            waypointsPath.push_back(t->LocalPosition() + t->GetChild(i)->LocalPosition());
        // Only the positions were needed; the object itself has no part in the flight.
        way->SetActive(false);
    }

    // A reference, so the fallback row is written into the shared config and later readers of
    // BANNER_INFO see it too. Remote values win whenever the list is not empty.
    auto& banner = TeskConfig::data().BANNER_INFO;
    if (banner.empty() && GameConfig::ConfigData::game_const) {
        if (const auto* row = GameConfig::ConfigData::game_const->GetById(1, false)) banner = row->banner_info;
    }
}

void UIGamePage::InitView() {
    UIBase::InitView();
    Publish(Config::EventId_ChangeBGMState, true);
    // The same reset that the restart and next-level events trigger, so a reopened page starts out
    // like a replayed level.
    InitDefault();
    eng::Time::SetMultiTouchEnabled(true);
}

void UIGamePage::OnDisable() {
    // Makes a banner answer still on its way stale, so it cannot change the layout after the page
    // was disabled.
    ++bannerGeneration_;
    SetDefaultLayout();
    NimbetSDK::instance().HideBanner();
    UIBase::OnDisable();
}

// Clears what the previous level left behind and may run many times on one page. Title, prop
// buttons and streak badge wait for InitUI, because they depend on the loaded level.
void UIGamePage::InitDefault() {
    for (MatchLockItem* item : matchLockItems_) item->GetGameObject()->SetActive(false);
    // Goes together with hiding the overlays: with a stale index the next level would start
    // further down the list, and its last locks would find no overlay.
    matchObjLockIndex = 0;
    if (layerItem) layerItem->Init();
    if (shakeObj) shakeObj->SetActive(false);
    if (gameCollectionItem) PuzzlePorts::Get<CollectionStrips>().GameCollectionInit(gameCollectionItem.Get());
    if (gameWinningStreak) gameWinningStreak->SetActive(false);
    if (randomGift) {
        // Paused rather than thrown away, because AppearRandomGiftBox restarts the same sequence
        // next time.
        if (randomGiftSeq.IsActive()) randomGiftSeq.Pause();
        eng::tween::Kill(randomGift->GetTransform());
        randomGift->SetActive(false);
    }
    if (test1) {
        const bool gm = GlobalConfig::isGM();
        test1->GetGameObject()->SetActive(gm);
        if (gm) {
            if (const auto* row = GlobalConfig::GetLevelCfg(LevelGlobal::Level())) test1->SetText(row->template_path);
        }
    }
    // Only the first reset reports full loading progress; the flag is set before publishing, so a
    // handler that leads back here does not report twice.
    if (!LoadingDone()) {
        LoadingDone() = true;
        Publish(Config::EventId_Loading_SetProgress, 1.0f);
    }
    CheckIsShowBanner();
}

void UIGamePage::OnLevelLoaded(const std::any&) { InitUI(); }

// Ends in EventId_Game_UIStageComplete on both paths: at once, or from the streak animation's
// callback. A new early return has to keep that, or whoever waits for the event gets nothing.
void UIGamePage::InitUI() {
    if (titleText) titleText->SetText(LevelController::instance().GetGamePageTitle());
    for (PropItem* item : propItems_) item->UpdateUI();
    const int streakLv = PuzzlePorts::Get<WinningStreakLevel>().Lv();
    // A streak of 0, a locked system or a missing badge object all take the plain path below.
    if (streakLv > 0 && SystemUnlock::IsSystemUnlock(SystemUnlockType::WinningStreak) && gameWinningStreak) {
        gameWinningStreak->SetActive(true);
        eng::Weak<UIGamePage> self(this);
        PuzzlePorts::Get<WinningStreakBadges>().PlayWinningStreak(gameWinningStreak.Get(), streakLv, propItems_, [self] {
            // If the page is gone when the animation ends, the stage event is not published
            // either.
            if (!self) return;
            if (self->gameWinningStreak) self->gameWinningStreak->SetActive(false);
            Publish(Config::EventId_Game_UIStageComplete);
        });
        return;
    }
    if (gameWinningStreak) gameWinningStreak->SetActive(false);
    Publish(Config::EventId_Game_UIStageComplete);
}

void UIGamePage::PlayGiftAnim(const char* clip) {
    auto* skeleton = randomGiftBox ? randomGiftBox->GetComponent<eng::anim::SkeletonGraphic>() : nullptr;
    // The clip loops on track 0 until the next call puts another one there.
    if (skeleton) skeleton->AnimationState().SetAnimation(0, clip, true);
}

// The gift crosses the screen along the "WayPath" points, rests 5 s and leaves.
void UIGamePage::AppearRandomGiftBox() {
    // The path check also protects front() below, which is undefined on an empty vector.
    if (!randomGift || waypointsPath.empty() || !PuzzlePorts::Get<RandomGiftBoxes>().IsHaveRandomGiftBox()) return;
    GameTrackEvent::TrackEvent("RandomGift");
    eng::Transform* t = randomGift->GetTransform();
    eng::tween::Kill(t);
    PlayGiftAnim("anim_gift_Fly");
    // Placed at the first point before being shown, so the gift does not flash up where the last
    // flight ended.
    t->SetLocalPosition(waypointsPath.front());
    randomGift->SetActive(true);
    if (randomGiftBoxEff) randomGiftBoxEff->SetActive(false);
    // A sequence kept from an earlier appearance is replayed from its start; building another
    // would leave two of them moving the same transform.
    if (randomGiftSeq.IsActive()) {
        randomGiftSeq.Restart();
        return;
    }
    eng::Weak<UIGamePage> self(this);
    randomGiftSeq = eng::tween::CreateSequence();
    randomGiftSeq.Append(eng::tween::LocalPath(t, waypointsPath, 20.0f, 10));
    // Reached when the path ends: the flying clip gives way to the resting one and the effect
    // comes on for the 5 s pause.
    randomGiftSeq.AppendCallback([self] {
        if (!self) return;
        self->PlayGiftAnim("anim_gift_ldle");
        if (self->randomGiftBoxEff) self->randomGiftBoxEff->SetActive(true);
    });
    randomGiftSeq.AppendInterval(5.0f);
    randomGiftSeq.AppendCallback([self] {
        if (self && self->randomGift) self->randomGift->SetActive(false);
    });
    // Keeps the finished sequence alive, which is what lets the IsActive() test above find it at
    // the next appearance.
    randomGiftSeq.SetAutoKill(false);
}

// The gift is put away first, whether or not there is a page to open, so a second click cannot
// reach it.
void UIGamePage::ClickRandomGiftBox() {
    if (randomGift) {
        // Left running, the sequence would go on to its callbacks and switch clip and effect on a
        // hidden gift.
        if (randomGiftSeq.IsActive()) randomGiftSeq.Pause();
        eng::tween::Kill(randomGift->GetTransform());
        randomGift->SetActive(false);
    }
    const std::string page = PuzzlePorts::Get<RandomGiftBoxes>().GetRandomGiftBox();
    // An empty name means there is nothing to offer; the click is then not tracked, so the event
    // counts only clicks that asked for a page.
    if (page.empty()) return;
    PuzzlePorts::Get<RandomGiftBoxes>().OpenRandomGiftPackPage(page);
    GameTrackEvent::TrackEvent("RandomGift_click");
}

// Runs on each reset and on its own bus event. Every path ends in a layout: the default one at
// once when no banner is requested, otherwise the one chosen by the answer.
void UIGamePage::CheckIsShowBanner() {
    QuenraLogger::Log(kTag, "准备展示Banner");
    // a newer check outdates the answer to an older request
    const int generation = ++bannerGeneration_;
    const std::vector<int> schedule = LevelController::instance().GetBannerInfo();
    // Anything but exactly two numbers counts as no schedule, and no banner is requested.
    if (schedule.size() != 2) {
        SetDefaultLayout();
        return;
    }
    const bool due = IsBannerDue(LevelController::instance().GetLevelIdFromLevelType(), schedule);
    const bool noAds = PuzzlePorts::Get<PurchaseQueries>().IsNotAD();
    QuenraLogger::Log(kTag, std::string("是否符合条件：") + TrueFalse(due) + " ,是否免广告：" + TrueFalse(noAds));
    if (!due || noAds) {
        SetDefaultLayout();
        return;
    }
    eng::Weak<UIGamePage> self(this);
    NimbetSDK::instance().ShowBanner(
        [self, generation] {
            QuenraLogger::Log(kTag, "横幅广告显示成功");
            // Example: a request made at generation 3 is answered after the page was disabled,
            // which raised the number to 4; 3 no longer matches and the layout stays as it is.
            if (self && self->bannerGeneration_ == generation) self->SetBannerLayout();
        },
        [self, generation](const std::string& error) {
            QuenraLogger::LogError(kTag, "横幅广告显示失败: " + error);
            // Takes back the raised layout that a banner of an earlier level may have left.
            if (self && self->bannerGeneration_ == generation) self->SetDefaultLayout();
        });
}

// Writes the same bar size, bar scale and tips position as SetBannerLayout. A property changed in
// only one of the two would stick when the layout switches.
void UIGamePage::SetDefaultLayout() {
    bannerLayout_ = false;
    if (bottomRect) {
        // Only the height is set; the width is read back and kept.
        bottomRect->SetSizeDelta({bottomRect->SizeDelta().x, Utils::IsPad() ? 190.0f : 215.0f});
        bottomRect->SetLocalScale(glm::vec3(1.0f));
    }
    if (bottomPropTipsRect) bottomPropTipsRect->SetAnchoredPosition({bottomPropTipsRect->AnchoredPosition().x, 107.0f});
}

// Makes room for the banner: the bar grows to 330 but is scaled by 0.8, so it appears 264 high
// against the usual 215, and the tips panel moves up from 107 to 240.
void UIGamePage::SetBannerLayout() {
    bannerLayout_ = true;
    if (bottomRect) {
        bottomRect->SetSizeDelta({bottomRect->SizeDelta().x, 330.0f});
        bottomRect->SetLocalScale(glm::vec3(0.8f, 0.8f, 1.0f));
    }
    if (bottomPropTipsRect) bottomPropTipsRect->SetAnchoredPosition({bottomPropTipsRect->AnchoredPosition().x, 240.0f});
}

void UIGamePage::OnPauseBtnClick() {
    // For BreakItem this covers the whole time the panel waits for the player's pick, not just an
    // animation.
    if (LevelGlobal::IsPropUseing()) return;
    UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIGamePausePage));
}

// Expects a list of lock id (int) and world position (glm::vec3). Each event takes the next
// overlay. Events beyond the last overlay are dropped, and a malformed one returns before the
// index moves, so it uses none up.
void UIGamePage::OnSetMatchObjLock(const std::any& param) {
    const auto* args = std::any_cast<std::vector<std::any>>(&param);
    if (args == nullptr || args->size() < 2) return;
    if (matchObjLockIndex >= static_cast<int>(matchLockItems_.size())) return;
    const int* id = std::any_cast<int>(&(*args)[0]);
    const glm::vec3* world = std::any_cast<glm::vec3>(&(*args)[1]);
    if (id == nullptr || world == nullptr) return;
    MatchLockItem* item = matchLockItems_[static_cast<size_t>(matchObjLockIndex)];
    LevelManager* driver = LevelController::instance().GetLevelManager();
    auto* rect = item->GetGameObject()->GetComponent<eng::ui::RectTransform>();
    // The point is converted into the parent's rectangle, because SetLocalPosition is relative to
    // the parent.
    auto* parent = rect ? dynamic_cast<eng::ui::RectTransform*>(rect->GetParent()) : nullptr;
    if (driver != nullptr && driver->mainCamera != nullptr && parent != nullptr) {
        // Two cameras take part: the level's camera turns the world point into a screen point,
        // then the UI camera turns that into a point on the canvas. If either step is impossible,
        // the overlay is still shown, at the place it already had.
        const glm::vec3 screen = driver->mainCamera->WorldToScreenPoint(*world);
        UIRoot* root = GetGameObject()->GetComponentInParent<UIRoot>(true);
        glm::vec2 local{0.0f};
        if (eng::ui::ScreenPointToLocalPointInRectangle(*parent, glm::vec2(screen), root ? root->UICamera() : nullptr,
                                                        local))
            rect->SetLocalPosition(glm::vec3(local, 0.0f));
    }
    // Shown before Init, the same order as in GameBottomPropTips::Init.
    item->GetGameObject()->SetActive(true);
    item->Init(*id);
    ++matchObjLockIndex;
}

// Expects a list of a bool and, optionally, a std::string. False or a wrong first type hides the
// label; true without a text shows it with its previous wording.
void UIGamePage::OnSetBottomText(const std::any& param) {
    const auto* args = std::any_cast<std::vector<std::any>>(&param);
    if (args == nullptr || args->empty() || !bottomTextObj) return;
    const bool* show = std::any_cast<bool>(&(*args)[0]);
    if (show == nullptr || !*show) {
        bottomTextObj->SetActive(false);
        return;
    }
    bottomTextObj->SetActive(true);
    if (bottomText && args->size() > 1) {
        // The type must match exactly: a string literal stored in the any is a const char* and
        // would be ignored.
        if (const auto* text = std::any_cast<std::string>(&(*args)[1])) bottomText->SetText(*text);
    }
}

void UIGamePage::OnUseProp(const std::any& param) {
    if (const auto* info = std::any_cast<PropUseInfo>(&param)) UsePropItem(*info);
}

// Moves only the anchored y, while the two layouts change only size and scale, so hiding the bar
// and switching the banner layout do not disturb each other.
void UIGamePage::MoveBottom(float y, bool isAnim) {
    if (!bottomRect) return;
    // Needed for the instant move as well: a running slide would pull the bar away again on the
    // next frame.
    eng::tween::Kill(bottomRect.Get());
    if (isAnim)
        eng::ui::tweens::AnchorPosY(bottomRect.Get(), y, kBarMoveSeconds);
    else
        bottomRect->SetAnchoredPosition({bottomRect->AnchoredPosition().x, y});
}

void UIGamePage::ShowBottom(bool isAnim) { MoveBottom(0.0f, isAnim); }
void UIGamePage::HideBottom(bool isAnim) { MoveBottom(kBarHiddenY, isAnim); }

// Two flows share the entry. AddSpareSlot and ClearNail run on timers and pay at the end;
// BreakItem waits for the player and ends in OnUsePropBreakItem or in the panel's callback. Other
// types pass the checks and do nothing.
void UIGamePage::UsePropItem(const PropUseInfo& info) {
    LevelManager* driver = LevelController::instance().GetLevelManager();
    if (driver == nullptr || LevelGlobal::IsPropUseing()) return;
    const PropType type = info.propType;
    // Asked before the flag, the screen block and the bar are touched, so a refused prop costs
    // nothing and leaves nothing to undo.
    if ((type == PropType::AddSpareSlot || type == PropType::ClearNail) && RefusePropWithNothingToDo(type)) return;
    if (type == PropType::AddSpareSlot || type == PropType::ClearNail) {
        // The flag and the screen block are undone together in the inner callback. The prop acts
        // after 0.2 s and the rest follows 0.8 s later, so input is blocked for about 1 s.
        LevelGlobal::IsPropUseing() = true;
        Publish(Config::EventId_ScreenBlock);
        HideBottom(true);
        auto pay = info.consumeAction;
        eng::Weak<UIGamePage> self(this);
        eng::tween::DelayedCall(
            0.2f,
            [self, type, pay] {
                // Fetched again, because the level manager from the start of the call may be gone
                // after the delay.
                if (LevelManager* d = LevelController::instance().GetLevelManager()) {
                    if (type == PropType::AddSpareSlot)
                        d->UsePropAddSpareSlot();
                    else
                        d->UsePropClearNail();
                }
                eng::tween::DelayedCall(
                    0.8f,
                    [self, pay] {
                        if (self) self->ShowBottom(true);
                        Publish(Config::EventId_ScreenUnblock);
                        // Paid while the flag is still up, so no second prop can start before the
                        // first has been charged.
                        if (pay) pay();
                        LevelGlobal::IsPropUseing() = false;
                    },
                    false, self.Get());
            },
            false, this);
        return;
    }
    if (type == PropType::BreakItem) {
        LevelGlobal::IsPropUseing() = true;
        // Stored in a member because success arrives later as a separate bus event, which carries
        // no payment of its own.
        propBreakItemConsumeAction = info.consumeAction;
        driver->UsePropBreakItem();
        HideBottom(true);
        // This callback is the cancel path, run by the panel's button: the payment is dropped
        // unpaid, the bar returns and the level leaves its break mode.
        ShowBottomPropTips(type, [this] {
            LevelGlobal::IsPropUseing() = false;
            propBreakItemConsumeAction = nullptr;
            ShowBottom(true);
            if (LevelManager* d = LevelController::instance().GetLevelManager()) d->CancelPropBreakItem();
        });
    }
}

// The success path of BreakItem. Payment comes first, then closing the panel discards the cancel
// callback, so the level is not told to cancel.
void UIGamePage::OnUsePropBreakItem() {
    LevelGlobal::IsPropUseing() = false;
    // Emptied before the call, so a repeated event finds no payment and charges nothing.
    auto pay = std::move(propBreakItemConsumeAction);
    propBreakItemConsumeAction = nullptr;
    if (pay) pay();
    CloseBottomPropTips();
    ShowBottom(true);
}

void UIGamePage::SetShakeGuideActive(bool active) {
    if (shakeObj) shakeObj->SetActive(active);
}

void UIGamePage::SetGuideMaskActive(bool active) {
    if (!guideMaskRect) return;
    glm::vec2 size{0.0f};
    glm::vec3 worldPos{0.0f};
    // Size and place are read at each activation, so the mask follows the current screen
    // rectangle. If they cannot be read, the mask still appears with its former ones; switching
    // off skips the query.
    if (active && UIManager::instance().GetFullRectSizeDelta(size, worldPos)) {
        guideMaskRect->SetSizeDelta(size);
        guideMaskRect->SetPosition(worldPos);
    }
    guideMaskRect->GetGameObject()->SetActive(active);
}

void UIGamePage::ShowBottomPropTips(PropType type, std::function<void()> cb) {
    if (bottomPropTips) bottomPropTips->Init(type, std::move(cb));
}

void UIGamePage::CloseBottomPropTips() {
    if (bottomPropTips) bottomPropTips->Close();
}

void UIGamePage::PlayPropItemAnim(PropType type) {
    for (PropItem* item : propItems_) {
        if (item->propType == type) item->PlayAnim();
    }
}

void UIGamePage::StopPropItemAnim(PropType type) {
    for (PropItem* item : propItems_) {
        if (item->propType == type) item->StopAnim();
    }
}

// Returns true only if it started a tutorial, which OnSelectNail uses to decide whether to try the
// next one.
bool UIGamePage::CheckGameGuide(int guideType) {
    LevelManager* driver = LevelController::instance().GetLevelManager();
    // The null test on driver stands before IsGuidePause(), which needs the object; a tutorial
    // already running stops the check at once.
    if (PuzzlePorts::Get<GuideQueries>().IsGuiding() || driver == nullptr || driver->IsGuidePause() || !PuzzlePorts::Get<GuideQueries>().IsShowGuide(guideType))
        return false;
    switch (guideType) {
        case kGuideProp1:
            // Exactly 1, not "at most 1": with 0 or 2 remaining this tutorial does not start.
            if (driver->GetSpareObjRemain() != 1) return false;
            break;
        // No board condition of its own: its caller is the handler of the idle event.
        case kGuideProp2:
            break;
        case kGuideProp3:
            // Same count as the first tutorial, but only once the spare slots are at their
            // maximum.
            if (!driver->IsSpareObjMaxSlot() || driver->GetSpareObjRemain() != 1) return false;
            break;
        default:
            return false;
    }
    PuzzlePorts::Get<GuideQueries>().ShowGuide(guideType);
    return true;
}

void UIGamePage::OnSelectNail() {
    // With 1 remaining and the slots at their maximum both tutorials qualify; the order gives the
    // first one precedence, and the third starts only when the first did not.
    if (!CheckGameGuide(kGuideProp1)) CheckGameGuide(kGuideProp3);
}

void UIGamePage::On5SecWithoutTouch() { CheckGameGuide(kGuideProp2); }

// True only while no tutorial runs and the item has never been used, so a single use turns it off
// for that item.
bool UIGamePage::CheckItemPropGuidePrevious(int itemId) const {
    if (PuzzlePorts::Get<GuideQueries>().IsGuiding()) return false;
    return ItemController::instance().GetItemUseCount(itemId) <= 0;
}

}  // namespace Orvane
