/*
 * Exercises the claim registry through its whole life: claiming a controller name, running it,
 * refusing a bad claim, listing what is left and forgetting claims at teardown. The cases share
 * one process-wide registry in which some names are already taken, so each case claims a name that
 * is still free. LevelController, first in the order, has to be free when the listing case begins.
 */
#include "data/startup/controller_inits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/teardown.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

class ControllerInitsTest : public eng::testing::AppFixture {};

TEST_F(ControllerInitsTest, AClaimedInitRunsByItsName) {
    int runs = 0;
    ASSERT_TRUE(ControllerInits::Claim("ShopController", [&] { ++runs; }));
    ControllerInits::Run("ShopController");
    EXPECT_EQ(runs, 1);
}

TEST_F(ControllerInitsTest, RefusesASecondClaimAndKeepsTheFirst) {
    std::vector<std::string> ran;
    ASSERT_TRUE(ControllerInits::Claim("PassController", [&] { ran.emplace_back("first"); }));
    EXPECT_FALSE(ControllerInits::Claim("PassController", [&] { ran.emplace_back("second"); }));
    // the data folders' own controllers are claimed from the start
    EXPECT_FALSE(ControllerInits::Claim("ItemController", [] {}));
    // Running the name after the refused claim shows that the refusal left the first callback in
    // place.
    ControllerInits::Run("PassController");
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_TRUE(Log().Contains("PassController.Init is claimed twice"));
}

TEST_F(ControllerInitsTest, RefusesANameStartUpNeverRuns) {
    EXPECT_FALSE(ControllerInits::Claim("LobbyController", [] {}));
    EXPECT_FALSE(ControllerInits::Claimed("LobbyController"));
}

TEST_F(ControllerInitsTest, ListsTheUnclaimedNamesInStartUpOrder) {
    const auto before = ControllerInits::Unclaimed();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.front(), "LevelController");
    for (const char* own : {"ItemController", "ByteLeftBarController", "PropertyUIController", "RedPointController"})
        EXPECT_EQ(std::find(before.begin(), before.end(), own), before.end()) << own;
    ASSERT_TRUE(ControllerInits::Claim("LevelController", [] {}));
    const auto after = ControllerInits::Unclaimed();
    // One successful claim must take exactly one name off the list.
    EXPECT_EQ(after.size() + 1, before.size());
    EXPECT_EQ(std::find(after.begin(), after.end(), "LevelController"), after.end());
}

TEST_F(ControllerInitsTest, AnUnclaimedNameLogsItsStandIn) {
    ControllerInits::Run("RaceController");
    EXPECT_TRUE(Log().Contains("seam: RaceController.Init"));
}

TEST_F(ControllerInitsTest, TheTeardownForgetsTheFeaturesClaims) {
    ASSERT_TRUE(ControllerInits::Claim("SkinController", [] {}));
    // Teardown drops SkinController, claimed by this case, yet ItemController must read as claimed
    // afterwards, without any new claim made here.
    eng::teardown::RunAll();
    EXPECT_FALSE(ControllerInits::Claimed("SkinController"));
    EXPECT_TRUE(ControllerInits::Claimed("ItemController"));
}

}  // namespace
}  // namespace Orvane
