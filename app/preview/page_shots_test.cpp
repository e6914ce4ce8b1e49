#include <SDL.h>
#include <SDL_image.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/preview/page_preview.h"
#include "app/showcase/showcase.h"
#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "engine/core/cs_format.h"
#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/system/calendar.h"
#include "engine/system/screen.h"
#include "engine/template/template.h"
#include "engine/testing/worlds/hidden_gl_window.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/guide/ui_guide_page.h"
#include "lobby/home/ui_lobby_page.h"
#include "lobby/pages/collect_page.h"
#include "lobby/pages/daily_sign_page.h"
#include "lobby/pages/profile_controller.h"
#include "lobby/pages/ranking_controller.h"
#include "lobby/pages/skin_controller.h"
#include "lobby/pages/skin_page.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/async/component_routines.h"
#include "events/progress/collection/collection_install.h"
#include "events/progress/collection/collection_personal_controller.h"
#include "events/progress/collection/collection_race_controller.h"
#include "events/progress/race/race_controller.h"
#include "events/progress/turntable/turntable_controller.h"
#include "events/progress/turntable/turntable_page.h"
#include "events/progress/weekly/weekly_task_controller.h"
#include "events/seasonal/easter/easter_act_controller.h"
#include "events/seasonal/easter/easter_page_vo.h"
#include "events/seasonal/streak/streak_act_page_vo.h"
#include "events/seasonal/streak/streak_activity_controller.h"
#include "events/seasonal/streak/streak_badges.h"
#include "events/seasonal/streak/winning_streak_controller.h"
#include "events/seasonal/kitchen/sweet_kitchen_controller.h"
#include "events/seasonal/rebate/recharge_rebate_controller.h"
#include "events/seasonal/supply/unlimit_supply_controller.h"
#include "framework/time/event_calendar.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/ui_anim_page.h"
#include "data/startup/system_unlock.h"
#include "data/startup/system_unlock_testing.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/pages/event_page_ports.h"
#include "events/progress/pass/pass_controller.h"
#include "events/progress/pass/pass_page_vo.h"
#include "puzzle/pages/page_test_assets.h"
#include "data/config/level_rows.h"
#include "puzzle/pages/game_layer_item.h"
#include "puzzle/pages/prop_item.h"
#include "puzzle/pages/prop_type.h"
#include "puzzle/pages/ui_game_page.h"
#include "puzzle/pages/ui_game_revive_page.h"
#include "puzzle/pages/ui_game_start_page.h"
#include "data/homebuild/home_build_save_link.h"
#include "data/items/item_controller.h"
#include "data/config/tesk_config.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/host/fake_host.h"
#include "data/save/shop_home_records.h"
#include "lobby/build/build_home_controller.h"
#include "framework/time/event_calendar.h"
#include "puzzle/pages/event_page_ports.h"
#include "shop/pages/gift_bottom_strip.h"
#include "shop/rewards/reward_page_vo.h"
#include "shop/rewards/special_reward_pages.h"

// Every in-game page drawn in each of the four languages, in one process and one GL
// context: the picture is not blank, every label shows text inside its rect, and no
// label's text runs out of its rect, into an image beside it or into another label.
// A label's pixels are what changes when that label alone turns see-through, so the
// checks follow the templates. Needs a display (CI runs Xvfb); skipped without one.
namespace Orvane {
namespace {

using testing::SetUnlocked;

// ---- The pages: one row per page and state; a page added later gets its row here. ----

struct PageShot {
    const char* name;  // letters and digits: part of the test's and the picture's names
    const char* page;  // the page's name in the page registry
    std::function<std::any()> payload = [] { return std::any(); };
    // Changes to the neutral player and the features' answers before the page opens.
    std::function<void()> setup = [] {};
    // Runs on the open page before it settles and is drawn: what a level's start sends,
    // a text the page's code picks at random.
    std::function<void(eng::GameObject*)> adjust = [](eng::GameObject*) {};
    bool christmas = false;  // the festival's variant of the page
    // Labels another part of the page covers by design (paths from the page's root).
    std::set<std::string> covered = {};
};

std::any PropOffer(PropType type) {
    auto vo = std::make_shared<UIGamePropPageVo>();
    vo->propType = type;
    vo->itemId = PropItemId(type);
    if (type == PropType::UnlockBox) vo->param = 2;
    return vo;
}

std::any Revive(ReviveType type) {
    auto vo = std::make_shared<UIGameRevivePageVo>();
    vo->reviveType = type;
    vo->failType = FailType::Fail;
    return vo;
}

std::any Fail(int streakLevel) {
    auto vo = std::make_shared<UIGameFailPageVo>();
    vo->failType = FailType::Fail;
    vo->lastWinningStreakLv = streakLevel;
    return vo;
}

// Opens or closes a feature at the player's level.
void InStreak() {
    SetUnlocked(SystemUnlockType::WinningStreak, true);
    auto& streaks = testing::InstallScriptedStreaks();
    streaks.lv = [] { return 3; };
    streaks.inActivity = [] { return true; };
    streaks.progress = [] { return std::string("3/5"); };
}

// The winning streak at `lv` with its own widgets in the pages' slots.
std::function<void()> StreakAt(int lv) {
    return [lv] {
        SetUnlocked(SystemUnlockType::WinningStreak, true);
        testing::InstallScriptedStreaks().lv = [lv] { return lv; };
        PuzzlePorts::Install<WinningStreakBadges>(MakeStreakBadges());
    };
}

std::any WonFromStreak(int lastLv) {
    auto vo = std::make_shared<UIGameWinPageVo>();
    vo->lastWinningStreakLv = lastLv;
    return vo;
}

// The charge gift on offer for half an hour more.
void ChargeGiftOn() {
    auto& record = *DataSaveManager::instance().GetData<WinningStreakSaveData>();
    record.chargeGiftIsHadShow = true;
    record.chargeGfitEndTimeStamp = Quenra::UI::Util::EventCalendar::Now() + 1800;
    WinningStreakController::instance().Init();
}

// The supply's chain at its second step with a third of the bar, on a weekday.
void SupplyOn() {
    SetUnlocked(SystemUnlockType::UnlimitSupply, true);
    auto& record = *DataSaveManager::instance().GetData<UnlimitSupplySaveData>();
    record = UnlimitSupplySaveData{};
    record.curSupplyId = 2;
    record.curScore = 10;
    UnlimitSupplyController::instance().Init();
}

// This week's kitchen in the theme given, with four wins: stage 1 reached, stage 2 on its way.
std::function<void()> KitchenOn(int theme) {
    return [theme] {
        SetUnlocked(SystemUnlockType::SweetKitchen, true);
        const std::int64_t now = Quenra::UI::Util::EventCalendar::Now();
        auto& record = *DataSaveManager::instance().GetData<SweetKitchenSaveData>();
        record = SweetKitchenSaveData{};
        record.id = theme;
        record.startTimeStamp = now - 3600;
        record.endTimeStamp = now + 20 * 3600;
        record.getAwardEndTimeStamp = record.endTimeStamp + 43200;
        record.nextStartTime = record.endTimeStamp + 6 * 86400;
        record.lastRestDataTime = now;
        record.canAwardList = {1};
        record.curPassCnt = 1;
        SweetKitchenController::instance().Init();
    };
}

// The rebate's first round after `bought` purchases, the boxes of the first `claimed` taken.
std::function<void()> RebateAt(int bought, bool claimed) {
    return [bought, claimed] {
        SetUnlocked(SystemUnlockType::RechargeRebate, true);
        auto& record = *DataSaveManager::instance().GetData<RechargeRebateSaveData>();
        record = RechargeRebateSaveData{};
        record.payCnt = bought;
        if (claimed) record.getAwardList = {1, 2, 3};
        RechargeRebateController::instance().Init();
    };
}

// A streak challenge joined an hour ago with `wins` so far, or broken after them.
std::function<void()> ChallengeRun(int wins, bool broken) {
    return [wins, broken] {
        const std::int64_t now = Quenra::UI::Util::EventCalendar::Now();
        auto& record = *DataSaveManager::instance().GetData<StreakActivitySaveData>();
        record = StreakActivitySaveData{};
        record.isJoin = !broken;
        record.StartTimeStamp = now - 3600;
        record.EndTimeStamp = now + 23 * 3600;
        record.endJoinTimeStamp = now + 30 * 3600;
        record.StreakCnt = broken ? 0 : wins;
        record.LastStreakCnt = broken ? wins : 0;
        record.isInterrupt = broken;
    };
}

std::any ChallengeShows(StreakActOpenType type) {
    auto vo = std::make_shared<UIStreakActPageVo>();
    vo->openType = type;
    vo->isCountDown = type != StreakActOpenType::ShowFail;
    return vo;
}

// A rules page with its parts popped in: the first tap skips the pop-in.
void PopInDone(eng::GameObject* page) {
    if (auto* rules = page->GetComponent<UIAnimPage_1>()) rules->OnBtnClick();
}

// The level start as the game page hears it: the hand-out flies.
void HandOutFlying(eng::GameObject*) {
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelLoaded);
}

// The title and the bar's props are filled once the level is loaded.
void LevelLoaded(eng::GameObject*) { PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelLoaded); }

