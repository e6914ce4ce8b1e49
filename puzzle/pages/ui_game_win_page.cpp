/*
 * Runs the page after a win: it shows what was earned, plays it into the counters, and leads on to
 * the next level or the lobby. The rewards are expected to be in the player's stock already, so
 * InitView works back to the earlier totals and the entrance animates up to the present ones.
 * InitView starts the Entrance routine, which holds the screen block, counts up the cells and then
 * awaits FlyIn. Leaving goes through CheckInterAD, whose callback closes the page and publishes
 * the destination. StopEntrance undoes a half-played entrance, both on reopening and on disable.
 */
#include "puzzle/pages/ui_game_win_page.h"

#include <algorithm>
#include <utility>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/tesk_config.h"
#include "data/config/weekly_task_ports.h"
#include "data/items/item_id.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/system_unlock.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/loop/time.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/widget_ports.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/pages/child_lookup.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/guide_queries.h"
#include "puzzle/pages/level_schedule.h"
#include "puzzle/pages/prop_type.h"
#include "puzzle/pages/shop_page_ports.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;

constexpr int kGuideWinBack = 11;
// Compared with LevelId(), which has already moved on when this page shows, so 4 means that level
// 3 was just won.
constexpr int kWinBackLevel = 4;

void Publish(const char* id, std::any payload = {}) { PubSubManager::instance().Publish(id, std::move(payload)); }

bool Unlocked(SystemUnlockType type) { return SystemUnlock::IsSystemUnlock(type); }

void SetActive(const eng::Weak<eng::GameObject>& go, bool active) {
    if (auto* g = go.Get()) g->SetActive(active);
}

// Lets a component handle switch its whole game object. A Weak<GameObject> still picks the
// overload above, since a non-template wins on an equal match.
template <typename T>
void SetActive(const eng::Weak<T>& c, bool active) {
    if (auto* comp = c.Get()) comp->GetGameObject()->SetActive(active);
}

void SetCount(eng::ui::Text* text, int n) {
    if (text) text->SetText(std::to_string(n));
}

// A press effect is part of the look of these counters; the page adds it when the
// template has none.
PressEffect* EnsurePress(eng::GameObject* go) {
    // Null passes through, so a failed child lookup ends as a null effect, which Punch ignores.
    if (go == nullptr) return nullptr;
    if (auto* e = go->GetComponent<PressEffect>()) return e;
    return go->AddComponent<PressEffect>();
}

// A missing object counts as the world origin, so a flight can still be given both of its ends.
glm::vec3 WorldPos(const eng::GameObject* go) {
    return go != nullptr ? go->GetTransform()->Position() : glm::vec3(0.0f);
}

}  // namespace

// Opens the review page at most once per save, from the first configured level on. If REVIEW[0]
// were 5, winning level 5 makes LevelId() 6 and won 5, which is enough.
void UIGameWin::CheckReview() {
    const int won = LevelController::instance().LevelId() - 1;
    QuenraLogger::LogWarning("当前关卡", std::to_string(won));
    auto* player = DataSaveManager::instance().GetData<PlayerSaveData>();
    const auto& review = TeskConfig::data().REVIEW;
    if (player == nullptr || review.empty()) return;
    if (player->autoReview != 0 || won < review[0]) return;
    // Saved before the page opens, so dismissing the request still counts as having been asked.
    player->autoReview += 1;
    player->SaveData();
    UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIReviewPage));
}

