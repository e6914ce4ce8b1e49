// A level as the game loads it: its rows of the level and level-item tables (the first line,
// one JSON object holding "game_level" and "game_level_item") and its model template (the
// rest). The rows are read by the table readers, the model is parsed and handed to the level
// driver, which builds its plates, nails, boxes and chains from both; then the driver's first
// frames and a few taps run, and the world is thrown away. The load is all the driver does
// before the first tap, without waiting for any asset.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/testing/worlds/worlds.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "fuzz_input.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/object_registration.h"
#include "puzzle/state/level_global.h"

namespace {

using namespace Orvane;
using GameConfig::ConfigData;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLoadFrames = 3;
constexpr int kTaps = 4;

void FreshLevelWorld() {
    eng::testing::FreshWorld();
    eng::log::SetEnabled(false);
    eng::assets::SetRoot("assets");  // the boxes and the spare row come from the shipped assets
    eng::scene::EnsureHooks();
    eng::physics::RegisterComponents();
    eng::render::RegisterRenderComponents();
    eng::rope::RegisterComponents();
    RegisterObjectComponents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::log::SetStderr(false), true);
    (void)quiet;
    const FuzzInput input = SplitFirstLine(data, size);
    std::string error;
    const std::shared_ptr<eng::tmpl::Template> model = eng::tmpl::Template::Parse(input.body, &error);
    if (!model) return 0;

    FreshLevelWorld();
    ConfigData::game_level = GameConfig::BuildReader<GameConfig::Game_LevelCfgReader>(input.head);
    ConfigData::game_level_item = GameConfig::BuildReader<GameConfig::Game_Level_ItemCfgReader>(input.head);
    GlobalConfig::LevelCfgs() = ConfigData::game_level->GetAll();
    if (GlobalConfig::LevelCfgs().empty()) {
        eng::testing::FreshWorld();
        return 0;
    }
    GlobalConfig::DefaultSpareSlotNum() = 5;
    GlobalConfig::MaxSpareSlotNum() = 7;
    LevelManager::SetModelSource([model](const GameConfig::Game_LevelCfg&, eng::Transform* parent,
                                         LevelManager::ModelCallback done, bool& isLoading) {
        isLoading = false;
        done(model->Instantiate(parent->GetGameObject()));
    });
    LevelManager* driver = BuildLevelDriver();
    LevelManager::SetLevelToPlay(GlobalConfig::LevelCfgs().front()->id, LevelType::Normal);
    driver->LoadLevel(0);
    for (int f = 0; f < kLoadFrames && LevelGlobal::MatchColorList().empty(); ++f) eng::loop::Step(kFrame);
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_UIStageComplete);
    eng::loop::Step(kFrame);
    // the first nails the rules let go, each through the driver's own routing; a tap may move
    // or end objects, so the nails are taken by handle first
    std::vector<eng::Weak<NailObj>> nails;
    for (ItemObj* item : driver->ItemObjs()) {
        for (NailObj* nail : item->GetAllNailObj()) nails.emplace_back(nail);
    }
    int taps = 0;
    for (const eng::Weak<NailObj>& handle : nails) {
        NailObj* nail = handle.Get();
        if (taps >= kTaps || nail == nullptr || !driver->IsCanSelectNail(nail)) continue;
        driver->SelectNail(nail, false, true);
        ++taps;
    }
    for (int f = 0; f < 2; ++f) eng::loop::Step(kFrame);
    LevelManager::SetModelSource(nullptr);
    eng::testing::FreshWorld();
    return 0;
}