// The game page in play, with something more shown on it.
std::function<void(eng::GameObject*)> InPlay(std::function<void(UIGamePage&)> more) {
    return [more](eng::GameObject* go) {
        LevelLoaded(go);
        if (auto* page = go->GetComponent<UIGamePage>()) more(*page);
    };
}

// Four digits: the widest level number a player reaches.
void WidestLevel() { DataSaveManager::instance().GetData<PlayerSaveData>()->level = 1234; }

// The banner shows as soon as the page asks for it.
void WithBanner() {
    TeskConfig::data().BANNER_INFO = {0, -1};
    testing::InstallScriptedShop().notAD = [] { return false; };
}
void BannerShown(UIGamePage& page) {
    page.CheckIsShowBanner();
    eng::host::FakeHost::Install().Inject("NimbetSDKCallBack", "onBannerShow");
    for (int i = 0; i < 2; ++i) eng::loop::Step(1.0f / 60.0f);
}

// The hammer waits for a plate: the bar goes down and the tip panel says what to do, filled
// the first time it is shown.
void HammerArmed(UIGamePage& page) {
    page.HideBottom(false);
    page.ShowBottomPropTips(PropType::BreakItem, nullptr);
}

void MagnetFree(UIGamePage& page) {
    for (PropItem* item : page.PropItems())
        if (item->propType == PropType::ClearNail) item->SetFree();
}

// The streak fail page shows one of two tips at random; each gets its row.
std::function<void(eng::GameObject*)> StreakTip(int textId) {
    return [textId](eng::GameObject* page) {
        if (eng::GameObject* desc = page->FindChild("Panel/Desc"))
            if (auto* text = desc->GetComponent<eng::ui::Text>()) text->SetText(LanguageManager::GetLanguageTxt(textId));
    };
}

// The tutorial overlay as an Easter step leaves it: the text box, the continue button
// and a gesture finger.
void EasterGuide(eng::GameObject* page) {
    auto* guide = page->GetComponent<UIGuidePage>();
    if (guide == nullptr) return;
    guide->SetEasterDesc(7119);
    guide->ActiveContinue(true);
    guide->ActiveFingerRotate(true);
}

// The win page after its entrance and fly-in; the level line as after winning level 12.
void WinSettled(eng::GameObject* page) {
    for (int i = 0; i < 60 * 5; ++i) eng::loop::Step(1.0f / 60.0f);
    if (eng::GameObject* level = page->FindChild("Panel/Content/Level"))
        if (auto* text = level->GetComponent<eng::ui::Text>())
            text->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(42), 12));
}

// A hard level's start page: the hint beside the start label.
void HardLevel(eng::GameObject* page) {
    if (eng::GameObject* tip = page->FindChild("Panel/StartBtn/Tips2")) tip->SetActive(true);
    if (eng::GameObject* label = page->FindChild("Panel/StartBtn/Text")) {
        eng::Transform* t = label->GetTransform();
        t->SetLocalPosition({UIGameStartPage::kLabelShiftX, t->LocalPosition().y, 0.0f});
    }
}

// The bar's props show their counts once the level is set up.
void PropsUpdated(eng::GameObject*) { PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_UpdateProp); }

// A level of three layers: two markers under the title, the first one filled.
void ThreeLayers(eng::GameObject* page) {
    PropsUpdated(page);
    GameConfig::Game_LevelCfg row;
    row.info_scale = "x|1.0|1.1";
    if (eng::GameObject* layers = page->FindChild("GameLayerItem"))
        if (auto* item = layers->GetComponent<GameLayerItem>()) item->Init(&row);
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_UpdateLayerItem);
    for (int i = 0; i < 70; ++i) eng::loop::Step(1.0f / 60.0f);
}

// The lobby of a player at level 20 (every tab open, the home list and weekly buttons
// shown), on one tab after its opening switch.
void LobbyPlayer() {
    if (auto* player = DataSaveManager::instance().GetData<PlayerSaveData>()) player->level = 20;
}
std::any LobbyOpening() { return std::make_shared<UILobbyPageVo>(); }
// The same player with today's area ranking computed, in an area or in none (-1).
std::function<void()> RankPlayer(int area) {
    return [area] {
        LobbyPlayer();
        auto& player = *DataSaveManager::instance().GetData<PlayerSaveData>();
        player.areaId = area;
        player.currentSkinId = 1;
        SkinController::instance().Init();
        RankingController::instance().Init();
    };
}
std::function<void(eng::GameObject*)> OnTab(int tab) {
    return [tab](eng::GameObject* go) {
        for (int i = 0; i < 60; ++i) eng::loop::Step(1.0f / 60.0f);
        if (auto* lobby = go->GetComponent<UILobbyPage>(); lobby && tab != 1)
            eng::StartRoutine(*lobby, lobby->ChangePage(tab, false));
    };
}

// A player at level 20 with 60 stars: the first home built and its reward taken, the second
// two steps in, the third locked; time-limited home 10001 obtained when `limited`, which then
// is the kind being built.
std::function<void()> HomePlayer(bool limited) {
    return [limited] {
        auto* player = DataSaveManager::instance().GetData<PlayerSaveData>();
        player->level = 20;
        player->guideDic["18"] = 1;  // the bonus-level tutorial was seen
        auto& record = *DataSaveManager::instance().GetData<BuildHomeData>();
        record = BuildHomeData{};
        BuildHomeDataProess first;
        first.Group = 1;
        first.BuildId = 5;
        first.isComplete = 1;
        first.isGetReward = 1;
        BuildHomeDataProess second;
        second.Group = 2;
        second.BuildId = 2;
        second.CostMoney = 12;
        record._buildHomeDataProesses = {first, second};
        GameConfig::InstallHomeBuildSaveLink();
        auto& homes = BuildHomeController::instance();
        homes.Init();
        if (limited) homes.UpdateTimeLimitData(10001);
        homes.ChangeCurBuildType(limited ? GameConfig::BuildType::TimeLimit : GameConfig::BuildType::Normal);
        ItemController::instance().ClearItemCount(1);
        ItemController::instance().AddItem(1, 60, "shot");
    };
}

// The chest page with the first `cells` of a purchase's rewards, after its opening.
std::function<std::any()> Rewards(int cells, bool withDesc = false) {
    return [cells, withDesc] {
        const std::vector<RewardInfo> all = {{1, 1200, 0}, {3, 5, 0}, {9, 120, 0}, {7, 3, 0}, {8, 2, 0}, {1100, 30, 0}};
        auto vo = std::make_shared<UIRewardPageVo>();
        vo->infos.assign(all.begin(), all.begin() + cells);
        vo->boxId = cells == 6 ? 6 : 1;
        if (withDesc) vo->descVal = LanguageManager::GetLanguageTxt(20401);
        return std::any(vo);
    };
}
void ChestOpened(eng::GameObject*) {
    for (int i = 0; i < 60 * 2; ++i) eng::loop::Step(1.0f / 60.0f);
}
std::any SwitchCards() {
    auto vo = std::make_shared<UIRewardSwitchAdCardPageVo>();
    vo->num1 = 950;
    vo->num2 = 3;
    return vo;
}
std::any SkinReward() {
    auto vo = std::make_shared<UIRewardSkinPageVo>();
    vo->skinId = 2;
    return vo;
}
std::any ItemReward() {
    auto vo = std::make_shared<UIRewardUnlockGetPageVo>();
    vo->itemId = 7;
    return vo;
}