// Runs up to three steps in order: the no-ads offer, the interstitial, then closeCB. Either ad
// step can drop out, and closeCB still follows once afterOffer runs.
void UIGameWin::CheckInterAD(std::function<void()> closeCB) {
    QuenraLogger::Log("准备展示胜利插屏");
    // The level just won, counted within its own level type, because the id already points at the
    // next one.
    const int n = LevelController::instance().GetLevelIdFromLevelType() - 1;
    const std::vector<int> schedule = LevelController::instance().GetInterInfo();
    // step 3 and 4: run now, or when the offer page is closed without buying
    auto afterOffer = [n, schedule, closeCB = std::move(closeCB)] {
        if (IsLevelScheduleDue(n, schedule)) {
            // Asked again here and not taken from the earlier check, so a no-ads purchase made in
            // the offer already suppresses this interstitial.
            if (!PuzzlePorts::Get<PurchaseQueries>().IsNotAD()) {
                NimbetSDK::instance().ShowInterstitial();
                QuenraLogger::LogWarning("Level", "播放插屏。。。");
            }
            // The weekly task advances whenever an ad was due, also for players who have ads
            // turned off.
            DataPorts::Get<WeeklyTaskReports>().AddTask(WeeklyTaskType::Inver, 1);
        }
        if (closeCB) closeCB();
    };
    // The offer has its own schedule, NO_ADS_INFO, separate from the one for interstitials. With
    // the offer open, the rest waits for it to call back.
    if (!PuzzlePorts::Get<PurchaseQueries>().IsNotAD() && IsLevelScheduleDue(n, TeskConfig::data().NO_ADS_INFO)) {
        PuzzlePorts::Get<NoAdsOffer>().Open(std::move(afterOffer));
        return;
    }
    afterOffer();
}

eng::GameObject* UIGameWinPage::Child(const char* path) const { return GetGameObject()->FindChild(path); }

// Looks up the widgets once and wires the buttons. Most lookups may come back empty, and the later
// code checks for that before using them.
void UIGameWinPage::InitEvent() {
    UIGameWin::InitEvent();
    eng::GameObject* go = GetGameObject();
    starBar = FindChildComponent<CurrencyBar>(go, "Top/CurrencyStarBar");
    easterBar = FindChildComponent<CurrencyBar>(go, "Top/CurrencyEaster");
    pigBtn = go->FindChild("Top/PigBtn");
    pigFill = FindChildComponent<eng::ui::Image>(go, "Top/PigBtn/Progress/Forward");
    if (eng::GameObject* progress = go->FindChild("Top/PigBtn/Progress"))
        pigText = progress->GetComponentInChildren<eng::ui::Text>(true);
    mask = FindChildComponent<eng::ui::CanvasGroup>(go, "Mask");
    panel = FindChildComponent<eng::ui::RectTransform>(go, "Panel");
    closeBtn = FindChildComponent<AButton>(go, "Panel/CloseBtn");
    maskBtnObj = go->FindChild("MaskBtn");
    giftBottom = go->FindChild("GiftBottomContainer");
    ribbon = go->FindChild("effect_caidai_win");
    flyStar = FindChildComponent<UIFly>(go, "UIFlyStar");
    flyPig = FindChildComponent<UIFly>(go, "UIFlyAdCard");
    flyEgg = FindChildComponent<UIFly>(go, "UIFlyEgg");
    streakBadge = go->FindChild("Panel/ItemWinningStreak");

    eng::GameObject* content = go->FindChild("Panel/Content");
    // Stands in for FindChild on content, giving null for each path if the content node itself is
    // absent.
    auto under = [content](const char* path) { return content ? content->FindChild(path) : nullptr; };
    levelText = FindChildComponent<eng::ui::Text>(content, "Level");
    lineReward = under("Line_Reward");
    lineCollect = under("Line_Collect");
    reward2 = under("RewardParent/Reward2");
    reward3 = under("RewardParent/Reward3");
    count1 = FindChildComponent<eng::ui::Text>(content, "RewardParent/Reward1/Count");
    count2 = FindChildComponent<eng::ui::Text>(content, "RewardParent/Reward2/Count");
    count3 = FindChildComponent<eng::ui::Text>(content, "RewardParent/Reward3/Count");
    reward3Image = FindChildComponent<eng::ui::Image>(content, "RewardParent/Reward3/Image");
    starRing = under("RewardParent/Reward1/effect_guangquan");
    pigRing = under("RewardParent/Reward2/effect_guangquan");
    itemCollection = under("ItemCollection");
    nextGroup = under("NextBtnRect");
    continueGroup = under("ContinueBtn");
    nextRect = FindChildComponent<eng::ui::RectTransform>(content, "NextBtnRect/Btn");
    continueRect = FindChildComponent<eng::ui::RectTransform>(content, "ContinueBtn/Btn");

    // Needs the bar and pig lookups above. The counters carry the effect on their own object, the
    // reward cells on their Image child.
    starBarPress = EnsurePress(starBar ? starBar->GetGameObject() : nullptr);
    pigBtnPress = EnsurePress(pigBtn.Get());
    starImagePress = EnsurePress(under("RewardParent/Reward1/Image"));
    pigFigurePress = EnsurePress(under("RewardParent/Reward2/Image"));
    easterBarPress = EnsurePress(easterBar ? easterBar->GetGameObject() : nullptr);
    reward3Press = EnsurePress(under("RewardParent/Reward3/Image"));

    if (auto* b = FindChildComponent<AButton>(content, "NextBtnRect/Btn")) b->SetClickCallback([this] { OnNextBtnClick(); });
    if (auto* b = FindChildComponent<AButton>(content, "ContinueBtn/Btn"))
        b->SetClickCallback([this] { OnContinueBtnClick(); });
    if (closeBtn) closeBtn->SetClickCallback([this] { OnCloseBtnClick(); });
    if (auto* b = FindChildComponent<AButton>(go, "MaskBtn")) b->SetClickCallback([this] { OnMaskBtnClick(); });
}

