/*
 * Runs the real home scene against the shipped table and the committed templates. The fixture
 * boots the app and registers the components, then Open brings the scene up through the same entry
 * point as the home tab, while Make loads one template alone. Loads take several frames, so each
 * helper steps frames until its result is there before a test looks at slots, pool or save record.
 * The tests cover the match between table and templates, the choice of the first home, swipes,
 * late arrivals and the loading time-out.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "framework/assets/res_loader.h"
#include "engine/camera/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/template/template.h"
#include "lobby/build/build_home_area.h"
#include "lobby/build/build_home_item.h"
#include "lobby/build/build_home_manager.h"
#include "lobby/build/build_home_registration.h"
#include "lobby/build/build_home_test_world.h"
#include "lobby/build/home_scene_loader.h"
#include "puzzle/pages/page_test_assets.h"

namespace {

using GameConfig::BuildType;
using Orvane::BuildHomeArea;
using Orvane::BuildHomeItem;
using Orvane::BuildHomeManager;
using Slot = Orvane::BuildHomeManager::Slot;

class HomeSceneTest : public Orvane::testing::BuildHomeFixture {
protected:
    // Home, render and camera components are registered before a test loads something, because the
    // templates are instantiated from registered classes. Fresh() calls this again for each case
    // of a table.
    void SetUp() override {
        BuildHomeFixture::SetUp();
        ASSERT_TRUE(Boot([] {}));
        Orvane::RegisterHomeBuildComponents();
        eng::render::RegisterRenderComponents();
        eng::camera::RegisterComponents();
    }
    // The shipped table and the scene loaded as the home tab does.
    BuildHomeManager* Open(int stars) {
        // Replaces the global table with the shipped one, since the base fixture leaves game_build
        // unset. It has to be in place before Init() starts the controller on it.
        GameConfig::ConfigData::game_build = GameConfig::BuildReader<GameConfig::Game_BuildCfgReader>(
            Orvane::testing::ReadAsset("Assets/Adr/Config/Game_BuildCfg.json"));
        Homes().Init();
        // The stars are set before the scene is shown, because they help decide which home it
        // opens on: with home 3 saved, 0 stars keep home 3 and 100 stars lead to home 1.
        SetStars(stars);
        Orvane::ShowHomeScene();
        // The wait ends only when the scene exists and its loading state is over. These are EXPECT
        // checks because the ASSERT macros cannot be used in a function that returns a value, so
        // callers test the result for null themselves.
        EXPECT_TRUE(StepUntil([] { return Orvane::HomeScene() && !Orvane::IsHomeSceneLoading(); }, 600));
        BuildHomeManager* scene = Orvane::HomeScene();
        StepFrames(10);  // the neighbours arrive
        return scene;
    }
    // A copy of a committed home-scene template, loaded as the scene loads it.
    eng::GameObject* Make(const std::string& name, bool root = false) {
        std::shared_ptr<eng::tmpl::Template> tmpl;
        bool done = false;
        auto got = [&](std::shared_ptr<eng::tmpl::Template> t) {
            tmpl = std::move(t);
            done = true;
        };
        if (root)
            ResLoader::LoadBuildHomeMgr(got);
        else
            ResLoader::LoadBuildHomeItem(name, got);
        // `done` is set even when the loader delivers a null template, so a failed load ends the
        // wait at once and is reported by the next check instead of looking like a time-out.
        EXPECT_TRUE(StepUntil([&done] { return done; }, 60)) << name;
        EXPECT_TRUE(tmpl) << name;
        std::string error;
        eng::GameObject* go = tmpl ? tmpl->Instantiate(nullptr, &error) : nullptr;
        EXPECT_NE(go, nullptr) << name << ": " << error;
        return go;
    }
    // An empty slot gives 0, which lets a test compare an absent neighbour with a plain number;
    // the groups in the table start at 1.
    static int GroupIn(BuildHomeManager* scene, Slot slot) {
        BuildHomeItem* home = scene->SlotHome(slot);
        return home ? home->BuildHomeDataProess()->Group : 0;
    }
};

// Every step of every home of the shipped table finds its part in its home's template.
TEST_F(HomeSceneTest, EveryRowOfTheTableFindsItsHomeAndItsPart) {
    const auto table = GameConfig::BuildReader<GameConfig::Game_BuildCfgReader>(
        Orvane::testing::ReadAsset("Assets/Adr/Config/Game_BuildCfg.json"));
    ASSERT_TRUE(table);
    std::set<int> groups;
    for (const GameConfig::Game_BuildCfg* row : table->GetAll()) {
        SCOPED_TRACE("row " + std::to_string(row->id));
        groups.insert(row->group);
        // Each row gets its own copy of the home, so an area initialised for one step cannot
        // influence the check of another.
        eng::GameObject* home = Make(row->TemplateName);
        ASSERT_NE(home, nullptr);
        ASSERT_NE(home->GetComponent<BuildHomeItem>(), nullptr);
        EXPECT_NE(home->FindChild("role"), nullptr);
        EXPECT_NE(home->FindChild("bg"), nullptr);
        eng::GameObject* part = home->FindChild(row->ParentName);
        ASSERT_NE(part, nullptr) << row->ParentName;
        auto* area = part->GetComponent<BuildHomeArea>();
        ASSERT_NE(area, nullptr);
        // The list of build objects is looked at only after an explicit Init() on the area. The
        // fill range must also have a real length, with begin strictly below end.
        area->Init();
        EXPECT_FALSE(area->buildObjAndTXs.empty());
        EXPECT_LT(area->FillBegin, area->FillEnd);
    }
    // Without this floor a truncated or nearly empty table would pass, because the loop above
    // would have little or nothing to check.
    EXPECT_GE(groups.size(), 6u);
}

TEST_F(HomeSceneTest, TheSceneRootAndTheCoinHoldWhatTheSceneLooksUp) {
    // With `root` set the manager loader is used, and the name passed here only labels failure
    // messages.
    eng::GameObject* root = Make("BuildHomeManager", true);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<BuildHomeManager>(), nullptr);
    for (const char* path : {"CoinPoint", "Root/Current", "Root/Last", "Root/Next", "Pool", "CoinPool", "Bgs", "Camera"})
        EXPECT_NE(root->FindChild(path), nullptr) << path;
    eng::GameObject* coin = Make("BuildCoin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->GetComponent<Orvane::BuildHomeCoin>(), nullptr);
}

// Home 1 is the first unfinished one in each case. Saved 3 with 0 stars stays on 3 and keeps home
// 1 in the pool; saved 3 with 100 stars goes to home 1 instead. Saved 77 matches no group and
// falls back to 1. The group finally shown is also written back to the record.
TEST_F(HomeSceneTest, TheFirstShowingPicksTheSavedHomeOrTheFirstUnfinishedOneWhenItCanBeBuilt) {
    struct Case {
        const char* what;
        int saved;
        int stars;
        int current;
        bool preloaded;  // the first unfinished home waits in the pool
    } const cases[] = {
        {"saved home is the first unfinished", 1, 0, 1, false},
        {"saved home differs, too few stars", 3, 0, 3, true},
        {"saved home differs, enough stars", 3, 100, 1, false},
        {"saved group is no home", 77, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record().CurSelectBuildId = c.saved;
        BuildHomeManager* scene = Open(c.stars);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(GroupIn(scene, Slot::Current), c.current);
        bool inPool = false;
        // Looks for group 1 under the pool's transform, so a copy of home 1 standing in a slot
        // does not count as preloaded.
        for (BuildHomeItem* home : scene->PoolTransform()->GetGameObject()->GetComponentsInChildren<BuildHomeItem>(true))
            inPool |= home->BuildHomeDataProess()->Group == 1;
        EXPECT_EQ(inPool, c.preloaded);
        EXPECT_EQ(Record().CurSelectBuildId, c.current);
        // The saved home, the stars and the loaded scene would otherwise carry over into the next
        // case.
        Fresh();
    }
}

// The slots go from (none, 1, 2) to (1, 2, 3) and back to home 1. Comparing pointers and not only
// groups shows that the same object moved, and the total of three homes shows that going back
// loaded no second copy.
TEST_F(HomeSceneTest, SwipesMoveTheSameHomesBetweenSlotsAndOnlyTheCurrentShowsItsBackground) {
    BuildHomeManager* scene = Open(0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GroupIn(scene, Slot::Last), 0);
    EXPECT_EQ(GroupIn(scene, Slot::Next), 2);
    BuildHomeItem* first = scene->SlotHome(Slot::Current);
    scene->OnclickNext();
    // The clock moves 0.6 seconds and a few frames run before the checks, which expect the slide
    // to be over and the current home to stand exactly at x = 0.
    AdvanceTime(0.6f);
    StepFrames(5);
    EXPECT_EQ(GroupIn(scene, Slot::Current), 2);
    EXPECT_EQ(scene->SlotHome(Slot::Last), first);
    EXPECT_EQ(GroupIn(scene, Slot::Next), 3);
    EXPECT_FLOAT_EQ(scene->SlotHome(Slot::Current)->GetGameObject()->GetTransform()->LocalPosition().x, 0.0f);
    EXPECT_FALSE(first->Background()->ActiveSelf());
    EXPECT_TRUE(scene->SlotHome(Slot::Current)->Background()->ActiveSelf());
    scene->OnclickLast();
    AdvanceTime(0.6f);
    StepFrames(5);
    EXPECT_EQ(scene->SlotHome(Slot::Current), first);
    EXPECT_EQ(scene->BuildHomeItems().size(), 3u);  // nothing loaded twice
    EXPECT_EQ(Record().CurSelectBuildId, 1);
}

// A home that arrives after its slot was asked for another goes to the pool.
TEST_F(HomeSceneTest, AHomeArrivingForASlotThatChangedMeanwhileWaitsInThePool) {
    BuildHomeManager* scene = Open(0);
    ASSERT_NE(scene, nullptr);
    Homes().ChangeCurBuildType(BuildType::Normal);
    scene->JumpByGroup(3, BuildType::Normal);  // group 3 is not loaded yet
    // No frame runs between the two jumps, so home 3 is still on its way when the current slot is
    // asked for home 1 again. The frames that follow give it time to arrive.
    scene->JumpByGroup(1, BuildType::Normal);
    StepFrames(20);
    EXPECT_EQ(GroupIn(scene, Slot::Current), 1);
    EXPECT_EQ(GroupIn(scene, Slot::Next), 2);
    std::vector<int> shown;
    for (Slot s : {Slot::Last, Slot::Current, Slot::Next})
        if (BuildHomeItem* h = scene->SlotHome(s)) shown.push_back(h->BuildHomeDataProess()->Group);
    // Empty slots are skipped, so {1, 2} means that Last is empty and that home 3 took no slot at
    // all.
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    for (BuildHomeItem* home : scene->BuildHomeItems())
        if (home->BuildHomeDataProess()->Group == 3) {
            EXPECT_EQ(home->GetGameObject()->GetTransform()->GetParent(), scene->PoolTransform());
        }
}

TEST_F(HomeSceneTest, AMissingHomeTemplateClosesTheLoadingPageAfterTheTimeOut) {
    // A table of one home whose template does not exist, so the current home can never arrive and
    // only the time-out can end the loading state.
    GameConfig::ConfigData::game_build = GameConfig::BuildReader<GameConfig::Game_BuildCfgReader>(R"({"game_build": [
      {"id": 1, "group": 1, "buildId": 0, "TemplateName": "Home_Missing", "ParentName": "Part_0"},
      {"id": 2, "group": 1, "buildId": 1, "enableCost": 10, "TemplateName": "Home_Missing", "ParentName": "Part_1"}]})");
    Homes().Init();
    Orvane::ShowHomeScene();
    EXPECT_TRUE(Orvane::IsHomeSceneLoading());
    // Half a second beyond the limit, so the check does not depend on what happens exactly at the
    // boundary.
    AdvanceTime(Orvane::kHomeSceneTimeoutSeconds + 0.5f);
    EXPECT_FALSE(Orvane::IsHomeSceneLoading());
    EXPECT_TRUE(Log().Contains("current home did not load in time"));
    // the next showing tries again
    Orvane::ShowHomeScene();
    EXPECT_TRUE(Orvane::IsHomeSceneLoading());
}

}  // namespace