// Day 4 of a cycle, days 1 to 3 claimed.
void SignDay4(eng::GameObject* page) {
    auto& sign = *DataSaveManager::instance().GetData<DailySiginSaveData>();
    sign.day = 4;
    sign.lastSignDay = 3;
    sign.lastDoubleSignDay = 3;
    sign.doubleState = 0;
    if (auto* p = page->GetComponent<UIDailySignPage>()) p->UpdateView();
}

// The album of a player who has won a few of the first levels.
void AlbumPlayer() {
    auto& player = *DataSaveManager::instance().GetData<PlayerSaveData>();
    player.collectUnlockList = {1, 2, 4};
    // start-up lists the level rows; the pictures only load the tables
    if (GlobalConfig::LevelCfgs().empty() && GameConfig::ConfigData::game_level)
        GlobalConfig::LevelCfgs() = GameConfig::ConfigData::game_level->GetAll();
    CollectController::instance().Init();
}
std::any AlbumOpening() { return std::make_shared<UICollectPageVo>(); }

// A season pass of the theme three levels in: rows 0 to 2 full, row 0's free reward claimed,
// one point on row 3, the pass bought or not.
std::function<std::any()> PassPlayer(int theme, bool bought, std::function<std::any()> payload) {
    return [=] {
        auto& pass = PassController::instance();
        if (!pass.IsInitialized) pass.Init();
        PassData& d = *pass.passData;
        pass.ResetPassCycle();
        d.Theme = theme;
        d.IsBuyPass = d.IsBuyHeightPass = d.IsBuyUpgratePass = false;
        pass.ActivatePassEvent();
        for (int level = 1; level <= 2; ++level) {
            auto& entry = pass.GetProgressByStep(theme, level);
            entry.IsFinish = true;
            entry.RateProgress = GameConfig::ConfigData::game_pass->GetCfgByThemIdAndLevel(theme, level)->Rate;
        }
        pass.GetProgressByStep(theme, 0).IsNGetReward = true;
        pass.GetProgressByStep(theme, 3).RateProgress = 1;
        d.Level = 3;
        d.SetStagingProgress(0);
        if (bought) pass.CheckBuyPass(*GameConfig::ConfigData::game_shop->GetById(10001));
        return payload();
    };
}
std::any PassTrack() { return std::make_shared<UIPassPageVo>(); }
std::any PassShop() { return std::make_shared<UIPassShopPageVo>(); }
std::any NoPayload() { return std::any(); }
// The rules page's parts have all popped in: the continue button ends the pop-in at once.
void PoppedIn(eng::GameObject* page) {
    if (auto* p = page->GetComponent<UIAnimPage_1>()) p->OnBtnClick();
}

// A player with a few skins and records, on the skin page's achievements tab.
void SkinPlayer() {
    auto& player = *DataSaveManager::instance().GetData<PlayerSaveData>();
    player.skinUnlockList = {1, 2, 5};
    player.currentSkinId = 2;
    player.uid = "4821";
    player.areaId = 2;
    player.first_login_time = "1710000000";
    player.level = 128;
    player.level_win_cnt = 127;
    player.level_play_cnt = 150;
    player.max_win_streak = 12;
    player.continuous_login_day = 5;
    SkinController::instance().Init();
    ProfileController::instance().Init();
}
void SkinsTab(eng::GameObject* page) {
    if (auto* p = page->GetComponent<UISkinPage>(); p && p->Toggles().size() > 1) p->Toggles()[1]->SetIsOn(true);
}
// The name editor as a too-short name leaves it: the hint and the greyed button.
void NameEditor(eng::GameObject* page) {
    if (auto* view = page->GetComponentInChildren<ProfileView>(true)) {
        view->ShowEditView();
        for (int i = 0; i < 20; ++i) eng::loop::Step(1.0f / 60.0f);
        if (eng::GameObject* input = page->FindChild("Panel/Edit/Panel/Input"))
            input->GetComponent<eng::ui::InputField>()->SetText("a!b");
    }
}

// The piggy bank with `shown` coins in it and `pending` still to count in, three days into
// its cycle.
std::function<void()> PiggyHolding(int shown, int pending) {
    return [shown, pending] {
        auto& bank = *DataSaveManager::instance().GetData<PiggyBankData>();
        bank = PiggyBankData{};
        bank.CurProcess = shown;
        bank.CacheProcess = pending;
        bank.LastResetTime = Quenra::UI::Util::EventCalendar::Now() + 4 * 86400 + 5025;
    };
}
// The free stars with the advertisement resting for another three minutes.
void AdResting() {
    auto& cooldowns = *DataSaveManager::instance().GetData<GetCoinCdData>();
    cooldowns.AdTimeStamp = Quenra::UI::Util::EventCalendar::Now() + 185;
    cooldowns.CardTimeStamp = 0;
}
void NoneResting() { *DataSaveManager::instance().GetData<GetCoinCdData>() = GetCoinCdData{}; }
// The in-level gift box on its way across the page.
void GiftCrossing(eng::GameObject* page) {
    struct Offered : RandomGiftBoxes {
        bool IsHaveRandomGiftBox() const override { return true; }
    };
    PuzzlePorts::Install<RandomGiftBoxes>(std::make_shared<Offered>());
    PropsUpdated(page);
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelRandomGiftBox);
    for (int i = 0; i < 60 * 4; ++i) eng::loop::Step(1.0f / 60.0f);
}

// A race joined at level 18 by a player now at 20: two racers ahead, one tied, two behind.
void RaceUnderWay() {
    DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
    RaceController::instance().Init();
    auto& record = *DataSaveManager::instance().GetData<RaceSaveData>();
    record = RaceSaveData{};
    record.isJoin = true;
    record.isAutoPop = false;
    record.lastTimeStamp = Quenra::UI::Util::EventCalendar::Now() + 3600;
    record.startLevel = 18;
    record.endLevel = 21;
    // the longest name the name table makes
    const char* names[] = {"CleverKitten", "SunnyTiger", "LuckyPanda", "BrightOtter"};
    const int passed[] = {3, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        RaceUserInfo racer;
        racer.id = i + 2;
        racer.rank = i + 2;
        racer.name = names[i];
        racer.skinId = i + 2;
        racer.skinFrameId = i % 3;
        racer.passLevel = passed[i];
        record.raceUserInfos.push_back(racer);
    }
    RaceUserInfo own;
    own.isOwn = true;
    own.id = 1;
    own.rank = 1;
    record.raceUserInfos.push_back(own);
}

// The first rank's rewards in the bubble.
void FirstRankBubble(eng::GameObject* page) {
    if (auto* button = page->FindChild("BgTop/R1Btn")) {
        if (auto* b = button->GetComponent<AButton>()) b->TouchCallback();
    }
}

// The Easter event in its third day: two levels passed, the first progress egg near, eggs to trade.
void EasterUnderWay() {
    using Quenra::UI::Util::EventCalendar;
    DataSaveManager::instance().GetData<PlayerSaveData>()->level = 30;
    const std::int64_t today = EventCalendar::Today();
    const auto local = [](std::int64_t s) { return eng::calendar::FormatLocal(s, "yyyy-MM-dd HH:mm:ss"); };
    TeskConfig::data().EASTER_TIME = {local(today - 2 * 86400), local(today + 12 * 86400)};
    auto& record = *DataSaveManager::instance().GetData<EasterActData>();
    record = EasterActData{};
    EasterActController::instance().Init();
    record.easterLevel = 3;
    record.exchangeData["3"] = 5;
    ItemController::instance().ClearItemCount(1300);
    ItemController::instance().AddItem(1300, 46, "shot");
}

std::any EasterLevel(int level) {
    auto vo = std::make_shared<UIEasterLevelPageVo>();
    vo->levelId = level;
    return vo;
}

