/*
 * Plays a list of taps through the game's level driver, frame by frame, and reports whether the
 * level is won. PlayInDriver compiles the source, puts its rows in the global config tables, seeds
 * the random generator and steps the loop until a win or loss message arrives on the bus or the
 * frames run out. The tables, the engine world and the model source are shared by the process, so
 * plays must not overlap. The world is reset before and after a play, and the Saved object gives
 * the tables back. SeedsTheDriverLoses repeats this for won seeds of a certificate, up to a limit.
 */
#include "tools/levelplay/driver_play.h"

#include <algorithm>
#include <memory>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "engine/assets/assets.h"
#include "engine/core/teardown.h"
#include "engine/core/object.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/system/random.h"
#include "engine/template/template.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/object_registration.h"
#include "puzzle/state/level_global.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/compile.h"
#include "tools/levelgen/solve.h"

namespace levelgen {

namespace {

using namespace Orvane;
using Ev = GameGlobalEventConfig;
using GameConfig::ConfigData;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLoadFrames = 600;
// Ten minutes of play: far beyond any level's boxes at a box a second per position.
constexpr int kMaxFrames = 60 * 600;

template <typename Reader>
std::unique_ptr<Reader> Table(const std::string& member, const std::vector<nlohmann::ordered_json>& rows) {
    return GameConfig::BuildReader<Reader>(TableText(member, rows));
}

// A kind that is neither easter nor build plays as normal. InstallRows falls through the same way,
// and the two must agree so that the level is played from the table that was filled.
LevelType KindOf(const Source& s) {
    if (s.kind == "easter") return LevelType::Easter;
    if (s.kind == "build") return LevelType::Build;
    return LevelType::Normal;
}

const char* WinMessage(LevelType kind) {
    if (kind == LevelType::Easter) return Ev::EventId_Game_EasterLevelWin;
    if (kind == LevelType::Build) return Ev::EventId_Game_BuildLevelWin;
    return Ev::EventId_Game_LevelWin;
}

// The tables and settings a play changes, put back when it ends so a caller's own stay as they were.
struct Saved {
    std::unique_ptr<GameConfig::Game_LevelCfgReader> level;
    std::unique_ptr<GameConfig::Game_BuildLevelCfgReader> build;
    std::unique_ptr<GameConfig::Game_EasterLevelCfgReader> easter;
    std::unique_ptr<GameConfig::Game_Level_ItemCfgReader> items;
    std::vector<GameConfig::Game_LevelCfg*> levelRows;
    std::vector<GameConfig::Game_BuildLevelCfg*> buildRows;
    std::vector<GameConfig::Game_EasterLevelCfg*> easterRows;
    int spare = 0, maxSpare = 0;