// Accepts the payload by value or behind a shared_ptr. Anything else, including a null pointer,
// leaves the defaults, which means no reward and no callback.
void UIGameWinPage::TakePayload() {
    const std::any& data = Data();
    UIGameWinPageVo vo;
    if (const auto* v = std::any_cast<UIGameWinPageVo>(&data)) {
        vo = *v;
    } else if (const auto* p = std::any_cast<std::shared_ptr<UIGameWinPageVo>>(&data); p && *p) {
        vo = **p;
    }
    lastWinningStreakLv = vo.lastWinningStreakLv;
    rewardInfo = vo.rewardInfo;
    starNum = vo.starNum;
    // Moved out of the local copy, so the payload held by the page data keeps its own callback.
    onAccept = std::move(vo.OnAccept);
}

void UIGameWinPage::InitView() {
    UIGameWin::InitView();
    Publish(Config::EventId_PlayAudio, std::string("GameWin"));
    StopEntrance();  // opened again while shown: the new opening starts over
    TakePayload();
    // Opens the gate for one Leave in this showing.
    left_ = false;
    flying_ = 0;
    maskClickAction = nullptr;

    auto& flow = LevelController::instance();
    // The base amount plus one coin for each universal card counted as used: a base of 10 and 2
    // cards give 12.
    getPig = GlobalConfig::LevelWin_GetPig() + LevelGlobal::GetItemUseCount(kItemUniversalCard);
    isNormalLevel = flow.CurLevelType() == LevelType::Normal;
    isBuildLevel = flow.CurLevelType() == LevelType::Build;
    isEasterLevel = flow.CurLevelType() == LevelType::Easter;
    // the eggs a normal win earns now
    const int eggs = PuzzlePorts::Get<EasterLevels>().GetStreakEggNum();

    const bool streakUnlocked = Unlocked(SystemUnlockType::WinningStreak);
    if (auto* badge = streakBadge.Get()) {
        badge->SetActive(streakUnlocked);
        // Starts the badge at the level before the win; Entrance later plays the step up to the
        // current one.
        if (streakUnlocked) PuzzlePorts::Get<WinningStreakBadges>().BadgeInit(badge, lastWinningStreakLv);
    }

    // Eggs earned by this win need the collection strip even when the level itself collects
    // nothing.
    const bool withCollect = flow.HasLevelCollection() || eggs >= 1;
    SetActive(itemCollection, withCollect);
    SetActive(lineCollect, withCollect);
    SetActive(lineReward, !withCollect);
    if (withCollect && itemCollection) PuzzlePorts::Get<CollectionStrips>().ItemCollectionInit(itemCollection.Get());
    ApplyLayout(withCollect, streakUnlocked);

    const bool hasReward = rewardInfo.id != 0;
    // An Easter level grants its own stars, maybe none: the bar starts from before those
    // and only they fly.
    curStarCount = isEasterLevel && hasReward ? starNum : GlobalConfig::LevelWin_GetStar();
    // The pig takes part on normal levels only, and then only when it is valid and unlocked.
    isShowPig = isNormalLevel && PuzzlePorts::Get<PiggyBankLooks>().IsValid() && Unlocked(SystemUnlockType::Pig);
    // The stock already contains the new stars: with 120 owned and 20 earned the bar opens at 100.
    // The floor of 0 covers a stock smaller than the gain.
    lastStar = std::max(0, WidgetPorts::Get<ItemShelf>().ItemCount(static_cast<int>(ItemId::Star)) - curStarCount);
    // Not below 0, which also keeps the bounds of the clamp below in order, as std::clamp
    // requires.
    maxPig = std::max(0, PuzzlePorts::Get<PiggyBankLooks>().FullVal());
    // With a full value of 500, 505 coins and 12 earned, curPig is 500 and lastPig 488, so the bar
    // fills from 488 to 500 and does not overshoot.
    curPig = std::min(PuzzlePorts::Get<PiggyBankLooks>().Coins(), maxPig);
    lastPig = std::clamp(curPig - getPig, 0, maxPig);
    if (starBar) starBar->SetNum(lastStar);
    ShowPig(lastPig);

    // CountUp reads its starting values from these members, so a second opening must set them back
    // to zero.
    lastStarCount = lastPigCount = lastReward3Count = 0;
    curRewar3Count = 0;
    if ((isBuildLevel || isEasterLevel) && hasReward) {
        curRewar3Count = rewardInfo.count;
        auto& table = GameConfig::ConfigData::game_itemprop;
        // If the table or the row is missing, the cell keeps the picture it has.
        if (const auto* row = table ? table->GetById(rewardInfo.id) : nullptr; row && reward3Image) {
            reward3Image->SetSpriteName("Items/" + row->icon_path);
            reward3Image->SetNativeSize();
        }
        if (isEasterLevel) {
            // The egg bar also opens at the total before this reward and catches up when the first
            // egg lands.
            if (easterBar) easterBar->SetNum(std::max(0, WidgetPorts::Get<ItemShelf>().ItemCount(static_cast<int>(ItemId::EasterEgg)) - rewardInfo.count));
        }
    }
    SetActive(easterBar, false);
    curPigCount = getPig;
    SetCount(count1.Get(), 0);
    SetCount(count2.Get(), 0);
    SetCount(count3.Get(), 0);

    // Build levels show a fixed text. The others show the level just won, one below the current
    // id: 13 reads as 12. Easter levels use their own numbering.
    if (levelText) {
        if (isBuildLevel)
            levelText->SetText(LanguageManager::GetLanguageTxt(9059));
        else
            levelText->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(42),
                                             (isEasterLevel ? flow.GetLevelIdFromLevelType() : flow.LevelId()) - 1));
    }

    // From here the page is set to the opening frame of the entrance: effects and bars hidden,
    // panel at scale 0, mask transparent. Entrance brings them in from these values.
    SetActive(reward2, isShowPig);
    SetActive(ribbon, false);
    SetActive(starRing, false);
    SetActive(pigRing, false);
    SetActive(starBar, false);
    SetActive(pigBtn, false);
    if (panel) panel->SetLocalScale(glm::vec3(0.0f));
    if (mask) mask->SetAlpha(0.0f);
    SetActive(maskBtnObj, false);
    // Normal levels get the next button; build and Easter levels get the third reward cell and the
    // continue button.
    SetActive(nextGroup, isNormalLevel);
    SetActive(reward3, !isNormalLevel);
    SetActive(continueGroup, !isNormalLevel);
    SetActive(flyStar, false);
    SetActive(flyPig, false);
    SetActive(flyEgg, false);

    OnDepthChanged();
    eng::StartRoutine(*this, Entrance());
    GameTrackEvent::TrackEvent("Settlement_Popup_show");
    // Called after the totals above were read, so a change it makes to the stock cannot shift the
    // starting values of the counters.
    if (onAccept) onAccept();
}