// Both collection events running (as a clock set back can have them): the personal event
// on its second theme with two boxes reached, the race joined with the player fifth.
void CollectionsRunning() {
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::CollectionPersonal)] = 1;
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::CollectionRace)] = 1;
    const std::int64_t now = Quenra::UI::Util::EventCalendar::Now();
    auto& personal = *DataSaveManager::instance().GetData<CollectionPersonalSaveData>();
    personal = CollectionPersonalSaveData{};
    personal.id = 2;
    personal.startTimeStamp = now - 3600;
    personal.endTimeStamp = now + 86400;
    personal.endRewardTimeStamp = now + 86400 + 43200;
    personal.nextStartTimeStamp = now + 6 * 86400;
    personal.collectNum = 35;
    personal.collectRewardBoxList = {0};
    CollectionPersonalController::instance().Init();
    auto& race = *DataSaveManager::instance().GetData<CollectionRaceSaveData>();
    race = CollectionRaceSaveData{};
    race.id = 1;
    race.startTimeStamp = now - 3600;
    race.endTimeStamp = now + 86400;
    race.endRewardTimeStamp = now + 86400 + 43200;
    race.nextStartTimeStamp = now + 6 * 86400;
    race.collectNum = 41;
    race.lastUpdateCollectionAddTime = now;
    CollectionRaceController::instance().Init();
    CollectionRaceController::instance().JoinIn();
    auto& users = race.userInfos;
    // the longest name the name table makes, ahead of the player
    const char* names[] = {"CleverKitten", "SunnyTiger", "LuckyPanda", "BrightOtter"};
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (users[i].isOwn) continue;
        users[i].collectNum = i < 4 ? 90 - static_cast<int>(i) * 10 : 20 - static_cast<int>(i % 20);
        if (i < 4) users[i].name = names[i];
    }
    CollectionRaceController::instance().AddCollection(1);  // 42, and the board ranks again
    CollectionRaceController::instance().UpdateTime();
    InstallCollections();
}

// A level with collectibles of both events picked up: three of the personal event's, two of
// the race's with its doubling item running.
void CollectionsPickedUp() {
    CollectionsRunning();
    ItemController::instance().AddItemEndless(CollectionRaceController::kDoubleItemId, 60);
    LevelController::instance().ClearLevelCollection();
    for (const int id : {1, 1, 1, 2, 2})
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelCollectionAdd, CollectionInfo{id, ""});
    eng::loop::Step(1.0f / 60.0f);
}

// The game page's counters as the level's collectibles land.
void CountersFilled(eng::GameObject* page) {
    for (int i = 0; i < 30; ++i) eng::loop::Step(1.0f / 60.0f);
    for (const int id : {1, 2})
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelCollectionUpdate,
                                          CollectionInfo{id, ""});
    for (int i = 0; i < 30; ++i) eng::loop::Step(1.0f / 60.0f);
    (void)page;
}

// A week of the shipped table begun: one task claimed, the others under way.
void WeekUnderWay() {
    DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
    auto& record = *DataSaveManager::instance().GetData<WeeklyTaskSaveData>();
    record = WeeklyTaskSaveData{};
    WeeklyTaskController::instance().Init();
    int n = 0;
    for (WeeklyTaskInfo& task : record.currentInfoList) {
        task.curNum = n == 0 ? task.maxNum : std::min(task.maxNum - 1, n);
        task.isCollect = n == 0;
        ++n;
    }
    record.boxProgress = 40;
}

// A week whose tasks are all claimed: the notice shows.
void WeekDone() {
    WeekUnderWay();
    DataSaveManager::instance().GetData<WeeklyTaskSaveData>()->boxProgress = 100;
}

// A player past the gift strip's unlock, with the shop's strip in the level pages' slot.
void WithGiftStrip() {
    DataSaveManager::instance().GetData<PlayerSaveData>()->level =
        SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::BottomGiftPack) + 1;
    PuzzlePorts::Install<GiftBottomStrip>(std::make_shared<LiveGiftBottomStrip>());
}

// The lobby's shop tab scrolled to a place in its list of sections (1 the top, 0 the bottom).
std::function<void(eng::GameObject*)> ShopTabAt(float position) {
    return [position](eng::GameObject* go) {
        OnTab(0)(go);
        for (int i = 0; i < 30; ++i) eng::loop::Step(1.0f / 60.0f);
        eng::GameObject* list = go->FindChild("Container/Scroll View/Viewport/Content/Tab1/TabPageShop/ScrollView");
        if (auto* scroll = list != nullptr ? list->GetComponent<eng::ui::ScrollRect>() : nullptr) {
            scroll->StopMovement();
            scroll->SetVerticalNormalizedPosition(position);
        }
    };
}

// A player past their first spin with a free one banked; a chest due on the wheel given.
void TurntableAt(int chestDue) {
    DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
    auto& record = *DataSaveManager::instance().GetData<TurntableSaveData>();
    record = TurntableSaveData{};
    record.totalCollectNum = 3;
    record.currentProgress = 7;
    record.collectIdDic["0"] = {2};
    record.progressDic["0"] = 3;
    record.progressDic["1"] = 1;
    if (chestDue >= 0) record.progressDic[std::to_string(chestDue)] = 5;
    TurntableController::instance().Init();
}

// Starts a spin of the wheel given and leaves it turning when the page is drawn (the wheel
// turns longer than it would, so the settling frames do not stop it).
std::function<void(eng::GameObject*)> WheelTurning(int wheel) {
    return [wheel](eng::GameObject* go) {
        auto* page = go->GetComponent<UIGameWinTurnTablePage>();
        page->SetType(wheel, false);
        ItemTurn* turning = page->Holder()->Wheel(wheel);
        turning->RotateNumber = 12;
        // off a slot's middle, so the picture shows it between two
        turning->rotateTran->SetLocalEulerAngles({0, 0, 20});
        if (wheel == 0) {
            dynamic_cast<ItemTurnNormal*>(turning)->OnFreeBtn();
        } else {
            TurntableController::instance().CompletePaidSpin();
            PubSubManager::instance().Publish(GameGlobalEventConfig::Shop_BuyCharge,
                                              GameConfig::ConfigData::game_shop->GetById(6002));
        }
    };
}

