/*
 * Carries a normal, build or Easter level from its start to a win, loss, revive or exit. Bus
 * events reach the handlers registered in Init, which also binds the save record that starts and
 * wins dereference. Each start ends in HandToDriver, which clears the previous level's state and
 * has levelManager load. A win passes BeginWin, commits its rewards and then opens the win page.
 * curLevelType is shared by these paths and selects the id, config row and title. Once the
 * player's level passes the end of the table, RealLevelId deals rows from a saved shuffled list.
 */
#include "puzzle/level/level_controller.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/config/shop_rows.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/items/item_id.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/sdk/adjust_event_data.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/track_ports.h"
#include "data/startup/system_unlock.h"
#include "engine/core/cs_format.h"
#include "engine/core/number.h"
#include "engine/loop/time.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/time/timer_util.h"
#include "framework/ui/open_page.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/level/level_env_manager.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/level/level_win_feeds.h"
#include "puzzle/level/weekly_task_feed.h"
#include "puzzle/objects/collection_obj.h"
#include "puzzle/state/level_global.h"
#include "puzzle/state/match_types.h"

namespace Orvane {

using Quenra::UI::Util::TimerUtil;
using Quenra::Utils::QuenraLogger;

namespace {

using Ev = GameGlobalEventConfig;

// OnLevelWin multiplies and banks these two collectible ids; counts under other ids are not paid
// in there.
constexpr int kCollectionPersonal = 1;
constexpr int kCollectionRace = 2;

bool Unlocked(SystemUnlockType type) { return SystemUnlock::IsSystemUnlock(type); }

constexpr int Id(ItemId id) { return static_cast<int>(id); }

void AddItem(int id, int count) { ItemController::instance().AddItem(id, count, "LevelWin"); }
void AddItem(ItemId id, int count) { AddItem(Id(id), count); }

// The level start loads the level right after opening the game page; the page must be
// listening for the level's loaded message by then, so it is made now, not a frame later.
void OpenGamePage() {
    auto& ui = UIManager::instance();
    const int id = UIConfig::GetId(UIConfig::UIGamePage);
    // The direct call is for a page that does not exist yet. An existing page, or a UI manager not
    // yet initialised, goes by the ordinary route.
    if (ui.IsInited() && !ui.HasUI(id)) return ui.ShowView(id);
    OpenPageByName(UIConfig::UIGamePage);
}

std::string JsonList(const std::vector<int>& ids) {
    return fmt::format("[{}]", fmt::join(ids, ","));
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Track(const std::string& name, const TrackProperties& props) { GameTrackEvent::TrackEvent(name, props); }

// Every event's super properties carry the level in play; asked through the instance, which
// a teardown may have taken away.
class LiveTrackedLevel final : public TrackedLevel {
public:
    // With no controller the ids and the type read as -1. The two object counts come from
    // LevelGlobal and do not depend on the controller.
    int TrackLevelId() const override {
        return LevelController::HasInstance() ? LevelController::instance().TrackLevelId() : -1;
    }
    int TrackLevelIdForPreName() const override {
        return LevelController::HasInstance() ? LevelController::instance().TrackLevelIdForPreName() : -1;
    }
    int LevelType() const override {
        return LevelController::HasInstance() ? static_cast<int>(LevelController::instance().CurLevelType()) : -1;
    }
    int MatchObjNum() const override { return LevelGlobal::CurrentMatchObjNum(); }
    int MaxMatchObjNum() const override { return LevelGlobal::MaxMatchObjNum(); }
};

}  // namespace

const char* ToString(LevelExitType type) {
    switch (type) {
        case LevelExitType::None: return "None";
        case LevelExitType::Win: return "Win";
        case LevelExitType::Fail: return "Fail";
        case LevelExitType::Exit: return "Exit";
    }
    // Reached by a value outside the four cases, such as a cast integer.
    return "None";
}

LevelController::LevelController() {
    // The build count comes from the config at construction. The Easter count starts at 0 and is
    // filled in by OnLevelWinForEaster when the level's rewards include eggs.
    buildLevelAward = RewardInfo{Id(ItemId::UniversalCard), GlobalConfig::BuildLevelWin_GetUniversalCard(), 0};
    easterLevelAward = RewardInfo{Id(ItemId::EasterEgg), 0, 0};
}

void LevelExitPage::Open(const std::any& lobbyVo) {
    OpenPageByName("UILobbyPage", lobbyVo);
}

// Both hooks capture this and must be cleared before the object goes. The bus may already have
// been torn down, so it is asked for only if it still exists.
LevelController::~LevelController() {
    GlobalConfig::SetRealLevelIdHook(nullptr);
    LevelManager::SetPlayerLevelSource(nullptr);
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void LevelController::Init() {
    auto& bus = PubSubManager::instance();
    // under the flow's own object id: a constant one is drawn again by some later object,
    // whose unsubscribing would take every one of these with it
    bus.Register(Ev::EventId_Game_LevelPause, *this, PayloadHandler(this, &LevelController::OnLevelPause));
    bus.Register(Ev::EventId_Game_LevelWin, *this, PlainHandler(this, &LevelController::OnLevelWin));
    bus.Register(Ev::EventId_Game_LevelFail, *this, PayloadHandler(this, &LevelController::OnLevelFail));
    bus.Register(Ev::EventId_Game_LevelRestart, *this, PlainHandler(this, &LevelController::OnLevelRestart));
    bus.Register(Ev::EventId_Game_LevelRevive, *this, PayloadHandler(this, &LevelController::OnLevelRevive));
    bus.Register(Ev::EventId_Game_LevelNext, *this, PlainHandler(this, &LevelController::OnLevelNext));
    bus.Register(Ev::EventId_Game_LevelExit, *this, PayloadHandler(this, &LevelController::OnLevelExit));
    bus.Register(Ev::EventId_Game_LevelCollectionAdd, *this,
                 PayloadHandler(this, &LevelController::OnLevelCollectionAdd));
    bus.Register(Ev::EventId_Game_BuildLevelWin, *this, PlainHandler(this, &LevelController::OnLevelWinForBuild));
    bus.Register(Ev::EventId_Game_EasterLevelWin, *this, PlainHandler(this, &LevelController::OnLevelWinForEaster));
    auto& saves = DataSaveManager::instance();
    playerSaveData = saves.GetData<PlayerSaveData>();
    levelSaveData = saves.GetData<LevelSaveData>();
    // The hook ignores the id it is handed and answers for the saved level.
    GlobalConfig::SetRealLevelIdHook([this](int) { return RealLevelId(); });
    LevelManager::SetPlayerLevelSource([this] { return LevelId(); });
    // Reads the record bound above, so it cannot move ahead of the GetData calls.
    trackLevelId = playerSaveData->level;
    trackLevelIdForPreName = GetLevelIdFromLevelType();
    DataPorts::Install<TrackedLevel>(std::make_shared<LiveTrackedLevel>());
}

// ---- starts ----

bool LevelController::LevelStart(bool retryOrNext) {
    // The level is set going before the home scene closes and its procedure is told to stop. The
    // build and Easter starts keep the same order.
    OnLevelStart(retryOrNext);
    PuzzlePorts::Get<HomeScene>().Close();
    PubSubManager::instance().Publish(Ev::EventID_Home_StopProcedure);
    return true;
}

bool LevelController::BuildLevelStart(int groupId) {
    // Stored first because the click event and GetLevelIdFromLevelType both read it during the
    // start.
    openbuildLevelGroup = groupId;
    OnLevelStartForBuild(false);
    PuzzlePorts::Get<HomeScene>().Close();
    PubSubManager::instance().Publish(Ev::EventID_Home_StopProcedure);
    return true;
}

bool LevelController::EasterLevelStart() {
    OnLevelStartForEaster(false);
    PuzzlePorts::Get<HomeScene>().Close();
    PubSubManager::instance().Publish(Ev::EventID_Home_StopProcedure);
    return true;
}

void LevelController::LevelStartBtnClick() {
    // With the streak system unlocked the start page opens instead, and this click neither starts
    // the level nor sends the event below.
    if (Unlocked(SystemUnlockType::WinningStreak)) {
        OpenPageByName("UIGameStartPage");
        return;
    }
    LevelStart(false);
    Track("Start_Button_click", {{"button_type", 1}});
}

void LevelController::OnLevelStart(bool retryOrNext) {
    // A retry or next level with a driver in place reloads directly, without opening the game page
    // or publishing the two start events.
    if (retryOrNext && levelManager) return HandToDriver(LevelType::Normal, 0);
    StartNewLevel(LevelType::Normal);
}

void LevelController::OnLevelStartForBuild(bool retryOrNext) {
    // Set ahead of the branch because HandToDriver does not set it, yet looks up the level id
    // through it.
    curLevelType = LevelType::Build;
    Track("Buildlevel_Button_click", {{"id", openbuildLevelGroup}});
    if (retryOrNext && levelManager) return HandToDriver(LevelType::Build, 0);
    StartNewLevel(LevelType::Build);
}

void LevelController::OnLevelStartForEaster(bool retryOrNext) {
    if (retryOrNext && levelManager) return HandToDriver(LevelType::Easter, 0);
    StartNewLevel(LevelType::Easter);
}

// The driver is made by whoever builds the scene and handed over with SetLevelManager,
// so there is no template load to wait for here.
void LevelController::StartNewLevel(LevelType type) {
    // The page title and the id queries depend on this, so it is set before the page opens and
    // before listeners hear of the start.
    curLevelType = type;
    auto& bus = PubSubManager::instance();
    bus.Publish(Ev::EventId_Game_LevelStartPrevious);
    OpenGamePage();
    if (levelManager) {
        HandToDriver(type, 0);
    } else {
        QuenraLogger::LogError(TAG, "level start without a level driver");
    }
    bus.Publish(Ev::EventId_Game_LevelStart);
}

// The common way into a load, for first starts, retries, restarts and the next level. Per-level
// state is reset first, then the level to play is set, then the driver loads it. startType is 1
// for a restart and 0 otherwise.
void LevelController::HandToDriver(LevelType type, int startType) {
    // Lets the coming level book its own win; left set, BeginWin would turn that win away.
    winBooked_ = false;
    ClearLevelCollection();
    trackLevelIdForPreName = GetLevelIdFromLevelType();
    if (type == LevelType::Normal) {
        trackLevelId = playerSaveData->level;
        // Counts each normal load, restarts included, and saves the player at once. Build and
        // Easter loads are not counted.
        UpdatePlayCnt();
        LevelManager::SetLevelToPlay(playerSaveData->level, type);
        const GameConfig::Game_LevelCfg* row = GlobalConfig::GetLevelCfg(playerSaveData->level);
        // The environment is optional: without a row or an environment manager the level still
        // loads.
        if (row && LevelEnvManager::Instance()) LevelEnvManager::Instance()->LoadEnv(*row);
        levelManager->LoadLevel(startType);
        return;
    }
    const int id = GetLevelIdFromLevelType();
    // Set before the load call below, as in the normal branch.
    LevelManager::SetLevelToPlay(id, type);
    if (const auto* row = GlobalConfig::GetNonNormalLevelCfg(id, type); row && LevelEnvManager::Instance()) {
        LevelEnvManager::Instance()->LoadEnv(*row);
    }
    levelManager->LoadNonNormalLevel(startType);
}

// ---- queries ----

int LevelController::LevelId() const { return playerSaveData ? playerSaveData->level : 1; }
void LevelController::SetLevelId(int level) {
    if (playerSaveData) playerSaveData->level = level;
}

// The id means something different for each type: the player's level, the build group or the
// Easter level. A value outside the enum gives -1.
int LevelController::GetLevelIdFromLevelType() const {
    switch (curLevelType) {
        case LevelType::Normal: return LevelId();
        case LevelType::Build: return openbuildLevelGroup;
        case LevelType::Easter: return PuzzlePorts::Get<EasterLevels>().EasterLevelId();
    }
    return -1;
}

const GameConfig::Game_LevelCfg* LevelController::LevelCfg() const {
    switch (curLevelType) {
        case LevelType::Normal: return GlobalConfig::GetLevelCfg(LevelId());
        case LevelType::Build: return GlobalConfig::GetNonNormalLevelCfg(openbuildLevelGroup, LevelType::Build);
        case LevelType::Easter: return GlobalConfig::GetNonNormalLevelCfg(GetLevelIdFromLevelType(), LevelType::Easter);
    }
    return nullptr;
}

std::string LevelController::GetGamePageTitle() const {
    // Fills the level number into language text 5001.
    const auto numbered = [](int level) { return eng::CsFormat(LanguageManager::GetLanguageTxt(5001), level); };
    if (curLevelType == LevelType::Easter) return numbered(GetLevelIdFromLevelType());
    if (curLevelType == LevelType::Build) {
        // the build kind's rows are build-level rows
        const auto* row = static_cast<const GameConfig::Game_BuildLevelCfg*>(LevelCfg());
        if (row && GameConfig::ConfigData::game_build) {
            for (const GameConfig::Game_BuildCfg* build : GameConfig::ConfigData::game_build->GetAll()) {
                if (build->group != row->group) continue;
                // The build's Name holds a language id as text, so it must parse as a number
                // before it can be looked up.
                if (auto id = eng::number::ParseInt(build->Name)) return LanguageManager::GetLanguageTxt(*id);
                // Only the first build of the group is considered. If its Name is not a number,
                // the title falls back to the numbered form with the player's level.
                break;
            }
        }
    }
    return numbered(LevelId());
}

// Types other than Build and Easter get the general list, and GetBannerInfo chooses the same way.
std::vector<int> LevelController::GetInterInfo() const {
    const auto& remote = TeskConfig::data();
    if (curLevelType == LevelType::Build) return remote.INTER_INFO_Build;
    if (curLevelType == LevelType::Easter) return remote.INTER_INFO_Easter;
    return remote.INTER_INFO;
}

std::vector<int> LevelController::GetBannerInfo() const {
    const auto& remote = TeskConfig::data();
    if (curLevelType == LevelType::Build) return remote.BANNER_INFO_Build;
    if (curLevelType == LevelType::Easter) return remote.BANNER_INFO_Easter;
    return remote.BANNER_INFO;
}

bool LevelController::IsGiftBottomShow(bool isSlip) const {
    return SystemUnlock::IsSystemUnlock(SystemUnlockType::BottomGiftPack, isSlip);
}

// 0 stands both for a building with no entry and for a missing player record. Using find keeps the
// query from adding an entry.
int LevelController::GetBuildLevel(const std::string& buildingId) const {
    if (!playerSaveData) return 0;
    const auto it = playerSaveData->buildlevelData.find(buildingId);
    return it == playerSaveData->buildlevelData.end() ? 0 : it->second;
}

void LevelController::SetBuildLevel(const std::string& buildingId, int isFinish) {
    // The key is the build group's id as text, and a won build level stores 1. The record must be
    // bound before this is called.
    playerSaveData->buildlevelData[buildingId] = isFinish;
    SavePlayer();
}

void LevelController::UpdatePlayCnt() {
    playerSaveData->level_play_cnt += 1;
    SavePlayer();
}

// ---- replay cycle ----

void LevelController::BindRound() {
    // Fetches just the records still missing, so RealLevelId and CheckLevelRoundData can run
    // before Init has bound anything.
    auto& saves = DataSaveManager::instance();
    if (!levelRoundSaveNewData) levelRoundSaveNewData = saves.GetData<LevelRoundSaveNewData>();
    if (!playerSaveData) playerSaveData = saves.GetData<PlayerSaveData>();
}

std::vector<int> LevelController::LevelRowIds() const {
    // Keeps the table's order, which RealLevelId relies on to pick out added rows by position.
    std::vector<int> ids;
    for (const GameConfig::Game_LevelCfg* row : GlobalConfig::LevelCfgs()) ids.push_back(row->id);
    return ids;
}

// Gives the table row for the player's level. Beyond the table, rows are dealt from a shuffled
// list and each deal is saved. With 3 rows and the list [2,3,1], level 4 gets 2, level 5 gets 3
// and level 6 gets 1; level 7 finds the list empty and starts a new shuffle. A call can therefore
// change and save the round record.
int LevelController::RealLevelId() {
    BindRound();
    auto& round = *levelRoundSaveNewData;
    const int level = playerSaveData->level;
    const std::vector<int> rowIds = LevelRowIds();
    const int n = static_cast<int>(rowIds.size());
    // Inside the table the level number itself is the id: with 3 rows, levels 1 to 3 return
    // unchanged.
    if (level <= n) return level;
    if (n == 0) {
        QuenraLogger::LogError(ROUND_TAG, "no level rows to play");
        return level;
    }
    const std::string key = std::to_string(level);
    // A level already dealt keeps its row, so retries and repeated queries agree. Without this,
    // each call would use up another entry of the list.
    if (const auto it = round.curLevelMapDic.find(key); it != round.curLevelMapDic.end()) {
        if (Contains(rowIds, it->second)) return it->second;
        // the table no longer holds the row this level was bound to: bind it anew
        QuenraLogger::LogWarning(ROUND_TAG, fmt::format("循环关卡{}对应的表格Level{}已不存在，重新分配", level, it->second));
        round.curLevelMapDic.erase(it);
    }
    // localLevelIdNum is the row count the list was built for, so a smaller value than n means the
    // table has grown. Going from 10 rows to 12 looks at positions 10 and 11.
    if (round.localLevelIdNum > 0 && round.localLevelIdNum < n) {
        std::vector<int> list;
        for (int i = round.localLevelIdNum; i < n; ++i) {
            if (!Contains(round.completeLevelIds, rowIds[static_cast<std::size_t>(i)])) {
                list.push_back(rowIds[static_cast<std::size_t>(i)]);
            }
        }
        // Added rows go ahead of the undealt ones, so they are played first.
        list.insert(list.end(), round.cacheLevelIds.begin(), round.cacheLevelIds.end());
        round.cacheLevelIds = std::move(list);
        // Marks the growth as handled, so the same rows are not added again on the next deal.
        round.localLevelIdNum = n;
        round.completeLevelIds.clear();
        QuenraLogger::LogWarning(ROUND_TAG, "当前随机循环列表：" + JsonList(round.cacheLevelIds));
    }
    // ids whose rows have left the table are skipped
    std::erase_if(round.cacheLevelIds, [&](int id) {
        if (Contains(rowIds, id)) return false;
        QuenraLogger::LogWarning(ROUND_TAG, fmt::format("循环列表中的Level{}已不存在，跳过", id));
        return true;
    });
    // True before the first deal and after the last entry has been used. Bindings and passed ids
    // belong to the finished round and are dropped with it.
    if (round.cacheLevelIds.empty()) {
        round.localLevelIdNum = n;
        round.curLevelMapDic.clear();
        round.completeLevelIds.clear();
        round.cacheLevelIds = Utils::RandomSortList(rowIds);
        if (GlobalConfig::isLog()) {
            QuenraLogger::LogWarning(ROUND_TAG, "生成随机循环列表：" + JsonList(round.cacheLevelIds));
        }
    }
    const int id = round.cacheLevelIds.front();
    // The row leaves the list and is bound to the level before the save, so the stored record
    // holds both changes.
    round.cacheLevelIds.erase(round.cacheLevelIds.begin());
    round.curLevelMapDic[key] = id;
    QuenraLogger::LogWarning(ROUND_TAG, fmt::format("当前循环关卡配置：Level： {}  对应表格Level：{}", level, id));
    SaveRound();
    return id;
}

void LevelController::CheckLevelRoundData(int passLevel) {
    BindRound();
    auto& round = *levelRoundSaveNewData;
    const int n = static_cast<int>(GlobalConfig::LevelCfgs().size());
    // Notes a passed level while undealt rows remain and the list is older than the table. Suppose
    // the table grows from 10 rows to 12 with the player at level 11: levels 11 and 12 now play as
    // themselves and are noted here, so the merge at level 13 leaves those ids out. The caller
    // does the saving.
    if (!round.cacheLevelIds.empty() && round.localLevelIdNum < n && !Contains(round.completeLevelIds, passLevel)) {
        round.completeLevelIds.push_back(passLevel);
    }
}

// ---- collectibles and revive counters ----

bool LevelController::HasLevelCollection() const {
    return std::any_of(collectionInfoDic.begin(), collectionInfoDic.end(), [](const auto& e) { return e.second > 0; });
}

int LevelController::GetLevelCollection(int id, bool isWin) const {
    const auto it = collectionInfoDic.find(id);
    const int count = it == collectionInfoDic.end() ? 0 : it->second;
    // The multiplier applies to a win and to the two banked ids; other requests get the raw count.
    if (!isWin || (id != kCollectionPersonal && id != kCollectionRace)) return count;
    const float multi = PuzzlePorts::Get<LevelCollections>().GetCollectionMuti(id);
    // The cast drops the fraction: 3 collected at a multiplier of 1.5 gives 4.5, returned as 4.
    return static_cast<int>(static_cast<float>(count) * multi);
}

void LevelController::OnLevelCollectionAdd(const std::any& payload) {
    // A payload of another type is ignored. A first pickup starts from 0 because the map creates
    // the entry.
    if (const auto* info = std::any_cast<CollectionInfo>(&payload)) collectionInfoDic[info->id] += 1;
}

// A revive offer may come ahead of Init (a page opened by a tool or a test): it still
// counts on the one level record.
LevelSaveData& LevelController::LevelRecord() const {
    if (!levelSaveData) levelSaveData = DataSaveManager::instance().GetData<LevelSaveData>();
    return *levelSaveData;
}

int LevelController::GetReviveCount() const { return LevelRecord().reviveCount; }

void LevelController::AddReviveCount() {
    LevelSaveData& record = LevelRecord();
    // Saved straight after the change, as the ad count below is, so neither waits for another
    // save.
    record.reviveCount += 1;
    record.SaveData();
}

void LevelController::AddReviewAdCount(int levelId) {
    LevelSaveData& record = LevelRecord();
    record.reviewAdCountDic[std::to_string(levelId)] += 1;
    record.SaveData();
}

int LevelController::GetReviewAdCount(int levelId) const {
    const LevelSaveData& record = LevelRecord();
    // A lookup with find leaves the record unchanged for a level that has no ads counted.
    const auto it = record.reviewAdCountDic.find(std::to_string(levelId));
    return it == record.reviewAdCountDic.end() ? 0 : it->second;
}

// ---- level end ----

void LevelController::OnLevelPause(const std::any& payload) {
    // Nothing happens unless the payload is a bool and a driver is present.
    if (const bool* pause = std::any_cast<bool>(&payload); pause && levelManager) levelManager->Pause(*pause);
}

// A level's win is booked once: a second win message for the same level (the driver's
// or a page's repeat) would grant the stars and raise the level and streaks again.
bool LevelController::BeginWin() {
    if (winBooked_) {
        QuenraLogger::LogWarning(TAG, "win already booked for this level");
        return false;
    }
    // Set before the publish, so a win message sent by a listener during it is already refused.
    winBooked_ = true;
    PubSubManager::instance().Publish(Ev::EventId_ScreenBlock);
    // Elapsed time is the clock now minus the last mark, for example 130 - 100 = 30 seconds. It
    // has to be written here because the Level_win events read it next.
    GlobalConfig::PassTime() = static_cast<float>(eng::Time::RealTimeSinceStart()) - GlobalConfig::LastPassTime();
    return true;
}

// Input stays blocked until the player accepts the win page.
void LevelController::OpenWinPage(std::shared_ptr<UIGameWinPageVo> vo) {
    // Releases the block that BeginWin published. It must be attached before the page object is
    // moved away on the next line.
    vo->OnAccept = [] { PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock); };
    OpenPageByName("UIGameWinPage", std::move(vo));
    PubSubManager::instance().Publish(Ev::EventId_Game_LevelWinEnd);
    NimbetSDK::instance().HideBanner();
}

void LevelController::OnLevelWin() {
    if (!BeginWin()) return;
    auto& player = *playerSaveData;
    // Kept because the record is raised below. Winning level 7 stores 8, while tracking, the round
    // data, the feeds and the SDK still report 7.
    const int level = player.level;
    Track("Level_win", {{"level_id", level}, {"time", GlobalConfig::PassTime()}});
    int lastStreakLv = 0;
    {
        // the level, its stars and coins, the records, streaks and counters reach the disk
        // together, before the page or the SDK hears of the win
        SaveCommit commit("LevelWin");
        player.level += 1;
        CheckLevelRoundData(level);
        SaveRound();  // the level won leaves the list of levels still to deal
        player.dailyPassDic[std::to_string(TimerUtil::GetCurrentDateStamp())] += 1;
        LevelWinFeeds::Announce(level);
        ReportWinToWeeklyTasks();
        auto& streak = PuzzlePorts::Get<WinningStreakLevel>();
        // Read before AddLv, so the win page receives the streak level as it stood before this
        // win.
        lastStreakLv = streak.Lv();
        if (Unlocked(SystemUnlockType::WinningStreak)) streak.AddLv(1);
        if (Unlocked(SystemUnlockType::StreakActivity)) {
            PuzzlePorts::Get<StreakChallengeStakes>().AddStreak();
        }
        // The running streak, which a normal loss sets to 0. The best streak beside it follows
        // upward and is not lowered here.
        player.temp_max_win_streak += 1;
        if (player.temp_max_win_streak >= player.max_win_streak)
            player.max_win_streak = player.temp_max_win_streak;
        player.level_win_cnt += 1;
        if (const auto& easter = PuzzlePorts::Get<EasterLevels>(); easter.IsShowEasterActEnter()) {
            // Raised before the egg count is asked for. This streak is cleared on a failed exit,
            // not by the loss itself.
            player.win_streak_for_act += 1;
            AddItem(ItemId::EasterEgg, easter.GetStreakEggNum());
        }
        SavePlayer();
        // The counts are left in place after being banked and are cleared by the next
        // HandToDriver.
        for (const auto& [id, raw] : collectionInfoDic) {
            (void)raw;
            const int n = GetLevelCollection(id, true);
            if (id == kCollectionPersonal || id == kCollectionRace)
                PuzzlePorts::Get<LevelCollections>().AddCollection(id, n);
        }
        AddItem(ItemId::Star, GlobalConfig::LevelWin_GetStar());
        // The piggy bank gains nothing once it has been bought or while its system is locked.
        if (!PuzzlePorts::Get<PiggyBankPurchase>().IsBuy() &&
            Unlocked(SystemUnlockType::Pig)) {
            AddItem(ItemId::Pigge, GlobalConfig::LevelWin_GetPig());
        }
        commit.End();
    }
    auto vo = std::make_shared<UIGameWinPageVo>();
    vo->lastWinningStreakLv = lastStreakLv;
    OpenWinPage(std::move(vo));
    // Uses the level won, not the raised one. Levels listed in the table send their own token in
    // addition to the general level_win event that follows for every normal win.
    if (const auto token = AdjustEventData::LevelEvents().find(level); token != AdjustEventData::LevelEvents().end()) {
        QuenraLogger::Log(fmt::format("通过了{0},上报tuken{1}", level, token->second));
        NimbetSDK::instance().SendAdjustEvent(token->second);
    }
    QuenraLogger::Log(fmt::format("Adjust 通过了{}", level));
    NimbetSDK::instance().SendAdjustEvent(AdjustEventData::level_win, "level_win", std::to_string(level));
    NimbetSDK::instance().SetLevelWin(level);
}

void LevelController::OnLevelWinForBuild() {
    if (!BeginWin()) return;
    Track("Level_win", {{"level_id", openbuildLevelGroup}, {"time", GlobalConfig::PassTime()}});
    {
        SaveCommit commit("LevelWin");
        // Marks the group finished and saves the player within the commit. The player's own level
        // and streaks are left alone.
        SetBuildLevel(std::to_string(openbuildLevelGroup), 1);
        AddItem(ItemId::Star, GlobalConfig::LevelWin_GetStar());
        AddItem(ItemId::UniversalCard, GlobalConfig::BuildLevelWin_GetUniversalCard());
        commit.End();
    }
    auto vo = std::make_shared<UIGameWinPageVo>();
    vo->rewardInfo = buildLevelAward;
    OpenWinPage(std::move(vo));
}

void LevelController::OnLevelWinForEaster() {
    if (!BeginWin()) return;
    // Read before SetEasterLevelId raises it; afterwards the same query would ask for the next
    // level's id.
    const int id = GetLevelIdFromLevelType();
    Track("Level_win", {{"level_id", id}, {"time", GlobalConfig::PassTime()}});
    int starNum = 0;
    {
        SaveCommit commit("LevelWin");
        auto& easter = PuzzlePorts::Get<EasterLevels>();
        easter.SetEasterLevelId(id + 1);
        // Each listed reward is granted, while just the egg and star counts are passed on to the
        // win page.
        for (const RewardInfo& reward : easter.LevelRewards(id)) {
            AddItem(reward.id, reward.count);
            if (reward.id == Id(ItemId::EasterEgg)) {
                easterLevelAward.count = reward.count;
            } else if (reward.id == Id(ItemId::Star)) {
                starNum = reward.count;
            }
        }
        commit.End();
    }
    auto vo = std::make_shared<UIGameWinPageVo>();
    vo->rewardInfo = easterLevelAward;
    vo->starNum = starNum;
    OpenWinPage(std::move(vo));
}

void LevelController::OnLevelFail(const std::any& payload) {
    const auto* failType = std::any_cast<FailType>(&payload);
    // A payload that is not a FailType is reported as 0.
    const int failValue = failType ? static_cast<int>(*failType) : 0;
    const int levelId = GetLevelIdFromLevelType();
    // a loss booked before the level has any boxes has made no progress
    const int boxes = LevelGlobal::MaxMatchObjNum();
    const float progress =
        boxes > 0 ? static_cast<float>(LevelGlobal::CurrentMatchObjNum()) / static_cast<float>(boxes) : 0.0f;
    Track("Level_lose", {{"level_id", levelId}, {"lose_type", failValue}, {"level_progress", progress}});
    // The fraction is cut off: 1 of 3 objects gives about 0.333 and is reported as 33.
    const int percent = static_cast<int>(progress * 100.0f);
    NimbetSDK::instance().SetLevelLose(levelId, percent);
    QuenraLogger::Log("进度百分比：" + std::to_string(percent));
    // Losing a build or Easter level leaves the normal win streak as it is.
    if (curLevelType == LevelType::Normal) {
        playerSaveData->temp_max_win_streak = 0;
        SavePlayer();
    }
}

void LevelController::OnLevelRestart() {
    if (!levelManager) return;
    // Replays the current kind of level. For a normal level the play count goes up again.
    HandToDriver(curLevelType, 1);
}

void LevelController::OnLevelRevive(const std::any& payload) {
    auto vo = std::make_shared<UIGameRevivePageVo>();
    // Expects the revive type first and the fail type second. Each is read by itself, so one of
    // the wrong type leaves just that field at its default.
    if (const auto* pair = std::any_cast<std::vector<std::any>>(&payload); pair && pair->size() >= 2) {
        if (const auto* r = std::any_cast<ReviveType>(&(*pair)[0])) vo->reviveType = *r;
        if (const auto* f = std::any_cast<FailType>(&(*pair)[1])) vo->failType = *f;
    }
    OpenPageByName("UIGameRevivePage", std::move(vo));
    NimbetSDK::instance().HideBanner();
}

void LevelController::OnLevelNext() {
    if (!levelManager) return;
    // After a normal win the saved level is already raised, so this loads the following one.
    HandToDriver(LevelType::Normal, 0);
}

void LevelController::OnLevelExit(const std::any& payload) {
    if (!levelManager) return;
    const auto* type = std::any_cast<LevelExitType>(&payload);
    const LevelExitType exitType = type ? *type : LevelExitType::None;
    // Raised before the driver leaves the level and lowered by the lobby page's OnProgressDone,
    // which covers the whole changeover.
    SetLoadingSceneOpen(true);
    // Brings the tracked ids up to date, since a win may have raised the level after they were set
    // at the load.
    trackLevelId = LevelId();
    trackLevelIdForPreName = GetLevelIdFromLevelType();
    levelManager->LevelExit();
    auto vo = std::make_shared<UILobbyPageVo>();
    vo->exitType = exitType;
    vo->OnProgressDone = [] { SetLoadingSceneOpen(false); };
    PuzzlePorts::Get<LevelExitPage>().Open(std::any(std::move(vo)));
    if (LevelEnvManager::Instance()) LevelEnvManager::Instance()->ResetEnv();
    QuenraLogger::Log(TAG, std::string("LevelExitType:") + ToString(exitType));
    if (curLevelType == LevelType::Easter) PuzzlePorts::Get<EasterLevels>().OpenEasterActChallengePage();
    // The activity streak ends when the player leaves a failed normal level. A loss followed by a
    // revive keeps it, unlike temp_max_win_streak.
    if (exitType == LevelExitType::Fail && curLevelType == LevelType::Normal) {
        playerSaveData->win_streak_for_act = 0;
        SavePlayer();
    }
}

void LevelController::SavePlayer() {
    // Does nothing until a player record is bound; SaveRound treats the round record the same way.
    if (playerSaveData) playerSaveData->SaveData();
}
void LevelController::SaveRound() {
    if (levelRoundSaveNewData) levelRoundSaveNewData->SaveData();
}

}  // namespace Orvane