// The collection strip needs a taller panel, 760 instead of 650, and the streak badge needs the
// panel 120 higher.
void UIGameWinPage::ApplyLayout(bool withCollect, bool streakUnlocked) {
    if (panel) {
        panel->SetSizeDelta({618.0f, withCollect ? 760.0f : 650.0f});
        panel->SetAnchoredPosition({0.0f, streakUnlocked ? 120.0f : 0.0f});
    }
    if (nextRect) nextRect->SetAnchoredPosition({0.0f, withCollect ? 0.0f : -20.0f});
    // Moved only when neither strip nor badge is there; in the other cases it stays where it
    // already is.
    if (continueRect && !withCollect && !streakUnlocked) continueRect->SetAnchoredPosition({0.0f, -20.0f});
}

// An empty or unconfigured pig has maxPig 0 and shows an empty bar instead of dividing by zero.
// 250 of 500 fills half.
void UIGameWinPage::ShowPig(int coins) {
    SetCount(pigText.Get(), coins);
    if (pigFill) pigFill->SetFillAmount(maxPig > 0 ? static_cast<float>(coins) / static_cast<float>(maxPig) : 0.0f);
}

// The tween keeps a reference to shown, so it must be a member of the page and not a local. The
// label is passed as the tween's target, which is how StopEntrance finds and kills it.
void UIGameWinPage::CountUp(eng::ui::Text* text, int& shown, int to) {
    if (text == nullptr) return;
    eng::Weak<eng::ui::Text> label(text);
    eng::tween::To<int>([&shown] { return shown; },
                        [&shown, label](int v) {
                            shown = v;
                            SetCount(label.Get(), v);
                        },
                        to, kCountSeconds, text);
}

