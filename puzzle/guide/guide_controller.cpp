/*
 * Decides which tutorial step runs and remembers the finished ones in the player's save. Init
 * registers the steps not yet done and starts a repeating timer; ShowGuide starts one step, and
 * Update ticks it until it finishes, then saves, destroys and announces it. GuideLevelTrigger sits
 * on top: when the game page is set up it queues the steps for the level, and on each completion
 * it starts the next. At most one step runs at a time, and level events such as a restart end it
 * early without starting the next.
 */
#include "puzzle/guide/guide_controller.h"
#include "puzzle/guide/guide_ports.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/core/lazy.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/timer_manager.h"
#include "puzzle/guide/guide_steps.h"
#include "puzzle/level/level_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;

struct Shared {
    // the last bad guide-level text logged per key, so a bad value is reported once
    std::map<std::string, std::string, std::less<>> reported;
};

Shared& S() {
    static eng::Lazy<Shared> shared;
    return shared.Get();
}

// The save stores the enum's number, not its name, so renumbering GuideType would tie old saves to
// the wrong steps.
std::string Key(GuideType type) { return std::to_string(static_cast<int>(type)); }

// The names are compared exactly, upper and lower case included.
bool HiddenFunc(const char* name) {
    const auto& hidden = TeskConfig::data().HIDDEN_FUNC;
    return std::find(hidden.begin(), hidden.end(), name) != hidden.end();
}

// The whole text must be a number: "12" passes, while "", " 12" and "12a" fail. After a failure
// out may still hold the digits read, 12 for "12a", so callers must not use it.
bool ParseLevel(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

const char* ToString(GuideType type) {
    switch (type) {
        case GuideType::None: return "None";
        case GuideType::Step1: return "Step1";
        case GuideType::Step2: return "Step2";
        case GuideType::Step3: return "Step3";
        case GuideType::Prop1: return "Prop1";
        case GuideType::Prop2: return "Prop2";
        case GuideType::Prop3: return "Prop3";
        case GuideType::Shake: return "Shake";
        case GuideType::AdCard: return "AdCard";
        case GuideType::Turntable: return "Turntable";
        case GuideType::TurntableBack: return "TurntableBack";
        case GuideType::WinBack: return "WinBack";
        case GuideType::CollectionPersonal: return "CollectionPersonal";
        case GuideType::CollectionRace: return "CollectionRace";
        case GuideType::BuildHome: return "BuildHome";
        case GuideType::ChainLevel: return "ChainLevel";
        case GuideType::IceLevel: return "IceLevel";
        case GuideType::BuildLevel1: return "BuildLevel1";
        case GuideType::BuildLevel2: return "BuildLevel2";
        case GuideType::EaterAct1: return "EaterAct1";
        case GuideType::EaterAct3: return "EaterAct3";
        case GuideType::EaterAct4: return "EaterAct4";
    }
    // Reached only for a value outside the enum, such as a number cast to it.
    return "None";
}

// One id covers both the bus and the timer registrations, so the destructor can drop them with a
// call to each.
GuideController::GuideController() : ownerId_(eng::NextObjectId()) {}

GuideController::~GuideController() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(ownerId_);
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(ownerId_);
}

// Grants the rewards at once and then runs both callbacks in order, opening before closing, so
// callers that wait for a page to close carry on immediately. With no rewards the callbacks still
// run.
void GuideRewardPage::OnReward(const std::vector<RewardInfo>& rewards, std::function<void()> openCB,
                               std::function<void()> closeCB, int /*boxId*/, const std::string& scene) {
    for (const RewardInfo& reward : rewards) ItemController::instance().AddItem(reward.id, reward.count, scene);
    if (openCB) openCB();
    if (closeCB) closeCB();
}

void GuideController::Init() {
    // A second run would register the handlers and the timer again and could replace the command
    // that is running.
    if (inited_) {
        QuenraLogger::LogWarning(TAG, "GuideController 重复初始化");
        return;
    }
    inited_ = true;
    auto& bus = PubSubManager::instance();
    // These events share one handler: whichever arrives, the running step belongs to a situation
    // that is over.
    for (const char* id : {Ev::EventId_Guide_Exit, Ev::EventId_Game_LevelStart, Ev::EventId_Game_LevelRestart,
                           Ev::EventId_Game_LevelExit, Ev::EventId_Game_LevelRevive})
        bus.Register(id, ownerId_, PayloadHandler(this, &GuideController::OnGuideExit));
    playerSaveData = DataSaveManager::instance().GetData<PlayerSaveData>();
    // Steps the save marks as done are not stored by AddGuideCommand, so ShowGuide would find no
    // command for them.
    AddGuideCommand(GuideType::Step1, std::make_unique<GuideCommondStep1>());
    AddGuideCommand(GuideType::Step2, std::make_unique<GuideCommondStep2>());
    AddGuideCommand(GuideType::Step3, std::make_unique<GuideCommondStep3>());
    AddGuideCommand(GuideType::Prop1, std::make_unique<GuideCommondProp1>());
    AddGuideCommand(GuideType::Prop2, std::make_unique<GuideCommondProp2>());
    AddGuideCommand(GuideType::Prop3, std::make_unique<GuideCommondProp3>());
    AddGuideCommand(GuideType::WinBack, std::make_unique<GuideCommondWinBack>());
    AddGuideCommand(GuideType::AdCard, std::make_unique<GuideCommondAdCard>());
    AddGuideCommand(GuideType::ChainLevel, std::make_unique<GuideCommondChainLevel>());
    AddGuideCommand(GuideType::IceLevel, std::make_unique<GuideCommondIceLevel>());
    // The same interval is the timer's period and the time handed to the step in Update.
    TimerManager::instance().Register(interval, ownerId_, TimerCallback(this, &GuideController::Update), true);

    // the level's trigger stays for the whole run, so it hears every game page set-up
    auto* trigger = eng::GameObject::Create("GuideLevelTrigger");
    trigger->AddComponent<GuideLevelTrigger>();
    eng::DontDestroyOnLoad(trigger);
}