const std::vector<PageShot>& Rows() {
    static const std::vector<PageShot> rows = {
        {"Game", UIConfig::UIGamePage, [] { return std::any(); }, [] {}, PropsUpdated},
        {"GameLayers", UIConfig::UIGamePage, [] { return std::any(); }, [] {}, ThreeLayers},
        {"Pause", UIConfig::UIGamePausePage},
        {"PropSlot", UIConfig::UIGamePropPage, [] { return PropOffer(PropType::AddSpareSlot); }},
        {"PropHammer", UIConfig::UIGamePropPage, [] { return PropOffer(PropType::BreakItem); }},
        {"PropMagnet", UIConfig::UIGamePropPage, [] { return PropOffer(PropType::ClearNail); }},
        {"PropBox", UIConfig::UIGamePropPage, [] { return PropOffer(PropType::UnlockBox); }},
        {"ReviveBox", UIConfig::UIGameRevivePage, [] { return Revive(ReviveType::UnlockMatchObj); }},
        {"ReviveMagnet", UIConfig::UIGameRevivePage, [] { return Revive(ReviveType::ClearNail); }},
        {"ReviveStreak", UIConfig::UIGameRevivePage, [] { return Revive(ReviveType::UnlockMatchObj); }, InStreak},
        // the first offer's tutorial badge on the card button
        {.name = "ReviveFirstOffer",
         .page = UIConfig::UIGameRevivePage,
         .payload = [] { return Revive(ReviveType::UnlockMatchObj); },
         .adjust = [](eng::GameObject* go) { go->GetComponent<UIGameRevivePage>()->SetAdTipActive(true); }},
        {"Fail", UIConfig::UIGameFailPage, [] { return Fail(0); }},
        {.name = "GameTitle", .page = UIConfig::UIGamePage, .setup = WidestLevel, .adjust = LevelLoaded},
        {.name = "GameBanner",
         .page = UIConfig::UIGamePage,
         .setup = WithBanner,
         .adjust = InPlay(BannerShown)},
        {.name = "GameHammerTips", .page = UIConfig::UIGamePage, .adjust = InPlay(HammerArmed)},
        // the free offer's pill lies over the prop's name
        {.name = "GameFreeMagnet",
         .page = UIConfig::UIGamePage,
         .adjust = InPlay(MagnetFree),
         .covered = {"Bottom/Prop3/Name"}},
        {.name = "PauseChristmas", .page = UIConfig::UIGamePausePage, .christmas = true},
        {.name = "PropSlotChristmas",
         .page = UIConfig::UIGamePropPage,
         .payload = [] { return PropOffer(PropType::AddSpareSlot); },
         .christmas = true},
        {"StreakFailTip1", UIConfig::UIGameFailPage_WinningStreak, [] { return Fail(3); }, InStreak, StreakTip(5022)},
        {"StreakFailTip2", UIConfig::UIGameFailPage_WinningStreak, [] { return Fail(3); }, InStreak, StreakTip(5023)},
        // the streak's widgets and pages
        {"StartStreak", UIConfig::UIGameStartPage, [] { return std::any(); }, StreakAt(2)},
        {"WinStreak", UIConfig::UIGameWinPage, [] { return WonFromStreak(1); }, StreakAt(2), WinSettled},
        {"StreakFailBreak", UIConfig::UIGameFailPage_WinningStreak, [] { return Fail(3); }, StreakAt(0),
         StreakTip(5022)},
        // the hand-out's mask dims the page under it by design
        {"GameStreakHandOut", UIConfig::UIGamePage, [] { return std::any(); }, StreakAt(2), HandOutFlying},
        {"ChargeGift", UIConfig::UIGiftWinningStreakChargePage, [] { return std::any(); }, ChargeGiftOn},
        {"UnlimitSupply", UIConfig::UIGiftUnlimitSupplyPage, [] { return std::any(std::make_shared<UIVo>()); }, SupplyOn},
        {"SweetKitchen1", UIConfig::UIGiftSweetKitchenPage1, [] { return std::any(std::shared_ptr<UIVo>(std::make_shared<UIGiftSweetKitchenPageVo>())); }, KitchenOn(1)},
        {"SweetKitchen2", UIConfig::UIGiftSweetKitchenPage2, [] { return std::any(std::shared_ptr<UIVo>(std::make_shared<UIGiftSweetKitchenPageVo>())); }, KitchenOn(2)},
        {"RechargeRebate", UIConfig::UIGiftRechargeRebatePage, [] { return std::any(std::make_shared<UIVo>()); }, RebateAt(4, true)},
        {"RechargeRebateClaim", UIConfig::UIGiftRechargeRebatePage, [] { return std::any(std::make_shared<UIVo>()); }, RebateAt(2, false)},
        {"StreakJoin", UIConfig::UIStreakActivityJoinPage, [] { return std::any(); }, ChallengeRun(0, true)},
        {"StreakRun", UIConfig::UIStreakActivityPage, [] { return ChallengeShows(StreakActOpenType::ShowSuccess); },
         ChallengeRun(3, false)},
        {"StreakRunFall", UIConfig::UIStreakActivityPage, [] { return ChallengeShows(StreakActOpenType::ShowFail); },
         ChallengeRun(3, true)},
        {"StreakRules", UIConfig::UIStreakActivityTipPage, [] { return std::any(); }, [] {},
         PopInDone},
        {"GuideEaster", UIConfig::UIGuidePage, [] { return std::any(); }, [] {}, EasterGuide},
        {"Win", UIConfig::UIGameWinPage, [] { return std::any(); }, [] {}, WinSettled},
        {"WinGiftStrip", UIConfig::UIGameWinPage, [] { return std::any(); }, WithGiftStrip, WinSettled},
        {"Start", UIConfig::UIGameStartPage},
        {"StartHard", UIConfig::UIGameStartPage, [] { return std::any(); }, [] {}, HardLevel},
        {"LobbyShop", UIConfig::UILobbyPage, LobbyOpening, LobbyPlayer, OnTab(0)},
        {"LobbyShopMiddle", UIConfig::UILobbyPage, LobbyOpening, LobbyPlayer, ShopTabAt(0.45f)},
        {"LobbyShopBottom", UIConfig::UILobbyPage, LobbyOpening, LobbyPlayer, ShopTabAt(0.0f)},
        // the turntable's tip bubble stays at scale 0 while no win is needed for a spin
        {"LobbyHome", UIConfig::UILobbyPage, LobbyOpening, LobbyPlayer, OnTab(1), false,
         {"Container/Common/RightTop/TurntableBtn/Tip/Text"}},
        {"LobbyRank", UIConfig::UILobbyPage, LobbyOpening, RankPlayer(-1), OnTab(2)},
        {"LobbyRankOwnArea", UIConfig::UILobbyPage, LobbyOpening, RankPlayer(4), OnTab(2)},
        {"AreaPicker", UIConfig::UIHomeChangeAreaPage, [] { return std::any(); }, RankPlayer(-1)},
        {"Reward1", UIConfig::UIRewardPage, Rewards(1), [] {}, ChestOpened},
        {"Reward3", UIConfig::UIRewardPage, Rewards(3, true), [] {}, ChestOpened},
        {"Reward6", UIConfig::UIRewardPage, Rewards(6), [] {}, ChestOpened},
        {"RewardSkin", UIConfig::UIRewardSkinPage, SkinReward},
        {"RewardCards", UIConfig::UIRewardSwitchAdCardPage, SwitchCards, [] {}, ChestOpened},
        {"RewardItem", UIConfig::UIRewardUnlockGetPage, ItemReward},
        {"PiggyEmpty", UIConfig::UIDepositPage, [] { return std::any(); }, PiggyHolding(0, 0)},
        {"PiggyFilling", UIConfig::UIDepositPage, [] { return std::any(); }, PiggyHolding(24, 18)},
        {"PiggyFull", UIConfig::UIDepositPage, [] { return std::any(); }, PiggyHolding(50, 0)},
        {"FreeStars", UIConfig::UIGetCoinPage, [] { return std::any(); }, NoneResting},
        {"FreeStarsAdResting", UIConfig::UIGetCoinPage, [] { return std::any(); }, AdResting},
        {.name = "GameGiftBox", .page = UIConfig::UIGamePage, .adjust = GiftCrossing},
        // the plain tab's label lies under the chosen one's
        {"HomeList", UIConfig::UIHomeShowPage, [] { return std::any(); }, HomePlayer(false), [](eng::GameObject*) {},
         false, {"tab/ClassicsBtn/Nomal/Text1"}},
        {"HomeListLimited", UIConfig::UIHomeShowPage, [] { return std::any(); }, HomePlayer(true), [](eng::GameObject*) {},
         false, {"tab/TimeLimitBtn/Nomal/Text1"}},
        {"Settings", UIConfig::UISettingPage},
        {.name = "SettingsChristmas", .page = UIConfig::UISettingPage, .christmas = true},
        {"Review", UIConfig::UIReviewPage},
        {"RaceJoin", "UIRaceJoinPage", [] { return std::any(std::make_shared<UIVo>()); }},
        {"Race", "UIRacePage", [] { return std::any(); }, RaceUnderWay},
        // the bubble lies over the rank buttons' numbers by design
        {"RaceBubble", "UIRacePage", [] { return std::any(); }, RaceUnderWay,
         FirstRankBubble, false, {"BgTop/R1Btn/Text", "BgTop/R2Btn/Text"}},
        {"BoatRace", "UIBoatRacePage", [] { return std::any(); }, RaceUnderWay},
        {"RaceRules", "UIRaceTipsPage", [] { return std::any(); }, [] {}, PopInDone},
        {"Weekly", "UIWeeklyTaskPage", [] { return std::any(); }, WeekUnderWay},
        {"EasterChallenge", UIConfig::UIEasterChallengeView, [] { return std::any(); }, EasterUnderWay},
        {"EasterLevel", UIConfig::UIEasterLevelPage, [] { return EasterLevel(3); }, EasterUnderWay},
        {"EasterLevelLocked", UIConfig::UIEasterLevelPage, [] { return EasterLevel(5); }, EasterUnderWay},
        {"EasterLogin", UIConfig::UIEasterLoginPage, [] { return std::any(); }, EasterUnderWay},
        {"EasterGift", UIConfig::UIEasterGiftPage, [] { return std::any(); }, EasterUnderWay},
        {"EasterExchange", UIConfig::UIEasterExchangePage, [] { return std::any(); }, EasterUnderWay},
        {"EasterEndTip", UIConfig::UIEasterEndTip, [] { return std::any(); }, EasterUnderWay},
        {"WeeklyDone", "UIWeeklyTaskPage", [] { return std::any(); }, WeekDone},
        {"WeeklyRules", "UIWeeklyTaskTipsPage", [] { return std::any(); }, [] {}, PopInDone},
        {"CollectionPersonal", "UICollectionPersonalPage2", [] { return std::any(); }, CollectionsRunning},
        {"CollectionPersonalGift", "UICollectionPersonalGiftPackPage", [] { return std::any(); }, CollectionsRunning},
        {"CollectionRaceIntro", "UICollectionRaceTipsPage1", [] { return std::any(); }, CollectionsRunning},
        {"CollectionRace", "UICollectionRacePage1", [] { return std::any(); }, CollectionsRunning},
        {"CollectionRaceGift", "UICollectionRaceGiftPackPage1", [] { return std::any(); }, CollectionsRunning},
        {"GameCollections", UIConfig::UIGamePage, [] { return std::any(); }, CollectionsPickedUp, CountersFilled},
        {"WinCollections", UIConfig::UIGameWinPage, [] { return std::any(); }, CollectionsPickedUp, WinSettled},
        {"TurntableSpin", "UIGameWinTurnTablePage", [] { return std::any(); }, [] { TurntableAt(-1); },
         WheelTurning(0)},
        {"TurntablePaidSpin", "UIGameWinTurnTablePage", [] { return std::any(); }, [] { TurntableAt(-1); },
         WheelTurning(1)},
        // the chest due when the page opens lifts over the block layer and opens
        {"TurntableChest", "UIGameWinTurnTablePage", [] { return std::any(); }, [] { TurntableAt(0); }},
        {"Language", UIConfig::UILanguagePage},
        {"DailySign", UIConfig::UIDailySignPage},
        {"DailySignDay4", UIConfig::UIDailySignPage, [] { return std::any(); }, [] {}, SignDay4},
        // the list's spare row lies below its view, clipped away
        {"Album", UIConfig::UICollectPage, AlbumOpening, AlbumPlayer, [](eng::GameObject*) {}, false,
         {"Panel/Scroll View/Viewport/Content/Cell/Pic0/Name", "Panel/Scroll View/Viewport/Content/Cell/Pic1/Name"}},
        // the chosen tab's look lies over the other look's label
        {"Skins", UIConfig::UISkinPage, [] { return std::any(); }, SkinPlayer, [](eng::GameObject*) {}, false,
         {"Panel/Tab/AchieveBtn/Nomal/Text1"}},
        {"SkinsGrid", UIConfig::UISkinPage, [] { return std::any(); }, SkinPlayer, SkinsTab, false,
         {"Panel/Tab/SkinBtn/Nomal/Text1"}},
        // the editor lies over the profile and the tabs
        {"SkinsNameEditor", UIConfig::UISkinPage, [] { return std::any(); }, SkinPlayer, NameEditor, false,
         {"Panel/Tab/AchieveBtn/Nomal/Text1", "Panel/Tab/AchieveBtn/Light/Text1", "Panel/Tab/SkinBtn/Nomal/Text1",
          "Panel/Profile/Name", "Panel/Profile/Area/Name", "Panel/Profile/Area/Val", "Panel/Profile/Joined/Name",
          "Panel/Profile/Joined/Val", "Panel/Profile/Level/Name", "Panel/Profile/Level/Val",
          "Panel/AchieveScroll/Viewport/Content/LevelStats/Title"}},
        {"PassTrack1", "UIPassPage1", PassPlayer(1, false, PassTrack)},
        {"PassTrack1Owned", "UIPassPage1", PassPlayer(1, true, PassTrack)},
        {"PassTrack2", "UIPassPage2", PassPlayer(2, false, PassTrack)},
        {"PassShop1", "UIPassShopPage1", PassPlayer(1, false, PassShop)},
        {"PassShop1Owned", "UIPassShopPage1", PassPlayer(1, true, PassShop)},
        {"PassShop2", "UIPassShopPage2", PassPlayer(2, false, PassShop)},
        {"PassTips1", "UIPassTipsPage1", PassPlayer(1, false, NoPayload), [] {}, PoppedIn},
        {"PassTips2", "UIPassTipsPage2", PassPlayer(2, false, NoPayload), [] {}, PoppedIn},
    };
    return rows;
}