// Plays in fixed beats: 1 second of ribbon, 0.5 for mask and panel, 1 for the cells to count up,
// and then the flights. Taps are blocked for about 2.5 seconds until the flights begin.
eng::Routine UIGameWinPage::Entrance() {
    entranceRunning_ = true;
    Publish(Config::EventId_ScreenBlock);
    // Remembers that this page owes an unblock, so a stop at any of the waits below can still pay
    // it.
    blockHeld_ = true;
    SetActive(ribbon, true);
    co_await eng::WaitForSeconds(1.0f);

    if (mask) eng::ui::tweens::Fade(mask.Get(), 1.0f, 0.3f);
    SetActive(starBar, true);
    SetActive(easterBar, isEasterLevel);
    SetActive(pigBtn, isShowPig);
    // A delay of 0.1 and 0.3 of growth end at 0.4 seconds, inside the 0.5 second wait that
    // follows.
    if (panel) eng::tween::Scale(panel.Get(), 1.0f, 0.3f).SetEase(eng::tween::Ease::OutBack).SetDelay(0.1f);
    co_await eng::WaitForSeconds(0.5f);

    // Easter levels skip the gift strip.
    if (!isEasterLevel && LevelController::instance().IsGiftBottomShow(true) && giftBottom) {
        giftBottom->SetActive(true);
        PuzzlePorts::Get<GiftBottomStrip>().Init(giftBottom.Get(), "Win_1");
    }
    if (Unlocked(SystemUnlockType::WinningStreak) && streakBadge) {
        streakBadge->SetActive(true);
        PuzzlePorts::Get<WinningStreakBadges>().BadgePlayAdd(streakBadge.Get(), lastWinningStreakLv, PuzzlePorts::Get<WinningStreakLevel>().Lv());
    }

    CountUp(count1.Get(), lastStarCount, curStarCount);
    if (isShowPig) CountUp(count2.Get(), lastPigCount, curPigCount);
    if (isBuildLevel || isEasterLevel) CountUp(count3.Get(), lastReward3Count, curRewar3Count);

    co_await eng::WaitForSeconds(1.0f);
    // Released before the flights, because the mask button that cuts them short needs taps to get
    // through.
    ReleaseBlock();
    co_await FlyIn();

    // Comes after the flights have ended, and opens either the guide or the review check, not
    // both. The other level types show neither.
    if (isNormalLevel) {
        if (PuzzlePorts::Get<GuideQueries>().IsShowGuide(kGuideWinBack) && LevelController::instance().LevelId() == kWinBackLevel)
            PuzzlePorts::Get<GuideQueries>().ShowGuide(kGuideWinBack);
        else
            CheckReview();
    }
    entranceRunning_ = false;
}

