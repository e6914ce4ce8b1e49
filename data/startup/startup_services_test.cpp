/*
 * Checks the smaller start-up services against real engine fixtures: feature unlock levels, the
 * side-bar flag, the cache reset on a new engine version, and the materials of nails and cubes.
 * The first group of tests changes the live player record and reads the result back through the
 * services, with the data and cache paths pointed at a temporary folder. The material tests build
 * small named sets, so that a returned copy can be traced to its base by name, and one test
 * inspects the scene's own defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "data/config/tesk_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/asset_cache_reset.h"
#include "data/startup/byte_left_bar_controller.h"
#include "data/startup/game_manager.h"
#include "data/startup/nail_materials.h"
#include "data/startup/system_unlock.h"
#include "engine/system/paths.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace {

using Orvane::SystemUnlock;
using Orvane::SystemUnlockType;

class StartupServicesTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        // The base set-up runs first and the paths are redirected after it, so the folders chosen
        // here are the ones in force when a test body starts. The process id in the name keeps
        // test processes running side by side out of each other's files.
        AppFixture::SetUp();
        // the cache tests delete folders: keep them inside a folder of their own
        root_ = std::filesystem::temp_directory_path() / ("startup_services_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        eng::paths::SetData(root_ / "data");
        eng::paths::SetCache(root_ / "cache");
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path root_;
    // Hands out the record itself, not a copy: a level written through it is what the unlock rules
    // read next.
    static PlayerSaveData& player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
};

TEST_F(StartupServicesTest, FeaturesOpenAtTheirUnlockLevel) {
    struct Case {
        SystemUnlockType type;
        int level;
        bool isSlip;
        bool open;
    };
    // Most rows sit on either side of a threshold. Build opens at 4, but with `isSlip` level 4 is
    // still closed and 5 is open, so the slip asks for one level more. DailyReward stays closed
    // even at 9998.
    const std::vector<Case> cases = {
        {SystemUnlockType::Build, 3, false, false},
        {SystemUnlockType::Build, 4, false, true},
        {SystemUnlockType::Build, 4, true, false},
        {SystemUnlockType::Build, 5, true, true},
        {SystemUnlockType::Pig, 1, false, true},
        {SystemUnlockType::Rank, 1, false, true},
        {SystemUnlockType::DailyReward, 9998, false, false},
        {SystemUnlockType::WinningStreak, 5000, false, false},
        {SystemUnlockType::EasterActivity, 7, false, true},
        {SystemUnlockType::EasterActivity, 6, false, false},
    };
    for (const auto& c : cases) {
        // The cases share one player record, so each sets its own level before asking.
        player().level = c.level;
        EXPECT_EQ(SystemUnlock::IsSystemUnlock(c.type, c.isSlip), c.open)
            << Orvane::ToString(c.type) << " at " << c.level << (c.isSlip ? " slip" : "");
        // the features ask the game manager, as their rules read
        EXPECT_EQ(Orvane::GameManager::IsSystemUnlock(c.type, c.isSlip), c.open);
    }
    EXPECT_EQ(SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Pass), 6);
    EXPECT_EQ(Orvane::GameManager::GetSystemUnlockLevel(SystemUnlockType::Pass), 6);
}

TEST_F(StartupServicesTest, AShortRemoteListClosesTheMissingFeatures) {
    // Three entries are enough for DailyReward but not for Splas. A feature past the end of the
    // list reports level 999 and is closed, here to a player at level 100, and the lookup is
    // logged.
    Orvane::TeskConfig::data().SYSTEM_LEVEL = {1, 1, 1};
    player().level = 100;
    EXPECT_TRUE(SystemUnlock::IsSystemUnlock(SystemUnlockType::DailyReward));
    EXPECT_FALSE(SystemUnlock::IsSystemUnlock(SystemUnlockType::Splas));
    EXPECT_EQ(SystemUnlock::GetSystemUnlockLevel(SystemUnlockType::Splas), 999);
    EXPECT_TRUE(Log().Contains("IsSystemUnlock 长度越界！！！ Splas"));
}

TEST_F(StartupServicesTest, AnUnlockIsMarkedOnce) {
    EXPECT_FALSE(SystemUnlock::IsSystemUnlockCache(SystemUnlockType::Race));
    SystemUnlock::SetSystemUnlockCache(SystemUnlockType::Race);
    // Marking again must neither add an entry nor count up: the record still holds the single pair
    // "10" and 1.
    SystemUnlock::SetSystemUnlockCache(SystemUnlockType::Race);
    EXPECT_TRUE(SystemUnlock::IsSystemUnlockCache(SystemUnlockType::Race));
    EXPECT_EQ(player().systemUnlockDic, (std::map<std::string, int>{{"10", 1}}));
    EXPECT_FALSE(Orvane::GameManager::IsSystemUnlockCache(SystemUnlockType::Pass));
    // The game manager and SystemUnlock must share one set of marks, so a mark made through the
    // first is read back through both.
    Orvane::GameManager::SetSystemUnlockCache(SystemUnlockType::Pass);
    EXPECT_TRUE(Orvane::GameManager::IsSystemUnlockCache(SystemUnlockType::Pass));
    EXPECT_TRUE(SystemUnlock::IsSystemUnlockCache(SystemUnlockType::Pass));
}

TEST_F(StartupServicesTest, TheSideBarFlagWaitsForItsMessageAndClaimsAreCounted) {
    auto& bar = Orvane::ByteLeftBarController::instance();
    bar.Init();
    EXPECT_FALSE(bar.IsLeftBarEnter());
    EXPECT_FALSE(bar.IsCollect());
    Orvane::PubSubManager::instance().Publish(Orvane::GameGlobalEventConfig::EventId_Byte_LeftBarEnter, 1);
    // Frames are stepped before the flag is read, so the test does not count on delivery inside
    // Publish.
    StepFrames(2);
    EXPECT_TRUE(bar.IsLeftBarEnter());
    bar.SetCollect();
    EXPECT_TRUE(bar.IsCollect());
    EXPECT_EQ(player().isByteLeftBarCollected, 1);
}

TEST_F(StartupServicesTest, TheNewEngineVersionIsStoredOnlyAfterASuccessfulReset) {
    const auto data = eng::paths::Data();
    std::filesystem::create_directories(data / "aa");
    // A file inside the folder makes the reset prove that it deletes contents too, since a plain
    // remove fails on a folder that is not empty.
    std::ofstream(data / "aa" / "old.bundle") << "x";
    player().EngineVersion = "1.0";
    // -1 means the callback has not run yet; its bool then turns this into 0 or 1. Waiting for a
    // value of 0 or more therefore ends on failure as well as on success.
    int result = -1;
    Orvane::AssetCacheReset::ResetForEngineVersion("2.0", [&](bool ok) { result = ok; });
    ASSERT_TRUE(StepUntil([&] { return result >= 0; }, 20));
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(std::filesystem::exists(data / "aa"));
    EXPECT_EQ(player().EngineVersion, "2.0");
    EXPECT_TRUE(Log().Contains("缓存清理完成"));
}

TEST_F(StartupServicesTest, AFailedResetKeepsTheOldVersionAndIsNotLoggedAsDone) {
    // a file where a cache folder should be cannot be deleted as a folder
    const auto data = eng::paths::Data();
    // Any folder of that name has to go first, or the stream below could not create a file there.
    std::filesystem::remove_all(data / "aa");
    std::ofstream(data / "aa") << "not a folder";
    player().EngineVersion = "1.0";
    int result = -1;
    Orvane::AssetCacheReset::ResetForEngineVersion("2.0", [&](bool ok) { result = ok; });
    ASSERT_TRUE(StepUntil([&] { return result >= 0; }, 20));
    EXPECT_EQ(result, 0);
    // Keeping the old version matters: the stored value still differs from "2.0", so the next
    // check tries the reset again.
    EXPECT_EQ(player().EngineVersion, "1.0");
    EXPECT_FALSE(Log().Contains("缓存清理完成"));
    EXPECT_TRUE(Log().Contains("清理目录时出错"));
    std::filesystem::remove(data / "aa");
}

// The name is the only mark the tests use to tell which base a returned material came from.
Orvane::MaterialPtr Base(std::string name) {
    return std::make_shared<eng::render::Material>(eng::render::Shader::Lit, std::move(name));
}

class NailMaterialsTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (int k = 1; k <= 10; ++k) {
            // Colour type k belongs to index k - 1, with k tenths of red in the first list and of
            // green in the second. Type 3 thus expects (0.3, 0, 0, 1) on the head and (0, 0.3, 0,
            // 1) on the body.
            nails.nailColor1.push_back({k / 10.0f, 0, 0, 1});
            nails.nailColor2.push_back({0, k / 10.0f, 0, 1});
        }
        nails.nailMaterials = {Base("head"), Base("body")};
        nails.nailTMaterials_T = {Base("headT"), Base("bodyT")};
    }
    Orvane::NailMaterials nails;
};

TEST_F(NailMaterialsTest, EachColourTypeTakesItsPairOfColours) {
    for (int k = 1; k <= 10; ++k) {
        const auto& mats = nails.GetNailMaterials(static_cast<Orvane::MatchColorType>(k), false);
        ASSERT_EQ(mats.size(), 2u);
        EXPECT_EQ(mats[0]->Name(), "head");
        // Exact comparison works because both sides come from the same division, k / 10.0f.
        EXPECT_EQ(mats[0]->Color(), glm::vec4(k / 10.0f, 0, 0, 1)) << k;
        EXPECT_EQ(mats[1]->Color(), glm::vec4(0, k / 10.0f, 0, 1)) << k;
    }
    EXPECT_FALSE(nails.nailMaterials[0]->Has("_Color"));  // the bases stay as they were
}

TEST_F(NailMaterialsTest, CopiesAreSharedPerColourAndApartPerTransparency) {
    const auto& a = nails.GetNailMaterials(Orvane::MatchColorType::xx3, false);
    const auto& b = nails.GetNailMaterials(Orvane::MatchColorType::xx3, false);
    const auto& t = nails.GetNailMaterials(Orvane::MatchColorType::xx3, true);
    // Compares addresses, not contents: a repeated request must return the very same list. `a` is
    // also read after the later calls, so making the list for another transparency must leave
    // earlier references valid.
    EXPECT_EQ(&a, &b);
    EXPECT_NE(a[0], t[0]);
    EXPECT_EQ(t[0]->Name(), "headT");
    EXPECT_TRUE(nails.GetNailMaterials(Orvane::MatchColorType::None, false).empty());
}

TEST(NailMaterialsScene, CubeGroupsHoldTheNailColoursEachWithASeeThroughTwin) {
    const auto scene = Orvane::NailMaterials::SceneDefaults();
    struct Case {
        int group;
        std::size_t colours;  // the nail colours, and a base for the two-colour group
    };
    for (const Case c : {Case{1, 10}, Case{1000, 11}}) {
        const Orvane::RandomMaterial* found = nullptr;
        // The loop variable is a reference into `scene`, so the pointer stays valid after the
        // loop. If a group number occurred twice, the last one would be taken.
        for (const auto& g : scene.RandomMaterials) found = g.Group == c.group ? &g : found;
        ASSERT_NE(found, nullptr) << c.group;
        // Both sizes are asserted before the loop below, which uses one index for the two lists.
        ASSERT_EQ(found->randomCubeColorList.size(), c.colours) << c.group;
        ASSERT_EQ(found->randomCubeColorTList.size(), c.colours) << c.group;
        for (std::size_t i = 0; i < c.colours; ++i) {
            const auto& solid = *found->randomCubeColorList[i];
            const auto& see = *found->randomCubeColorTList[i];
            // Twins share red, green and blue and differ in alpha, so only the first three
            // components are compared.
            EXPECT_EQ(glm::vec3(solid.Color()), glm::vec3(see.Color())) << c.group << " " << i;
            EXPECT_FLOAT_EQ(solid.Color().a, 1.0f);
            EXPECT_LT(see.Color().a, 0.5f);
            EXPECT_FALSE(solid.Transparent());
            EXPECT_TRUE(see.Transparent());
        }
        EXPECT_TRUE(scene.GetRandomCubeColor(c.group, false).has_value());
    }
    // the single colours are the nails' own, so a cube matches the boxes it is seen beside
    for (std::size_t i = 0; i < scene.nailColor1.size(); ++i) {
        EXPECT_EQ(glm::vec3(scene.RandomMaterials[0].randomCubeColorList[i]->Color()), glm::vec3(scene.nailColor1[i]));
    }
}

TEST_F(NailMaterialsTest, CubeGroupsPickTheirColours) {
    // In group 1000 the first entry is the fixed base and the random pick comes from the rest. The
    // c and t names carry matching digits, which lets the test pair an opaque material with its
    // twin.
    Orvane::RandomMaterial two{
        1000, {Base("c0"), Base("c1"), Base("c2")}, {Base("t0"), Base("t1"), Base("t2")}};
    Orvane::RandomMaterial one{5, {Base("s0"), Base("s1")}, {Base("u0"), Base("u1")}};
    nails.RandomMaterials = {two, one};
    EXPECT_FALSE(nails.GetRandomCubeColor(7, false).has_value());
    std::set<std::string> seen;
    // Odd rounds pass true, which puts the base second. With c2 picked, an even round gives {c0,
    // c2} and an odd one {c2, c0}.
    for (int i = 0; i < 50; ++i) {
        const auto pair = nails.GetRandomCubeColor(1000, i % 2 == 1);
        ASSERT_TRUE(pair);
        const auto& opaque = (*pair)[0];
        ASSERT_EQ(opaque.size(), 2u);
        const auto& first = i % 2 == 1 ? opaque[1] : opaque[0];
        const auto& other = i % 2 == 1 ? opaque[0] : opaque[1];
        EXPECT_EQ(first->Name(), "c0");
        EXPECT_NE(other->Name(), "c0");
        // The twin must sit in the same slot as the picked colour and come from the same index, so
        // c2 goes with t2.
        EXPECT_EQ((*pair)[1][i % 2 == 1 ? 0 : 1]->Name(), "t" + other->Name().substr(1));
        seen.insert(other->Name());
        const auto single = nails.GetRandomCubeColor(5, false);
        // A group other than 1000 gives one material instead of a pair.
        ASSERT_EQ((*single)[0].size(), 1u);
    }
    // Both colours must turn up within the 50 draws, and the base must never be the pick. With
    // even, independent draws, missing one of them would be a chance of about 2 in 2^50.
    EXPECT_EQ(seen, (std::set<std::string>{"c1", "c2"}));
}

}  // namespace