// The record is fetched again on later calls as long as it is missing, so use before the save is
// loaded does no lasting harm. Callers must expect null.
PlayerSaveData* GuideController::Player() {
    if (playerSaveData == nullptr && DataSaveManager::HasInstance())
        playerSaveData = DataSaveManager::instance().GetData<PlayerSaveData>();
    return playerSaveData;
}

void GuideController::AddGuideCommand(GuideType type, std::unique_ptr<GuideCommand> cmd) {
    if (!cmd || IsCompleteGuide(type)) return;
    // A second command for the same type replaces and destroys the first.
    guideCommandDic[type] = std::move(cmd);
}

GuideCommand* GuideController::Registered(GuideType type) const {
    auto it = guideCommandDic.find(type);
    return it != guideCommandDic.end() ? it->second.get() : nullptr;
}

bool GuideController::IsCompleteGuide(GuideType type) const {
    // The cast is needed because Player caches the record it finds. Without a record a step counts
    // as not done.
    const PlayerSaveData* player = const_cast<GuideController*>(this)->Player();
    return player != nullptr && player->guideDic.count(Key(type)) > 0;
}

bool GuideController::IsShowGuide(GuideType type) const { return !IsCompleteGuide(type); }

void GuideController::ShowGuide(GuideType type) {
    // Both are tested because they do not change together: SaveGuide already clears isGuiding_
    // while the finished command is still set and not yet destroyed.
    if (isGuiding_ || guideCommand != nullptr) {
        QuenraLogger::LogWarning(TAG, std::string("引导进行中。。。") +
                                          (guideCommand != nullptr ? ToString(guideCommand->GetGuideType()) : "空.."));
        return;
    }
    GuideCommand* cmd = Registered(type);
    if (cmd == nullptr) {
        QuenraLogger::LogWarning(TAG, fmt::format("不存在引导指令。。。{0}", ToString(type)));
        return;
    }
    // Set before Exec, so that a ShowGuide call made while the step is opening is turned away.
    guideCommand = cmd;
    cmd->Exec();
    type_ = type;
    isGuiding_ = true;
    // Published last, so listeners find the controller already in its guiding state.
    PubSubManager::instance().Publish(Ev::EventId_Guide_Start, type);
}

void GuideController::SaveGuideData(GuideType type) {
    PlayerSaveData* player = Player();
    if (player == nullptr) return;
    const std::string key = Key(type);
    // Only the presence of the key counts, so a step already recorded does not cause another write
    // of the save.
    if (player->guideDic.count(key) > 0) return;
    player->guideDic[key] = 1;
    player->SaveData();
}

// Also ends the guiding state, although the command itself stays set until the caller has
// destroyed it.
void GuideController::SaveGuide(GuideType type) {
    SaveGuideData(type);
    isGuiding_ = false;
    type_ = GuideType::None;
}

void GuideController::Update() {
    GuideCommand* cmd = guideCommand;
    if (cmd == nullptr) return;
    // The finish flag is looked at only here, so a step that finishes between ticks is wound up on
    // the next one.
    if (!cmd->IsFinish()) {
        cmd->Update(interval);
        return;
    }
    // Read before the step is torn down; the log, the save and the final event below use it.
    const GuideType type = cmd->GetGuideType();
    QuenraLogger::Log(TAG, fmt::format("完成{0}引导。。。", ToString(type)));
    if (cmd->IsSave()) SaveGuide(type);
    cmd->Destroy();
    // Must be cleared before the event below. GuideLevelTrigger answers it by calling ShowGuide
    // for the next queued step, which would be refused while a command is set.
    guideCommand = nullptr;
    isGuiding_ = false;
    PubSubManager::instance().Publish(Ev::EventId_Guide_Complete, type);
}