// One of the fly-ins: count items from a reward cell to its counter. The first arrival
// starts the counter's count-up; each later departure punches the cell and restarts its
// light ring; each later arrival punches the counter.
void UIGameWinPage::Fly(UIFly* fly, const Flight& f) {
    // Leaves before the counter is raised; otherwise FlyIn would wait for a flight that does not
    // exist.
    if (fly == nullptr) return;
    // Raised before Play, so the matching decrement in the end callback cannot come first.
    ++flying_;
    fly->SetMaxCount(f.count);
    fly->onOneStepComplete = f.firstArrival;
    // The ring's timer is passed as a pointer to a page member, so the time of the last restart
    // carries over from one departing item to the next.
    fly->onStepStart = [this, cell = f.cell, ring = f.ring, timer = f.ringTimer] {
        Punch(cell);
        RestartRing(ring, *timer);
    };
    fly->onStepComplete = [this, counter = f.counter] { Punch(counter); };
    // The end callback lowers the count that FlyIn waits on.
    fly->Play(WorldPos(f.from), WorldPos(f.to), [this] { --flying_; });
}

eng::Routine UIGameWinPage::FlyIn() {
    // Stars fly from the first cell's count label to the star bar. The bar refreshes its number
    // itself when the first one lands.
    Fly(flyStar.Get(), {curStarCount, count1 ? count1->GetGameObject() : nullptr,
                        starBar ? starBar->GetGameObject() : nullptr,
                        [this] {
                            if (starBar) starBar->UpdateNum(true);
                        },
                        starImagePress.Get(), starRing.Get(), &playCoinEffectTimer, starBarPress.Get()});
    // The pig has no currency bar to refresh itself, so its first arrival starts a tween of
    // lastPig up to curPig that redraws text and fill. Its target is pigBtn, which StopEntrance
    // uses to kill it.
    if (isShowPig) {
        Fly(flyPig.Get(), {getPig, count2 ? count2->GetGameObject() : nullptr, pigBtn.Get(),
                           [this] {
                               eng::tween::To<int>([this] { return lastPig; },
                                                   [this](int v) {
                                                       lastPig = v;
                                                       ShowPig(v);
                                                   },
                                                   curPig, kCountSeconds, pigBtn.Get());
                           },
                           pigFigurePress.Get(), pigRing.Get(), &playPigEffectTimer, pigBtnPress.Get()});
    }
    // StopFlights looks at the flights when it runs, so the egg flight started just below is
    // covered as well.
    ArmMask([this] { StopFlights(); });
    if (isEasterLevel && rewardInfo.id != 0) {
        Fly(flyEgg.Get(), {rewardInfo.count, count3 ? count3->GetGameObject() : nullptr,
                           easterBar ? easterBar->GetGameObject() : nullptr,
                           [this] {
                               if (easterBar) easterBar->UpdateNum(true);
                           },
                           reward3Press.Get(), starRing.Get(), &playCoinEffectTimer, easterBarPress.Get()});
    }
    // Passes at once if no flight could be started, for the count is then still 0.
    co_await eng::WaitUntil([this] { return flying_ <= 0; });
    // Disarms the mask when the flights ended without being skipped, so it does not go on catching
    // taps.
    maskClickAction = nullptr;
    SetActive(maskBtnObj, false);
}

void UIGameWinPage::StopFlights() {
    for (UIFly* fly : {flyStar.Get(), flyPig.Get(), flyEgg.Get()}) {
        if (fly && fly->IsPlaying()) fly->StopPlay();
    }
}

// Starts the tap count afresh, so taps made for an earlier action do not count toward this one.
void UIGameWinPage::ArmMask(std::function<void()> action) {
    maskClickAction = std::move(action);
    maskClickCount = 0;
    SetActive(maskBtnObj, true);
}

void UIGameWinPage::OnMaskBtnClick() {
    if (!maskClickAction) return;
    // The first tap is just counted and the second runs the action, so one stray tap does not skip
    // the flights.
    if (++maskClickCount < 2) return;
    // Taken out before the call, so the action may arm the mask again without being overwritten.
    // The explicit null is needed because a moved-from std::function has no guaranteed state.
    auto action = std::move(maskClickAction);
    maskClickAction = nullptr;
    SetActive(maskBtnObj, false);
    action();
}