// The player the pages meet while nothing else runs: on the first level, holding two hammers,
// every prop used before, without ads and out of every streak.
void NeutralPlayer() {
    auto& player = *DataSaveManager::instance().GetData<PlayerSaveData>();
    player.level = 1;
    for (const PropType type : {PropType::AddSpareSlot, PropType::BreakItem, PropType::ClearNail}) {
        const std::string id = std::to_string(PropItemId(type));
        player.itemDic[id] = type == PropType::BreakItem ? 2 : 0;
        player.itemUseDic[id] = 1;
    }
    TeskConfig::data().BANNER_INFO = {};
    SetUnlocked(SystemUnlockType::WinningStreak, false);
    testing::InstallScriptedShop().notAD = [] { return true; };
    testing::InstallScriptedStreaks();
    PuzzlePorts::Install<WinningStreakBadges>(std::make_shared<WinningStreakBadges>());
    PuzzlePorts::Install<GiftBottomStrip>(std::make_shared<GiftBottomStrip>());
}

// ---- Pictures and what is measured in them ----

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // rows top first
    bool Same(const Picture& o, size_t i) const {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(rgba[i * 4 + c] - o.rgba[i * 4 + c]) > 24) return false;
        }
        return true;
    }
};

Picture Draw() {
    eng::render::RenderFrame();
    Picture p;
    if (auto* b = eng::render::CurrentBackend()) b->ReadPixels(p.w, p.h, p.rgba);
    return p;
}

bool SavePng(const Picture& p, const std::filesystem::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.data()), p.w, p.h, 32,
                                                        p.w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr) return false;
    bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// A box in picture pixels, rows top first; empty while x0 > x1.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool Contains(int x, int y, int slack) const {
        return x >= x0 - slack && x <= x1 + slack && y >= y0 - slack && y <= y1 + slack;
    }
    int OverlapArea(const Box& o) const {
        int w = std::min(x1, o.x1) - std::max(x0, o.x0) + 1;
        int h = std::min(y1, o.y1) - std::max(y0, o.y0) + 1;
        return w > 0 && h > 0 ? w * h : 0;
    }
    std::string Str() const {
        return "[" + std::to_string(x0) + "," + std::to_string(y0) + " - " + std::to_string(x1) + "," +
               std::to_string(y1) + "]";
    }
};

// Glows and confetti ("effect_..." objects and what they hold) may cross a label; icons may not.
bool IsEffect(const eng::GameObject* go, const eng::GameObject* page) {
    for (const eng::Transform* t = go->GetTransform(); t != nullptr && t->GetGameObject() != page; t = t->GetParent()) {
        if (t->GetGameObject()->Name().rfind("effect_", 0) == 0) return true;
    }
    return false;
}

bool IsAncestor(const eng::GameObject* maybe, const eng::GameObject* of) {
    for (const eng::Transform* t = of->GetTransform(); t != nullptr; t = t->GetParent()) {
        if (t->GetGameObject() == maybe) return true;
    }
    return false;
}

