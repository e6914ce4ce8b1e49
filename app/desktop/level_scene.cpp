#include "app/desktop/level_scene.h"

#include <utility>

#include "app/showcase/showcase.h"
#include "data/config/global_config.h"
#include "engine/anim/animation.h"
#include "engine/camera/camera.h"
#include "engine/render/environment.h"
#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/item_add.h"
#include "puzzle/objects/win_stage.h"

namespace desktop {

namespace {

Orvane::FixtureItem Bar(int id, glm::vec2 pos, int color) {
    Orvane::FixtureItem item;
    item.id = id;
    item.pos = pos;
    item.size = {2.6f, 0.9f};
    item.nails = {{{-0.85f, 0.0f}, color}, {{0.0f, 0.0f}, color}, {{0.85f, 0.0f}, color}};
    return item;
}

Orvane::FixtureLevel EveryLook() {
    Orvane::FixtureLevel l;
    l.id = kEveryLookLevel;
    l.name = "every look";
    l.matchColors = {1, 2, 3, 4};
    l.matchIndexs = {1, 2, 3, 4};
    Orvane::FixtureItem top = Bar(1, {-1.5f, 2.2f}, 1);
    Orvane::FixtureItem ice = Bar(2, {1.5f, 2.2f}, 2);
    ice.nails[2].ice = 3;
    Orvane::FixtureItem locked = Bar(3, {-1.5f, 0.6f}, 3);
    locked.previous = {1};
    Orvane::FixtureItem chained = Bar(4, {1.5f, 0.6f}, 4);
    // the colour's last nails come first into its boxes: this star has a slot in the first box
    Orvane::FixtureItem star = Bar(5, {-1.5f, -1.0f}, 1);
    star.nails[1].shape = 2;
    // a cube whose colour is drawn at every play
    Orvane::FixtureItem cube = Bar(6, {1.5f, -1.0f}, 2);
    cube.cubeGroup = 1;
    l.items = {top, ice, locked, chained, star, cube};
    l.ropes = {{{4, 0}, {6, 2}}};
    l.randomColor = 1;
    l.dress = [](eng::GameObject& model) {
        // the top plate is shoved off to the upper left when its last nail goes
        if (eng::GameObject* plate = model.FindChild("f0001_1")) {
            auto* push = eng::GameObject::Create("Push", plate);
            push->GetTransform()->SetLocalPosition({-3.0f, 2.0f, -1.0f});
            push->AddComponent<Orvane::ItemAddForce>()->forceValue = 4.0f;
        }
        // the model hops and spins once before the win page: the stage is the model itself
        auto* anim = model.AddComponent<eng::anim::Animation>();
        anim->SetPlayAutomatically(false);
        eng::anim::AnimationClip hop;
        hop.name = "anim_win";
        hop.curves.push_back({"", "localPosition.y", {{0.0f, 0.0f}, {0.4f, 0.8f}, {1.0f, 0.0f}}, {}});
        hop.curves.push_back({"", "localEulerAngles.y", {{0.0f, 0.0f}, {1.0f, 360.0f}}, {}});
        anim->AddClip(std::move(hop));
        auto* play = model.AddComponent<Orvane::WinStagePlayAnim>();
        play->animStr = "anim_win";
        play->playTime = 1.0f;
    };
    return l;
}

}  // namespace

LevelScene StartLevelScene(int level, std::vector<int> taps) {
    showcase::RegisterAll();
    std::vector<Orvane::FixtureLevel> levels = Orvane::FixtureLevels();
    levels.push_back(EveryLook());
    bool known = false;
    for (const auto& l : levels) known = known || l.id == level;
    if (!known) return {};
    LevelScene scene;
    scene.installed = Orvane::InstallFixtureLevels(levels);
    Orvane::GlobalConfig::DefaultSpareSlotNum() = 5;
    Orvane::GlobalConfig::MaxSpareSlotNum() = 7;
    scene.driver = Orvane::BuildLevelDriver();
    scene.driver->mainCamera->SetClearFlags(eng::CameraClear::Sky);
    eng::render::environment::UpdateEnvironment();
    scene.player = eng::GameObject::Create("AutoPlayer")->AddComponent<Orvane::LevelAutoPlayer>();
    scene.player->driver = scene.driver;
    Orvane::LevelManager::SetLevelToPlay(level, LevelType::Normal);
    scene.driver->LoadLevel(0);
    // the game page's opening is what lets the driver take taps
    Orvane::PubSubManager::instance().Publish(Orvane::GameGlobalEventConfig::EventId_Game_UIStageComplete);
    scene.player->Play(std::move(taps));
    return scene;
}

}  // namespace desktop