void UIGameWinPage::RestartRing(eng::GameObject* ring, float& lastRestart) {
    if (ring == nullptr) return;
    const auto now = static_cast<float>(eng::Time::RealTimeSinceStart());
    // Items can depart faster than the effect plays. Restarts that come too soon are dropped and
    // leave the timer alone, so the interval runs from the last real restart.
    if (now - lastRestart <= kRingRestartSeconds) return;
    lastRestart = now;
    // Switching the object off and on again makes its effect start over.
    ring->SetActive(false);
    ring->SetActive(true);
}

void UIGameWinPage::Punch(PressEffect* effect) {
    if (effect) effect->Effect4();
}

// Next and close lead to the same place; they differ in the close_type that is tracked, 0 or 2.
void UIGameWinPage::OnNextBtnClick() { Leave(0); }
void UIGameWinPage::OnCloseBtnClick() { Leave(2); }
// Continue stands on build and Easter levels only and always goes back to the lobby.
void UIGameWinPage::OnContinueBtnClick() { Leave(kNoCloseTrack); }

// One leave per opening: a second tap, or an offer page closing late, must not load
// the next level twice.
void UIGameWinPage::Leave(int closeType) {
    // Checked again inside the callback, which can run much later when the no-ads offer opens in
    // between.
    if (left_) return;
    eng::Weak<UIGameWinPage> self(this);
    CheckInterAD([self, closeType] {
        if (!self || self->left_) return;
        self->left_ = true;
        // noted before closing: the close may run what unlocks it
        const bool toLobby = closeType == kNoCloseTrack || !self->isNormalLevel || Unlocked(SystemUnlockType::Build);
        // Nothing after this line touches the page, so the event and the tracking do not depend on
        // it outliving its own close.
        self->Close();
        if (toLobby)
            Publish(Config::EventId_Game_LevelExit, LevelExitType::Win);
        else
            Publish(Config::EventId_Game_LevelNext);
        if (closeType != kNoCloseTrack) GameTrackEvent::TrackEvent("Settlement_Popup_close", {{"close_type", closeType}});
    });
}

void UIGameWinPage::Close() {
    UIGameWin::Close();
    // Takes back the strip that Entrance may have placed; the call is made whenever the container
    // exists, shown or not.
    if (giftBottom) PuzzlePorts::Get<GiftBottomStrip>().Remove(giftBottom.Get());
}

// Closed during the entrance: the routine stops with the page, so the screen block it
// holds and the flights it started end here, and the next opening starts clean.
void UIGameWinPage::OnDisable() {
    // Runs before the base class, while the page's widgets and members can still be used for the
    // cleanup.
    StopEntrance();
    UIGameWin::OnDisable();
}

// Brings the page back to rest from any point of the entrance. The routines stop first, so that
// none can start another flight or tween while the rest is being cleared. It can be called when
// nothing is running.
void UIGameWinPage::StopEntrance() {
    eng::StopAllRoutines(*this);
    entranceRunning_ = false;
    maskClickAction = nullptr;
    for (UIFly* fly : {flyStar.Get(), flyPig.Get(), flyEgg.Get()}) {
        if (fly && fly->IsPlaying()) fly->Close();
    }
    // Set after the loop, so end callbacks that fire while the flights close cannot leave the
    // count off zero.
    flying_ = 0;
    // These are the targets given to the count-ups and the pig tween. Those tweens write to page
    // members, so one left running would disturb the values of the next opening.
    for (const eng::Object* target : {static_cast<const eng::Object*>(count1.Get()),
                                      static_cast<const eng::Object*>(count2.Get()),
                                      static_cast<const eng::Object*>(count3.Get()),
                                      static_cast<const eng::Object*>(pigBtn.Get())}) {
        if (target) eng::tween::Kill(target);
    }
    ReleaseBlock();
}

// Both Entrance and StopEntrance call this. The flag lets one unblock out for each block taken,
// and it is cleared before publishing so that a nested call does nothing.
void UIGameWinPage::ReleaseBlock() {
    if (!blockHeld_) return;
    blockHeld_ = false;
    Publish(Config::EventId_ScreenUnblock);
}

}  // namespace Orvane