std::string PathOf(const eng::GameObject* go, const eng::GameObject* root) {
    std::string path;
    for (const eng::Transform* t = go->GetTransform(); t != nullptr && t->GetGameObject() != root; t = t->GetParent()) {
        path = t->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// A label as drawn: its rect on the picture and the pixels only it changes.
struct Label {
    std::string path;
    std::string text;
    Box rect;
    Box ink;
    int inside = 0;
    int outside = 0;
    std::string image;  // the image beside the label its text runs into most
    int onImage = 0;
    float contrast = 21.0f;  // of the label's colour against what is behind its text
};

// The contrast ratio of two colours (1 same to 21 black on white), from their luminance.
float Contrast(glm::vec3 a, glm::vec3 b) {
    auto luminance = [](glm::vec3 c) {
        auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Shot {
    Picture picture;
    std::vector<Label> labels;
};

// Draws what is on the screen and measures every label of page that shows text.
Shot Measure(const eng::GameObject* page) {
    Shot shot;
    shot.picture = Draw();
    const Picture& full = shot.picture;
    std::vector<eng::ui::DrawItem> items;
    std::vector<eng::ui::UiElement> scratch;
    eng::ui::BuildDrawList(items, scratch);
    auto screenBox = [&](const eng::ui::DrawItem& d) {
        Box b;
        for (const glm::vec3& c : d.corners) {
            glm::vec2 s = eng::ui::WorldToScreenPoint(d.camera, c);
            b.Add(static_cast<int>(std::lround(s.x)), full.h - 1 - static_cast<int>(std::lround(s.y)));
        }
        return b;
    };
    struct Image {
        std::string path;
        const eng::GameObject* object;
        Box rect;  // a little inset: icons leave a margin in their sprites
    };
    // a list's rows scrolled partly past its mask are cut off by design: their labels and icons
    // are not judged
    auto clippedAway = [&](const eng::ui::DrawItem& d, const Box& b) {
        if (!d.clipped) return false;
        const int x0 = static_cast<int>(std::floor(d.clip.x)), x1 = static_cast<int>(std::ceil(d.clip.x + d.clip.width));
        const int y0 = full.h - 1 - static_cast<int>(std::ceil(d.clip.y + d.clip.height));
        const int y1 = full.h - 1 - static_cast<int>(std::floor(d.clip.y));
        return b.x0 < x0 - 1 || b.x1 > x1 + 1 || b.y0 < y0 - 1 || b.y1 > y1 + 1;
    };
    std::vector<Image> images;
    std::vector<eng::ui::Text*> texts;
    for (const eng::ui::DrawItem& d : items) {
        if (d.graphic == nullptr || d.color.a < 0.1f || !IsAncestor(page, d.graphic->GetGameObject())) continue;
        const eng::GameObject* go = d.graphic->GetGameObject();
        if (clippedAway(d, screenBox(d))) continue;
        if (d.kind == eng::ui::DrawKind::Image && d.sprite) {
            if (IsEffect(go, page)) continue;
            Box b = screenBox(d);
            const int inset = std::min(b.x1 - b.x0, b.y1 - b.y0) / 12;
            images.push_back({PathOf(go, page), go, {b.x0 + inset, b.y0 + inset, b.x1 - inset, b.y1 - inset}});
        } else if (d.kind == eng::ui::DrawKind::Text && d.text != nullptr && !d.text->runs.empty()) {
            auto* text = const_cast<eng::ui::Text*>(dynamic_cast<const eng::ui::Text*>(d.graphic));
            if (text == nullptr) continue;
            const Box rect = screenBox(d);
            // moved off the screen (a bar slid away) is not shown
            if (rect.x1 < 0 || rect.y1 < 0 || rect.x0 >= full.w || rect.y0 >= full.h) continue;
            Label& l = shot.labels.emplace_back();
            l.path = PathOf(go, page);
            l.text = text->GetText();
            l.rect = rect;
            texts.push_back(text);
        }
    }
    for (size_t i = 0; i < shot.labels.size(); ++i) {
        Label& l = shot.labels[i];
        const glm::vec4 colour = texts[i]->Color();
        texts[i]->SetColor({colour.r, colour.g, colour.b, 0.0f});
        const Picture without = Draw();
        texts[i]->SetColor(colour);
        // images that are neither the label's ground (an ancestor) nor under its middle
        std::vector<const Image*> beside;
        const int midX = (l.rect.x0 + l.rect.x1) / 2, midY = (l.rect.y0 + l.rect.y1) / 2;
        for (const Image& image : images) {
            if (!IsAncestor(image.object, texts[i]->GetGameObject()) && !image.rect.Contains(midX, midY, 0))
                beside.push_back(&image);
        }
        std::vector<int> onImage(beside.size(), 0);
        glm::dvec3 ground(0.0);
        // outlines and anti-aliasing reach a little past the glyph boxes
        const int slack = 3;
        const size_t rowBytes = static_cast<size_t>(full.w) * 4;
        for (int y = 0; y < full.h; ++y) {
            const size_t row = static_cast<size_t>(y) * rowBytes;
            if (std::equal(full.rgba.begin() + static_cast<std::ptrdiff_t>(row),
                           full.rgba.begin() + static_cast<std::ptrdiff_t>(row + rowBytes),
                           without.rgba.begin() + static_cast<std::ptrdiff_t>(row)))
                continue;
            for (int x = 0; x < full.w; ++x) {
                if (full.Same(without, static_cast<size_t>(y) * full.w + x)) continue;
                l.ink.Add(x, y);
                const size_t p = (static_cast<size_t>(y) * full.w + x) * 4;
                ground += glm::dvec3(without.rgba[p], without.rgba[p + 1], without.rgba[p + 2]);
                if (l.rect.Contains(x, y, slack)) ++l.inside;
                else ++l.outside;
                for (size_t k = 0; k < beside.size(); ++k) {
                    if (beside[k]->rect.Contains(x, y, 0)) ++onImage[k];
                }
            }
        }
        const int inked = l.inside + l.outside;
        if (inked > 0) l.contrast = Contrast(glm::vec3(colour), glm::vec3(ground / (255.0 * inked)));
        for (size_t k = 0; k < beside.size(); ++k) {
            if (onImage[k] > l.onImage) {
                l.onImage = onImage[k];
                l.image = beside[k]->path;
            }
        }
    }
    return shot;
}

// What is wrong with the picture, one line each, starting with its kind.
std::vector<std::string> Faults(const Shot& shot, const std::set<std::string>& covered = {}) {
    std::vector<std::string> faults;
    const Picture& p = shot.picture;
    // not blank: the page covers a good part of the black screen in many colours
    size_t lit = 0;
    std::set<int> colours;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const int r = p.rgba[i], g = p.rgba[i + 1], b = p.rgba[i + 2];
        if (r + g + b > 60) ++lit;
        colours.insert(r / 16 * 256 + g / 16 * 16 + b / 16);
    }
    if (lit * 10 < p.rgba.size() / 4) faults.push_back("blank: under a tenth of the screen is drawn");
    if (colours.size() < 24) faults.push_back("blank: only " + std::to_string(colours.size()) + " colours");
    if (shot.labels.empty()) faults.push_back("no text: no label shows text");
    std::vector<const Label*> shown;
    for (const Label& l : shot.labels) {
        if (covered.count(l.path) == 0) shown.push_back(&l);
    }
    for (const Label* label : shown) {
        const Label& l = *label;
        const std::string who = l.path + " \"" + l.text + "\"";
        if (l.inside < 12) faults.push_back("no text: " + who + " leaves no text pixels in its rect");
        if (l.outside > std::max(4, l.inside / 50))
            faults.push_back("cut: " + who + " runs out of its rect " + l.rect.Str() + ", drawn " + l.ink.Str());
        if (l.inside > 0 && (l.ink.x0 == 0 || l.ink.y0 == 0 || l.ink.x1 == p.w - 1 || l.ink.y1 == p.h - 1))
            faults.push_back("cut: " + who + " runs off the screen, drawn " + l.ink.Str());
        if (l.onImage > 4) faults.push_back("into image: " + who + " runs into the image " + l.image);
        // an outline alone does not make a label readable
        if (l.contrast < 1.5f) faults.push_back("faint: " + who + " contrast " + std::to_string(l.contrast));
    }
    for (size_t a = 0; a < shown.size(); ++a) {
        for (size_t b = a + 1; b < shown.size(); ++b) {
            if (shown[a]->ink.OverlapArea(shown[b]->ink) > 0)
                faults.push_back("overlap: " + shown[a]->path + " and " + shown[b]->path);
        }
    }
    return faults;
}

// ---- One window and one page world for the whole run ----

// The GL driver keeps what it sets up until the process ends. Its libraries stay mapped to
// the end, so the leak report can name them and scripts/lsan.supp leaves them out.
void KeepDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> paths;
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find("/dri/") != std::string::npos || path.find("mesa") != std::string::npos ||
            path.find("gallium") != std::string::npos)
            paths.insert(path);
    }
    for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}


