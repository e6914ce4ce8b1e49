/*
 * Gives the home-building tests a small world: fixed tables, a scene that only records what it is
 * asked, and a fixture to start the controller on them. A test usually calls Start(), acts through
 * Homes(), then compares scene.calls and the saved Record() with what it expects. The controller,
 * the items and the save data are singletons and the config tables are static, so set-up and
 * tear-down have to run in pairs to keep tests apart.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/homebuild/home_build_save_link.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/testing/app_fixture.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/home_scene_link.h"

namespace Orvane::testing {

// Stands in for the 3D scene: the current home is whatever entry the test puts there,
// and every call is written down.
class RecordingScene : public HomeSceneLink {
public:
    // Not owned. Start() points it at the controller's current entry, and it stays there until a
    // test changes it: a recorded jump or swipe does not move it.
    BuildHomeDataProess* current = nullptr;
    // Answers both HasNextHome() and CheckNext(), so the two cannot disagree here; CheckLast()
    // says no regardless.
    bool hasNext = false;
    // One string per recorded call, in call order. Tests may compare the whole vector, so they
    // clear it after Start() when only later calls matter.
    std::vector<std::string> calls;

    BuildHomeDataProess* CurrentEntry() override { return current; }
    bool HasNextHome() override { return hasNext; }
    void TriggerBounce(int step) override { calls.push_back("bounce " + std::to_string(step)); }
    void PlayCoinFlight(const std::string& parentName) override { calls.push_back("coins " + parentName); }
    void UpdateProgress(int step) override { calls.push_back("fill " + std::to_string(step)); }
    void WakeNextHome() override { calls.push_back("wake next"); }
    void Show() override { calls.push_back("show"); }
    void Close() override { calls.push_back("close"); }
    bool CheckLast() override { return false; }
    bool CheckNext() override { return hasNext; }
    void OnclickLast() override { calls.push_back("last"); }
    void OnclickNext() override { calls.push_back("next"); }
    // The type is written as its number: a jump to time-limited home 10001 becomes "jump 10001 1".
    void JumpByGroup(int group, GameConfig::BuildType type) override {
        calls.push_back("jump " + std::to_string(group) + " " + std::to_string(static_cast<int>(type)));
    }
    void SetCameraSize(float) override {}
    // A part exists as soon as it has a name. Step 0 rows in the table carry no ParentName, so
    // they have no area, while "Part_1" has one.
    bool HasArea(const std::string& parentName) override { return !parentName.empty(); }
    void ShowRedPoint(bool show) override { calls.push_back(show ? "red on" : "red off"); }
    // A part the test has not placed in `points` gives null, and so does the camera until one is
    // set.
    eng::Transform* AreaPoint(const std::string& parentName) override {
        auto it = points.find(parentName);
        return it != points.end() ? it->second : nullptr;
    }
    eng::Camera* SceneCamera() override { return camera; }

    // where each part stands, and the camera that sees them (both optional)
    std::map<std::string, eng::Transform*> points;
    eng::Camera* camera = nullptr;
};

// Normal homes 1 (steps 0..3, costs 100, 30, 19; rewards 3 x 2), 2 (steps 0..2, cost 20
// each, no reward) and 3 (steps 0..1); time-limited homes 10001 (0..2), 10002 (0..1) and
// 10003 (0..5), none obtained.
inline const char kHomeTable[] = R"({"game_build": [
  {"id": 1, "group": 1, "buildId": 0, "TemplateName": "Home_1"},
  {"id": 2, "group": 1, "buildId": 1, "enableCost": 100, "ParentName": "Part_1"},
  {"id": 3, "group": 1, "buildId": 2, "enableCost": 30, "ParentName": "Part_2"},
  {"id": 4, "group": 1, "buildId": 3, "enableCost": 19, "ParentName": "Part_3", "rewardsID": [3], "rewardsNumber": [2]},
  {"id": 5, "group": 2, "buildId": 0},
  {"id": 6, "group": 2, "buildId": 1, "enableCost": 20, "ParentName": "Part_1"},
  {"id": 7, "group": 2, "buildId": 2, "enableCost": 20, "ParentName": "Part_2"},
  {"id": 8, "group": 3, "buildId": 0},
  {"id": 9, "group": 3, "buildId": 1, "enableCost": 10, "ParentName": "Part_1"},
  {"id": 20, "group": 10001, "buildId": 0, "buildType": 1},
  {"id": 21, "group": 10001, "buildId": 1, "buildType": 1, "enableCost": 10, "ParentName": "Part_1"},
  {"id": 22, "group": 10001, "buildId": 2, "buildType": 1, "enableCost": 10, "ParentName": "Part_2"},
  {"id": 30, "group": 10003, "buildId": 0, "buildType": 1},
  {"id": 31, "group": 10003, "buildId": 1, "buildType": 1, "enableCost": 10, "ParentName": "Part_1"},
  {"id": 32, "group": 10003, "buildId": 5, "buildType": 1, "enableCost": 10, "ParentName": "Part_5"},
  {"id": 33, "group": 10003, "buildId": 2, "buildType": 1, "enableCost": 10, "ParentName": "Part_2"},
  {"id": 40, "group": 10002, "buildId": 0, "buildType": 1},
  {"id": 41, "group": 10002, "buildId": 1, "buildType": 1, "enableCost": 10, "ParentName": "Part_1"}]})";

// Item 1 is the one Stars() counts and item 3 is the reward of the last step of home 1. Item 10001
// shares its number with a time-limited home.
inline const char kHomeItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":10001,"type":1}]})";

class BuildHomeFixture : public eng::testing::AppFixture {
protected:
    // The item table is installed before ItemController::Init() so that the controller starts with
    // these items. game_build stays unset here; a test loads it through Start() or LoadTable(), or
    // assigns its own.
    void SetUp() override {
        AppFixture::SetUp();
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kHomeItems);
        ItemController::instance().Init();
        GameConfig::InstallHomeBuildSaveLink();
    }
    // The tables are static and would outlive the test, so they are dropped here. A festival shop
    // table is included because single tests install one.
    void TearDown() override {
        GameConfig::ConfigData::game_build.reset();
        GameConfig::ConfigData::game_itemprop.reset();
        GameConfig::ConfigData::game_festivalshop.reset();
        AppFixture::TearDown();
    }
    // A clean world between the cases of a table.
    void Fresh() {
        // Both calls are virtual, so a derived fixture's own set-up runs again too, including a
        // boot it does there. The `scene` member is not rebuilt: its calls, points and hasNext
        // keep their values from the case before.
        TearDown();
        SetUp();
    }
    void LoadTable(const char* text = kHomeTable) {
        GameConfig::ConfigData::game_build = GameConfig::BuildReader<GameConfig::Game_BuildCfgReader>(text);
    }
    // Loads the table and starts the controller as start-up does, the scene on the first
    // unfinished home.
    BuildHomeController& Start(const char* text = kHomeTable) {
        LoadTable(text);
        // The order matters: the table first, then Init() on it, then the scene, and last the
        // current entry, which exists only once the controller has picked a home.
        Homes().Init();
        Homes().SetScene(&scene);
        scene.current = Homes().GetCurrentProssGroup();
        return Homes();
    }
    static BuildHomeController& Homes() { return BuildHomeController::instance(); }
    static ::BuildHomeData& Record() { return *DataSaveManager::instance().GetData<::BuildHomeData>(); }
    static int Stars() { return ItemController::instance().GetItemCount(1); }
    // Clears first because AddItem adds to what is there: with 40 stars held, SetStars(100) leaves
    // 100 and not 140. Zero or a negative number leaves none.
    static void SetStars(int n) {
        ItemController::instance().ClearItemCount(1);
        if (n > 0) ItemController::instance().AddItem(1, n, "test");
    }
    // Builds a free-standing entry that belongs to no save record; both flags are plain ints, 0
    // for no.
    static BuildHomeDataProess Entry(int group, int buildId = 0, int complete = 0, int rewarded = 0) {
        BuildHomeDataProess e;
        e.Group = group;
        e.BuildId = buildId;
        e.isComplete = complete;
        e.isGetReward = rewarded;
        return e;
    }

    RecordingScene scene;
};

}  // namespace Orvane::testing