    // The readers are moved out, which leaves the global ones null; of these four, just the tables
    // that InstallRows fills exist during a play.
    Saved() {
        level = std::move(ConfigData::game_level);
        build = std::move(ConfigData::game_buildlevel);
        easter = std::move(ConfigData::game_easterlevel);
        items = std::move(ConfigData::game_level_item);
        levelRows = GlobalConfig::LevelCfgs();
        buildRows = GlobalConfig::BuildLevelCfgs();
        easterRows = GlobalConfig::EasterLevelCfgs();
        spare = GlobalConfig::DefaultSpareSlotNum();
        maxSpare = GlobalConfig::MaxSpareSlotNum();
    }
    // Runs after the last world reset in PlayInDriver, so the play's world is torn down before its
    // tables are freed.
    ~Saved() {
        ConfigData::game_level = std::move(level);
        ConfigData::game_buildlevel = std::move(build);
        ConfigData::game_easterlevel = std::move(easter);
        ConfigData::game_level_item = std::move(items);
        GlobalConfig::LevelCfgs() = levelRows;
        GlobalConfig::BuildLevelCfgs() = buildRows;
        GlobalConfig::EasterLevelCfgs() = easterRows;
        GlobalConfig::DefaultSpareSlotNum() = spare;
        GlobalConfig::MaxSpareSlotNum() = maxSpare;
    }
};

// Clears the row lists of the three kinds and fills the one that matches, so the level played is
// the single row in them.
void InstallRows(const Source& s) {
    const std::vector<nlohmann::ordered_json> row{LevelRow(s)};
    GlobalConfig::LevelCfgs().clear();
    GlobalConfig::BuildLevelCfgs().clear();
    GlobalConfig::EasterLevelCfgs().clear();
    if (s.kind == "build") {
        ConfigData::game_buildlevel = Table<GameConfig::Game_BuildLevelCfgReader>("game_buildlevel", row);
        GlobalConfig::BuildLevelCfgs() = ConfigData::game_buildlevel->GetAll();
    } else if (s.kind == "easter") {
        ConfigData::game_easterlevel = Table<GameConfig::Game_EasterLevelCfgReader>("game_easterlevel", row);
        GlobalConfig::EasterLevelCfgs() = ConfigData::game_easterlevel->GetAll();
    } else {
        ConfigData::game_level = Table<GameConfig::Game_LevelCfgReader>("game_level", row);
        GlobalConfig::LevelCfgs() = ConfigData::game_level->GetAll();
    }
    ConfigData::game_level_item = Table<GameConfig::Game_Level_ItemCfgReader>("game_level_item", ItemRows(s));
    // the spare row the levels are certified with
    GlobalConfig::DefaultSpareSlotNum() = kDefaultSpareSlots;
    // Raised when needed but not lowered, so the default cannot exceed the maximum.
    GlobalConfig::MaxSpareSlotNum() = std::max(GlobalConfig::MaxSpareSlotNum(), kDefaultSpareSlots);
}

// A world of its own for the play, as the tests' fresh world, but the log goes where the caller
// sends it (that one silences standard error): a play being looked into shows the driver's log.
void FreshPlayWorld() {
    eng::teardown::RunAll();
    eng::loop::Reset();
}

}  // namespace

DriverOutcome PlayInDriver(const std::string& root, const Source& s, int seed, const std::vector<int>& taps) {
    DriverOutcome out;
    std::string error;
    // Compiled before anything global is touched: on failure the function returns with tables and
    // world unchanged.
    std::shared_ptr<eng::tmpl::Template> model = eng::tmpl::Template::Parse(CompileTemplate(s), &error);
    if (!model) {
        out.eventLog = "the level model did not compile: " + error;
        return out;
    }
    Saved saved;
    FreshPlayWorld();
    eng::assets::SetRoot(root + "/assets");
    eng::scene::EnsureHooks();
    eng::physics::RegisterComponents();
    eng::render::RegisterRenderComponents();
    eng::rope::RegisterComponents();
    RegisterObjectComponents();
    InstallRows(s);
    // The lambda holds its own share of the template, keeping it alive while the source is set. It
    // ignores the row it is given and answers within the call, so loading is marked finished
    // before the callback runs.
    LevelManager::SetModelSource([model](const GameConfig::Game_LevelCfg&, eng::Transform* parent,
                                         LevelManager::ModelCallback done, bool& isLoading) {
        isLoading = false;
        done(model->Instantiate(parent->GetGameObject()));
    });
    LevelManager* driver = BuildLevelDriver();
    auto* player = eng::GameObject::Create("AutoPlayer")->AddComponent<LevelAutoPlayer>();
    player->driver = driver;
    player->policy = LevelAutoPlayer::Policy::Settled;
    const LevelType kind = KindOf(s);
    auto& bus = PubSubManager::instance();
    // The handlers count into these locals by reference, so they have to be unregistered before
    // the function returns.
    int wins = 0, losses = 0;
    // an id of its own: a plate or nail leaving the bus under its id never takes these along
    eng::Object counters;
    bus.Register(WinMessage(kind), counters, PlainHandler([&wins] { ++wins; }, &wins, 1));
    bus.Register(Ev::EventId_Game_LevelRevive, counters, PlainHandler([&losses] { ++losses; }, &losses, 1));
    // Seeded right before the level is loaded; a random draw in between could give other colours
    // than those the taps were found for.
    eng::random::Seed(ColourSeed(s.id, seed));
    LevelManager::SetLevelToPlay(s.id, kind);
    if (kind == LevelType::Normal) {
        driver->LoadLevel(0);
    } else {
        driver->LoadNonNormalLevel(0);
    }
    // A filled colour list is the sign that the level has loaded; if it stays empty for 600
    // frames, ten seconds of game time, the play is given up.
    for (int f = 0; f < kLoadFrames && LevelGlobal::MatchColorList().empty(); ++f) eng::loop::Step(kFrame);
    if (LevelGlobal::MatchColorList().empty()) {
        out.eventLog = "the level did not load";
    } else {
        bus.Publish(Ev::EventId_Game_UIStageComplete);
        eng::loop::Step(kFrame);
        player->Play(taps);
        // Frames spent loading are not counted. When the limit is reached with no message, won and
        // lost are both false.
        for (; out.frames < kMaxFrames && wins == 0 && losses == 0; ++out.frames) eng::loop::Step(kFrame);
        out.won = wins > 0;
        out.lost = losses > 0;
        out.boxesClosed = LevelGlobal::CurrentMatchObjNum();
        out.eventLog = player->EventLog();
    }
    bus.unRegister(counters.GetInstanceId());
    LevelManager::SetModelSource(nullptr);
    FreshPlayWorld();
    return out;
}

// The results are seed numbers, which are positions in the taps list. Seeds not won or already
// struck are passed over without using up the limit: with three seeds, the first struck and the
// second empty, a limit of 1 plays the third. A play that runs out of frames counts as lost, and
// the certificate itself is not changed.
std::vector<int> SeedsTheDriverLoses(const std::string& root, const Source& s, int limit) {
    std::vector<int> lost;
    const auto& taps = s.certificate.taps;
    for (int k = 0, played = 0; k < static_cast<int>(taps.size()) && played < limit; ++k) {
        const auto& struck = s.certificate.driver_lost;
        if (taps[static_cast<std::size_t>(k)].empty() || std::find(struck.begin(), struck.end(), k) != struck.end()) continue;
        ++played;
        if (!PlayInDriver(root, s, k, DecodeTaps(taps[static_cast<std::size_t>(k)], s.NailCount())).won) lost.push_back(k);
    }
    return lost;
}

}  // namespace levelgen