struct Drawn {
    std::unique_ptr<eng::testing::HiddenGlWindow> window;
    std::unique_ptr<testing::PageWorld> world;
    bool ready = false;
    bool keep = false;  // the pictures stay where GAME_PAGE_SHOTS_DIR says
    bool failed = false;
    std::filesystem::path dir;
};

Drawn& D() {
    static Drawn d;
    return d;
}

class DrawnEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Drawn& d = D();
        d.window = std::make_unique<eng::testing::HiddenGlWindow>("page shots", kWidth, kHeight);
        if (d.window->gl == nullptr) return;
        KeepDriverLoaded();
        eng::testing::FreshWorld();
        eng::host::FakeHost::Install();
        NimbetSDK::instance().Init();
        LevelController::instance().Init();
        showcase::RegisterAll();
        d.world = std::make_unique<testing::PageWorld>();
        d.world->Build(true);
        preview::RegisterGamePages();
        eng::screen::SetSize(kWidth, kHeight);
        eng::render::SetBackend(eng::render::MakeGlBackend());
        bool loaded = false;
        GameConfig::ConfigData::Step1([&] { loaded = true; });
        for (int i = 0; i < 600 && !loaded; ++i) eng::loop::Step(kFrame);
        d.ready = loaded;
        const char* keep = std::getenv("GAME_PAGE_SHOTS_DIR");
        d.keep = keep != nullptr && *keep != '\0';
        d.dir = d.keep ? std::filesystem::path(keep)
                       : std::filesystem::temp_directory_path() / ("page_shots_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d.dir);
    }
    void TearDown() override {
        Drawn& d = D();
        d.world.reset();
        if (d.window && d.window->gl != nullptr) {
            eng::testing::FreshWorld();
            eng::render::SetBackend(nullptr);
        }
        d.window.reset();
        // the pictures stay for looking at when something failed
        std::error_code ec;
        if (!d.keep && !d.failed && !d.dir.empty()) std::filesystem::remove_all(d.dir, ec);
    }
};

[[maybe_unused]] const ::testing::Environment* const kDrawn = ::testing::AddGlobalTestEnvironment(new DrawnEnvironment);

class DrawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (D().window == nullptr || D().window->gl == nullptr) GTEST_SKIP() << "no display: set DISPLAY or install Xvfb (scripts/test starts it)";
        ASSERT_TRUE(D().ready) << "the config tables did not load";
    }
    void TearDown() override {
        if (HasFailure()) D().failed = true;
    }
};

class PageShotTest : public DrawnTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(PageShotTest, ThePageShowsItsLabelsInsideTheirRects) {
    const PageShot& row = Rows()[static_cast<size_t>(std::get<0>(GetParam()))];
    const int language = std::get<1>(GetParam());
    const std::filesystem::path png = D().dir / (std::string(row.name) + "_" + std::to_string(language) + ".png");
    SCOPED_TRACE("picture: " + png.string());

    UIConfig::SetFestivalState([christmas = row.christmas] { return christmas; },
                               [] { return FestivalType::Christmas; });
    const int id = UIConfig::GetId(row.page);
    ASSERT_GT(id, 0) << row.page;
    PropItem::FreePropList().clear();
    NeutralPlayer();
    row.setup();
    LanguageManager::SetLanguageId(language);
    UIManager::instance().ShowView(id, row.payload());
    UIBase* page = UIManager::instance().GetUI(id);
    ASSERT_NE(page, nullptr) << row.page << " did not open";
    for (int i = 0; i < 2; ++i) eng::loop::Step(kFrame);
    row.adjust(page->GetGameObject());
    // long frames: opening animations (a progress bar's second) end in few drawn frames
    for (int i = 0; i < 12; ++i) eng::loop::Step(0.1f);

    const Shot shot = Measure(page->GetGameObject());
    UIManager::instance().DestroyView(id);
    ASSERT_EQ(shot.picture.w, kWidth);
    ASSERT_EQ(shot.picture.h, kHeight);
    ASSERT_TRUE(SavePng(shot.picture, png));
    EXPECT_THAT(Faults(shot, row.covered), ::testing::IsEmpty());
}

std::string ShotName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return std::string(Rows()[static_cast<size_t>(std::get<0>(info.param))].name) + "_" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageShotTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(Rows().size())), ::testing::Range(0, 4)),
                         ShotName);

// The checks themselves, on small made-up pages with one fault each.
constexpr const char* kBrown = R"(, "color": "#5A3A1A")";

class PageCheckTest : public DrawnTest {};

TEST_F(PageCheckTest, EachKindOfLayoutFaultIsSeen) {
    // a panel with a label in its middle and an icon left of it
    const std::string brown = kBrown;
    auto page = [](const std::string& text, const std::string& rect, const std::string& textFields = kBrown,
                   const std::string& more = "") {
        return R"({"name": "Check", "rect": {"anchorMin": 0, "anchorMax": 1, "size": [0, 0]}, "children": [
 {"name": "Panel", "rect": {"size": [900, 1200]}, "components": [{"Image": {"sprite": "Common/panel", "type": 1}}],
  "children": [
   {"name": "Icon", "rect": {"pos": [-330, 0], "size": [110, 110]}, "components": [{"Image": {"sprite": "Common/icon_ad"}}]},
   {"name": "Label", "rect": {)" +
               rect + R"(}, "components": [{"Text": {"text": ")" + text +
               R"(", "fontSize": 48, "alignment": 4)" + textFields + "}}]}" + more + "]}]}";
    };
    const std::string fits = R"("size": [500, 80])";
    const std::string longText = "A much longer text than this";
    struct Case {
        const char* what;
        std::string tmpl;
        std::set<std::string> kinds;
    };
    const Case cases[] = {
        {"a label that fits", page("Fits well", fits), {}},
        {"wrapped past its height", page(longText, fits), {"cut"}},
        {"one line past its width", page(longText, R"("pos": [0, 300], "size": [500, 80])", brown + R"(, "horizontalOverflow": 1)"),
         {"cut"}},
        {"over the icon", page("Fits well", R"("pos": [-250, 0], "size": [500, 80])"), {"into image"}},
        {"two labels on one spot",
         page("Fits well", fits, brown,
              R"(, {"name": "Other", "rect": {"pos": [60, 10], "size": [500, 80]},
                   "components": [{"Text": {"text": "Other", "fontSize": 48, "alignment": 4, "color": "#5A3A1A"}}]})"),
         {"overlap"}},
        {"characters without glyphs", page("   ", fits), {"no text"}},
        {"off the screen's edge",
         page("Fits well", R"("pos": [-500, 700], "size": [500, 80])", R"(, "color": "#FFFFFF")"), {"cut"}},
        {"white on the light panel, outlined",
         page("Fits well", fits, R"(, "color": "#FFFFFF", "fontMaterial": {"outlineColor": [0.3, 0.15, 0.05, 1], "outlineWidth": 0.2})"),
         {"faint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto tmpl = eng::tmpl::Template::Parse(c.tmpl, &error);
        ASSERT_TRUE(tmpl) << error;
        eng::GameObject* go = tmpl->Instantiate(D().world->frame, &error);
        ASSERT_NE(go, nullptr) << error;
        for (int i = 0; i < 3; ++i) eng::loop::Step(kFrame);
        const Shot shot = Measure(go);
        eng::DestroyImmediate(go);
        std::set<std::string> kinds;
        for (const std::string& f : Faults(shot)) {
            const std::string kind = f.substr(0, f.find(':'));
            if (kind != "blank") kinds.insert(kind);
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

}  // namespace
}  // namespace Orvane