// Ends the step like Update does, but without announcing completion, so the steps still queued for
// the level do not start. A step cut short this way is still recorded as done if its IsSave says
// so.
void GuideController::ExitAndSaveGuide() {
    GuideCommand* cmd = guideCommand;
    if (cmd == nullptr) return;
    const GuideType type = cmd->GetGuideType();
    QuenraLogger::Log(TAG, fmt::format("退出{0}引导。。。", ToString(type)));
    if (cmd->IsSave()) SaveGuide(type);
    cmd->Destroy();
    guideCommand = nullptr;
    isGuiding_ = false;
}

void GuideController::OnGuideExit(const std::any&) { ExitAndSaveGuide(); }

// Takes the level from the first entry of the remote pair, or from the built-in pair if that is no
// number. With a remote {"abc"} and a built-in {"12", path} the result is 12. It is 0 when neither
// can be read.
int GuideController::GuideLevel(const std::vector<std::string>& pair, const std::vector<std::string>& builtIn,
                                const char* key) {
    int level = 0;
    if (!pair.empty() && ParseLevel(pair[0], level)) return level;
    const std::string text = pair.empty() ? std::string() : pair[0];
    auto& reported = S().reported;
    // Logs again only when the bad text for this key differs from the last one logged, as the
    // check runs at every page set-up.
    if (auto it = reported.find(key); it == reported.end() || it->second != text) {
        reported[key] = text;
        QuenraLogger::LogWarning(TAG, fmt::format("{0} 的关卡不可用：\"{1}\"，使用默认值", key, text));
    }
    // A separate variable, because a failed parse may have left digits in level: "12a" leaves 12
    // there.
    int fallback = 0;
    return !builtIn.empty() && ParseLevel(builtIn[0], fallback) ? fallback : 0;
}

const std::string& GuideController::GuidePath(const std::vector<std::string>& pair,
                                              const std::vector<std::string>& builtIn) {
    // Static because a reference is returned. The other results point into the vectors passed in,
    // which must outlive their use.
    static const std::string none;
    if (pair.size() >= 2) return pair[1];
    return builtIn.size() >= 2 ? builtIn[1] : none;
}

// ---- the level trigger ----

void GuideLevelTrigger::OnEnable() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Game_UIStageComplete, *this, PlainHandler(this, &GuideLevelTrigger::OnUIStageComplete));
    bus.Register(Ev::EventId_Guide_Complete, *this, PayloadHandler(this, &GuideLevelTrigger::OnGuideComplete));
}

void GuideLevelTrigger::OnDisable() {
    // The bus can be gone before this object at shutdown.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void GuideLevelTrigger::OnUIStageComplete() {
    // Steps left over from an earlier level are dropped, so the queue fits only the level now on
    // screen.
    guideQueue.clear();
    const PlayerSaveData* player = DataSaveManager::instance().GetData<PlayerSaveData>();
    const int level = player != nullptr ? player->level : 0;
    // A default-built config supplies the fallback values; it is made once and never changed.
    static const TeskConfigData builtIn;
    const TeskConfigData& remote = TeskConfig::data();
    // The order of the queue is the order of play, and each step waits for the one before it to
    // complete.
    if (level == 1) {
        guideQueue.push_back(GuideType::Step1);
        guideQueue.push_back(GuideType::Step2);
        guideQueue.push_back(GuideType::Step3);
    }
    // A hidden feature gets no step, and its configured level is then not even parsed. If the
    // chain and ice levels are the same number, both steps are queued, chain first.
    if (!HiddenFunc("chain") &&
        level == GuideController::GuideLevel(remote.LEVEL_CHAIN_GUIDE, builtIn.LEVEL_CHAIN_GUIDE, "LEVEL_CHAIN_GUIDE"))
        guideQueue.push_back(GuideType::ChainLevel);
    if (!HiddenFunc("Ice") &&
        level == GuideController::GuideLevel(remote.LEVEL_ICE_GUIDE, builtIn.LEVEL_ICE_GUIDE, "LEVEL_ICE_GUIDE"))
        guideQueue.push_back(GuideType::IceLevel);
    CheckGuide();
}

// Carries the queue on: one finished step leads straight to the next waiting one.
void GuideLevelTrigger::OnGuideComplete(const std::any&) { CheckGuide(); }

// Skips steps already done and starts the first that is not. On level 1 with Step1 saved, Step1 is
// dropped, Step2 starts, and Step3 stays queued until Step2 completes.
void GuideLevelTrigger::CheckGuide() {
    auto& guide = GuideController::instance();
    while (!guideQueue.empty()) {
        const GuideType type = guideQueue.front();
        guideQueue.pop_front();
        if (guide.IsShowGuide(type)) {
            guide.ShowGuide(type);
            // Stops after one start, since the controller refuses a second step while one runs.
            return;
        }
    }
}

void GuideLevelTrigger::OnEasterAct() {
    // Added without clearing the queue, so steps already waiting are taken first.
    guideQueue.push_back(GuideType::EaterAct1);
    guideQueue.push_back(GuideType::EaterAct3);
    CheckGuide();
}

}  // namespace Orvane
