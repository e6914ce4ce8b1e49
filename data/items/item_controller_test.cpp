#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/items/item_ports.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/save/shop_home_records.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/host/fake_host.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/widgets/widget_ports.h"

namespace {

using Orvane::GameGlobalEventConfig;
using Orvane::ItemController;
using Orvane::PubSubManager;

// coins, cards, a prop, the piggy, the streak, endless energy, two skins (one broken)
constexpr char kItems[] = R"({"game_itemprop":[
  {"id":3,"type":1},{"id":4,"type":1},{"id":6,"type":3},{"id":9,"type":4},
  {"id":10,"type":1},{"id":12,"type":1},
  {"id":20,"type":2,"param":"5"},{"id":21,"type":2,"param":"5x"}]})";

constexpr std::int64_t kNow = 1'750'000'000;

class ItemControllerTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameConfig::ConfigData::game_itemprop =
            GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        eng::clock::SetFakeSeconds(static_cast<double>(kNow));
        host_ = &eng::host::FakeHost::Install();
        NimbetSDK::instance().Init();
        GameTrackEvent::Init();
        items().Init();
        for (const char* id :
             {GameGlobalEventConfig::EventID_Item_UpdateNum, GameGlobalEventConfig::EventID_Item_Consume})
            PubSubManager::instance().Register(
                id, 5,
                Orvane::PayloadHandler(
                    [this, id](const std::any& p) { heard_.push_back(std::string(id) + " " + Describe(p)); },
                    this, id[9]));
        host_->ClearCalls();
    }
    void TearDown() override {
        eng::clock::ClearFake();
        GameConfig::ConfigData::game_itemprop.reset();
        AppFixture::TearDown();
    }

    static std::string Describe(const std::any& p) {
        if (const int* id = std::any_cast<int>(&p)) return std::to_string(*id);
        const auto& args = std::any_cast<const Orvane::Module::Race::ItemConsumeArgs&>(p);
        return std::to_string(args.id) + "x" + std::to_string(args.num);
    }
    static ItemController& items() { return ItemController::instance(); }
    static PlayerSaveData& player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& call : host_->Calls())
            if (call.method == "trackEvent2" || call.method == "trackEvent1")
                names.push_back(std::get<std::string>(call.args[0]));
        return names;
    }

    eng::host::FakeHost* host_ = nullptr;
    std::vector<std::string> heard_;
};

