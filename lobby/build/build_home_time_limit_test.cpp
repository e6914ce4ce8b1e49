/*
 * Checks how time-limited homes are obtained, listed and dated, and how festival packs are
 * settled. The controller is real, while the recording scene takes its jumps and, where events
 * matter, a Windows port answers for Easter and the festivals. Ports are installed before Start(),
 * and the outcome is read from the save record, the recorded calls and the port's count of granted
 * rewards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "lobby/build/build_home_ports.h"
#include "lobby/build/build_home_test_world.h"

namespace {

using GameConfig::BuildType;
using Orvane::GameGlobalEventConfig;
using Orvane::LobbyPorts;
using Orvane::RewardInfo;
using Orvane::testing::BuildHomeFixture;

class TimeLimitHomesTest : public BuildHomeFixture {
protected:
    // Reads the groups through the entry pointers straight away and keeps only numbers, so the
    // result stays usable after the controller rebuilds its list.
    std::vector<int> ListedGroups() {
        std::vector<int> groups;
        for (const auto& row : Homes().TimeLimitItemDataList()) groups.push_back(row.BuildHomeDataProess->Group);
        return groups;
    }
};

// The first case keeps reward order in the sequence, 10003 then 10001, yet jumps to the lower
// 10001. The second adds nothing to the sequence but still jumps. In the third, neither 77 nor
// item 3 is a time-limited home, so type, flag and scene stay untouched.
TEST_F(TimeLimitHomesTest, RewardsObtainTheHomesTheyNameInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<int> owned;
        std::vector<RewardInfo> rewards;
        std::vector<int> seqAfter;
        BuildType kind;
        const char* jump;  // empty for none
        bool flag;
    } const cases[] = {
        {"two homes, out of number order", {}, {{10003, 1, 0}, {10001, 1, 0}}, {10003, 10001}, BuildType::TimeLimit,
         "jump 10001 1", true},
        {"a home owned already", {10001}, {{10001, 1, 0}}, {10001}, BuildType::TimeLimit, "jump 10001 1", true},
        {"an unknown id and plain items", {}, {{77, 1, 0}, {3, 5, 0}}, {}, BuildType::Normal, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Owned homes go into the record before Start(), so that the controller begins with them
        // as it would with a loaded save.
        Record().timeLimitBuildUnlockSeq = c.owned;
        Start();
        int festivalPages = 0;
        Orvane::PubSubManager::instance().Register(GameGlobalEventConfig::EventID_Update_FestivalPage, 7,
                                                  Orvane::PlainHandler([&festivalPages] { ++festivalPages; }, this, 0));
        // Start-up calls are dropped, so the exact comparison below covers only what the rewards
        // caused; an additional call would fail it too.
        scene.calls.clear();
        Homes().OnUpdateLimitBuild(c.rewards);
        StepFrames(2);
        EXPECT_EQ(Record().timeLimitBuildUnlockSeq, c.seqAfter);
        // Each group in the sequence must have exactly one progress entry, so the sizes match even
        // when a home was owned before.
        EXPECT_EQ(Record()._buildTimeLimitHomeDataProesses.size(), c.seqAfter.size());
        EXPECT_EQ(Homes().CurBuildHomeType(), c.kind);
        EXPECT_EQ(Homes().IsGetNewTimeLimit(), c.flag);
        EXPECT_EQ(festivalPages, c.flag ? 1 : 0);
        if (*c.jump != '\0') {
            EXPECT_EQ(scene.calls, std::vector<std::string>{c.jump});
        } else {
            EXPECT_TRUE(scene.calls.empty());
        }
        Fresh();
    }
}

TEST_F(TimeLimitHomesTest, TheListShowsObtainedHomesInObtainedOrderThenTheRestByNumber) {
    Start();
    // Nothing is obtained yet, so the order is purely by number, although the table lists 10003
    // before 10002.
    EXPECT_EQ(ListedGroups(), (std::vector<int>{10001, 10002, 10003}));
    Homes().UpdateTimeLimitData(10003);
    Homes().UpdateTimeLimitData(10002);
    EXPECT_EQ(ListedGroups(), (std::vector<int>{10003, 10002, 10001}));
    // the row of a home not obtained is for display only
    EXPECT_EQ(Record()._buildTimeLimitHomeDataProesses.size(), 2u);
}

TEST_F(TimeLimitHomesTest, AHomeIsShownWithItsHighestStep) {
    Start();
    ASSERT_NE(Homes().GetBuildCfgFromShowList(10003), nullptr);
    // The table gives this home's steps as 0, 1, 5, 2, so simply taking the last row would yield 2
    // and fail.
    EXPECT_EQ(Homes().GetBuildCfgFromShowList(10003)->buildId, 5);
    EXPECT_EQ(Homes().GetBuildCfgFromShowList(1), nullptr);
}

// Gives Easter and festival fixed but different answers, so a mix-up of the two sources shows. A
// pack's reward is the first id in its row, or 0 when the row names none, and `granted` counts
// rewards and not calls.
struct Windows final : Orvane::HomeEventWindows {
    bool IsEasterInActTime() const override { return true; }
    bool IsEasterEntranceShown() const override { return false; }
    bool IsFestivalInLimitTime(int group) const override { return group == 10001; }
    std::vector<RewardInfo> FestivalRewards(const GameConfig::Game_FestivalShopCfg& row) const override {
        return {{row.RewardInfo.empty() ? 0 : row.RewardInfo[0], 1, 0}};
    }
    void GrantFestivalPack(const std::vector<RewardInfo>& rewards, int, int) override { granted += rewards.size(); }
    mutable std::size_t granted = 0;
};

TEST_F(TimeLimitHomesTest, TheEasterHomeTakesItsWindowFromEasterAndTheOthersFromTheFestival) {
    auto windows = std::make_shared<Windows>();
    LobbyPorts::Install<Orvane::HomeEventWindows>(windows);
    Start();
    // 10009 gets {true, false} from Easter. Asked of the festival it would get {false, true}, so
    // both values prove the source.
    EXPECT_EQ(Homes().GetLimitTimeInfo(10009), (std::pair<bool, bool>{true, false}));
    EXPECT_EQ(Homes().GetLimitTimeInfo(10001), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(Homes().GetLimitTimeInfo(10002), (std::pair<bool, bool>{false, true}));
}

// An order found unfinished at start-up is settled from its own shop row, once per
// purchase, whatever pack was started last.
TEST_F(TimeLimitHomesTest, FestivalPacksAreSettledFromTheirOwnOrderOncePerPurchase) {
    GameConfig::ConfigData::game_festivalshop = GameConfig::BuildReader<GameConfig::Game_FestivalShopCfgReader>(
        R"({"game_festivalshop": [{"id": 1, "ShopId": 15001, "RewardInfo": [10001]},
                                  {"id": 2, "ShopId": 15002, "RewardInfo": [10003]}]})");
    auto windows = std::make_shared<Windows>();
    LobbyPorts::Install<Orvane::HomeEventWindows>(windows);
    Start();
    Homes().UpdateShopCfgId(2);  // the player started pack 2 after paying for pack 1
    // This row has an id but no RewardType, so a true result can only come from a festival pack or
    // a settled token.
    GameConfig::Game_ShopCfg pack1;
    pack1.id = 15001;
    // Pending pack 2 is sold by 15002 and does not fit this order, so the scan finds pack 1 as the
    // only row for 15001 and home 10001 is obtained.
    EXPECT_TRUE(Homes().BuyFinishResult(pack1, "token-a"));
    EXPECT_EQ(Record().timeLimitBuildUnlockSeq, (std::vector<int>{10001}));
    EXPECT_EQ(Record().FestivalShopCfgId, 2);  // pack 2 still waits for its own order
    // The same token again still reports success, but the count below stays at 1 because no second
    // grant took place.
    EXPECT_TRUE(Homes().BuyFinishResult(pack1, "token-a"));
    EXPECT_EQ(windows->granted, 1u);
    GameConfig::Game_ShopCfg unknown;
    unknown.id = 15009;
    // No festival row sells 15009 and the shop row has no rewards of its own, so the order cannot
    // be settled and nothing is granted.
    EXPECT_FALSE(Homes().BuyFinishResult(unknown, "token-b"));
    EXPECT_EQ(windows->granted, 1u);
}

}  // namespace