TEST_F(ItemControllerTest, AddingAndSpendingMoveTheCountAndAnnounceIt) {
    items().AddItem(4, 30, "LevelWin");
    EXPECT_TRUE(items().UseItem(4, 30, "Shop"));
    StepFrames(1);
    EXPECT_EQ(items().Has(4), 0);
    EXPECT_EQ(items().GetItemCount(4), 0);
    EXPECT_EQ(player().itemDic.count("4"), 1u);  // spent to 0, the entry stays
    EXPECT_EQ(items().GetItemUseCount(4), 30);
    EXPECT_EQ(heard_, (std::vector<std::string>{"EventID_Item_UpdateNum 4", "EventID_Item_Consume 4x30",
                                                "EventID_Item_UpdateNum 4"}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Coin_get", "Coin_cost"}));
}

// The inventory saves the player record at once, except inside a commit: then the grant
// is written with whatever else the commit saves, at its end.
TEST_F(ItemControllerTest, AGrantInsideACommitIsWrittenWhenTheCommitEnds) {
    auto& store = eng::storage::Default();
    items().AddItem(4, 5, "LevelWin");
    EXPECT_NE(store.GetString("PlayerSaveData0").find("\"4\": 5"), std::string::npos);
    {
        SaveCommit commit("LevelWin");
        items().AddItem(4, 7, "LevelWin");
        EXPECT_TRUE(items().UseItem(4, 2, "Shop"));
        EXPECT_NE(store.GetString("PlayerSaveData0").find("\"4\": 5"), std::string::npos);
        EXPECT_TRUE(commit.End());
    }
    EXPECT_NE(store.GetString("PlayerSaveData0").find("\"4\": 10"), std::string::npos);
    EXPECT_FALSE(store.HasUnsavedWrites());
}

TEST_F(ItemControllerTest, SpendingMoreThanHeldNothingOrNegativeIsRefused) {
    items().AddItem(6, 2, "AdCard");
    struct Case {
        int id;
        int num;
    };
    for (const Case c : {Case{6, 3}, Case{6, 0}, Case{6, -1}, Case{3, 1}}) {
        EXPECT_FALSE(items().UseItem(c.id, c.num, "x")) << c.id << " " << c.num;
    }
    StepFrames(1);
    EXPECT_EQ(items().Has(6), 2);
    EXPECT_EQ(heard_, (std::vector<std::string>{"EventID_Item_UpdateNum 6"}));
    EXPECT_EQ(Log().Count("UseItem refused"), 4);
}

TEST_F(ItemControllerTest, AGrantNeverTakesACountBelowZero) {
    items().AddItem(4, 5, "a");
    items().AddItem(4, -6, "b");
    EXPECT_EQ(items().Has(4), 5);
    items().AddItem(4, -5, "c");
    EXPECT_EQ(items().Has(4), 0);
    EXPECT_TRUE(Log().Contains("AddItem refused: item 4 would hold -1"));
}

TEST_F(ItemControllerTest, AGrantOfAnItemWithoutARowChangesNothingAndIsLogged) {
    items().AddItem(999, 5, "LevelWin");
    StepFrames(1);
    EXPECT_TRUE(player().itemDic.empty());
    EXPECT_TRUE(player().itemUseDic.empty());
    EXPECT_TRUE(heard_.empty());
    EXPECT_TRUE(Log().Contains("AddItem refused: item 999 has no row"));
}

TEST_F(ItemControllerTest, ASkinGrantIsWholeOrNotAtAll) {
    struct Skins : Orvane::SkinUnlocks {
        void SkinUnlock(int skin) override { unlocked.push_back(skin); }
        std::vector<int> unlocked;
    };
    auto skins = std::make_shared<Skins>();
    Orvane::DataPorts::Install<Orvane::SkinUnlocks>(skins);
    const std::vector<int>& unlocked = skins->unlocked;
    items().AddItem(20, 1, "Shop");
    items().AddItem(21, 1, "Shop");
    EXPECT_EQ(unlocked, std::vector<int>{5});
    EXPECT_EQ(items().Has(20), 1);
    EXPECT_EQ(items().Has(21), 0);
    EXPECT_EQ(items().GetItemUseCount(21), 0);
    EXPECT_TRUE(Log().Contains("unreadable skin id \"5x\""));
}

TEST_F(ItemControllerTest, PiggyCoinsReachThePiggyBankAndAreQueuedForSaving) {
    auto* piggy = DataSaveManager::instance().GetData<PiggyBankData>();
    items().AddItem(10, 0, "LevelWin");
    EXPECT_EQ(piggy->CacheProcess, 0);
    items().AddItem(10, 15, "LevelWin");
    EXPECT_EQ(piggy->CacheProcess, 15);
    EXPECT_TRUE(piggy->IsModify());
}

// A process killed right after the grant must find the coins in the bag and in the bank,
// or the two drift apart for good.
TEST_F(ItemControllerTest, PiggyCoinsReachTheStoreTogetherWithTheBankThatCountsThem) {
    items().AddItem(10, 3, "AdCard");
    PlayerSaveData storedPlayer;
    PiggyBankData storedPiggy;
    auto& store = eng::storage::Default();
    ASSERT_TRUE(storedPlayer.ReadJsonText(store.GetString("PlayerSaveData0")));
    ASSERT_TRUE(store.HasKey("PiggyBankData0"));
    ASSERT_TRUE(storedPiggy.ReadJsonText(store.GetString("PiggyBankData0")));
    EXPECT_EQ(storedPlayer.itemDic["10"], 3);
    EXPECT_EQ(storedPiggy.CacheProcess, 3);
}

TEST_F(ItemControllerTest, TheWinningStreakFillsOnlyForAPositiveGrant) {
    struct Streak : Orvane::WinningStreakFill {
        void AddMax() override { ++fills; }
        int fills = 0;
    };
    auto streak = std::make_shared<Streak>();
    Orvane::DataPorts::Install<Orvane::WinningStreakFill>(streak);
    items().AddItem(12, 0, "x");
    items().AddItem(12, 1, "x");
    EXPECT_EQ(streak->fills, 1);
}

TEST_F(ItemControllerTest, EndlessTimeExtendsWhileRunningAndRestartsAfter) {
    items().AddItem(9, 10, "Shop");
    EXPECT_EQ(items().GetItemEndlessTime(9), kNow + 600);
    items().AddItem(9, 30, "Shop");
    EXPECT_EQ(items().GetItemEndlessTime(9), kNow + 2400);
    EXPECT_EQ(items().GetItemCountDesc(9, 30), "30m");
    EXPECT_EQ(items().GetItemCountDesc(4, 30), "x30");
    eng::clock::SetFakeSeconds(static_cast<double>(kNow + 2399));
    EXPECT_TRUE(items().IsItemEndless(9));
    eng::clock::SetFakeSeconds(static_cast<double>(kNow + 2400));
    EXPECT_FALSE(items().IsItemEndless(9));  // false at the second of expiry
    eng::clock::SetFakeSeconds(static_cast<double>(kNow + 5000));
    items().AddItem(9, 30, "Shop");
    EXPECT_EQ(items().GetItemEndlessTime(9), kNow + 5000 + 1800);
}

TEST_F(ItemControllerTest, TheExpiryCheckRemovesOneExpiredItemPerSecondFromTheSecondSecond) {
    player().itemEndlessDic = {{"9", kNow - 10}, {"30", kNow}, {"31", kNow + 100}};
    AdvanceTime(1.1f);
    EXPECT_EQ(player().itemEndlessDic.size(), 3u);  // the first tick only counts
    AdvanceTime(1.0f);
    EXPECT_EQ(player().itemEndlessDic.size(), 2u);
    AdvanceTime(1.0f);
    EXPECT_EQ(player().itemEndlessDic.size(), 1u);
    AdvanceTime(3.0f);
    EXPECT_EQ(player().itemEndlessDic.count("31"), 1u);
}

TEST_F(ItemControllerTest, CardsAndPropsReportTheirMovements) {
    items().AddItem(3, 2, "AdCard");
    items().UseItem(3, 1, "Level");
    items().AddItem(6, 1, "Shop");
    items().UseItem(6, 1, "Level");
    EXPECT_EQ(Events(), (std::vector<std::string>{"Ticket_get", "Ticket_use", "Prop01_cost"}));
}

TEST_F(ItemControllerTest, TheSharedWidgetsReadTheInventory) {
    items().AddItem(4, 7, "x");
    const Orvane::ItemShelf& shelf = Orvane::WidgetPorts::Get<Orvane::ItemShelf>();
    EXPECT_EQ(shelf.ItemCount(4), 7);
    EXPECT_TRUE(shelf.ItemRowExists(9));
    EXPECT_FALSE(shelf.ItemRowExists(999));
    EXPECT_EQ(shelf.ItemCountDesc(9, 30), "30m");
}

TEST_F(ItemControllerTest, AnalyticsCountsComeFromTheInventoryOnceItIsSetUp) {
    items().AddItem(4, 12, "x");
    const auto props = GameTrackEvent::BuildSuperProperties();
    EXPECT_EQ(std::get<int>(*props.Get("coin")), 12);
    EXPECT_EQ(std::get<int>(*props.Get("prop01")), 0);
}

}  // namespace
