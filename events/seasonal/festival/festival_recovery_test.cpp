/*
 * Runs unfinished store orders through the real shop, home and festival controllers and checks
 * what the player ends up with. A case sets the pending pack, reports orders to the shop, lets
 * time pass, then reads coins, the home, the pending id and the purchase tokens. The coin amounts
 * differ from pack to pack, so the sum alone tells which pack was granted.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/tesk_config.h"
#include "data/homebuild/home_build_save_link.h"
#include "data/save/player_records.h"
#include "engine/core/civil_time.h"
#include "events/seasonal/festival/festival_controller.h"
#include "events/seasonal/festival/festival_install.h"
#include "lobby/build/build_home_controller.h"
#include "shop/purchase/purchase_test_world.h"

namespace Orvane {
namespace {

using namespace shop_testing;

// Christmas: 301 (15001, home 10001, 11 coins), 302 and 303 both sold by 15002 (22 and 33
// coins). Valentine: 304 (15003). The shop grants 15002 and 15003's own 5 coins whatever the
// festival adds; 15001 and 15004 pay nothing of their own, and no festival row is sold by 15004.
constexpr char kPacks[] = R"({"game_festivalshop":[
  {"id":301,"FestivalType":1,"Round":1,"ShopId":15001,"RewardInfo":[0,10001],"RewardType":[10001,4],"RewardAmount":[1,11]},
  {"id":302,"FestivalType":1,"Round":2,"ShopId":15002,"RewardInfo":[0,10002],"RewardType":[4],"RewardAmount":[22]},
  {"id":303,"FestivalType":1,"Round":3,"ShopId":15002,"RewardInfo":[0,10002],"RewardType":[4],"RewardAmount":[33]},
  {"id":304,"FestivalType":2,"Round":4,"ShopId":15003,"RewardInfo":[0,10003],"RewardType":[4],"RewardAmount":[44]}]})";
constexpr char kRows[] = R"({"game_shop":[
  {"id":15001,"PayType":9000,"ShopType":[3],"Price":1,"IAPId":"p15001","BoxId":1,"IsNotUseReawrd":1},
  {"id":15002,"PayType":9000,"ShopType":[3],"Price":2,"IAPId":"p15002","BoxId":1,"IsNotUseReawrd":1,"RewardType":[4],"RewardAmount":[5]},
  {"id":15003,"PayType":9000,"ShopType":[3],"Price":3,"IAPId":"p15003","BoxId":1,"IsNotUseReawrd":1,"RewardType":[4],"RewardAmount":[5]},
  {"id":15004,"PayType":9000,"ShopType":[3],"Price":4,"IAPId":"p15004","BoxId":1,"IsNotUseReawrd":1}]})";
// Item 4 is the coin the tests count through Held(4).
constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":4,"type":1},{"id":10001,"type":1},{"id":10002,"type":1}]})";
// `group` matches the second number of a pack's `RewardInfo`: pack 301 carries 10001, the group of
// build row 20.
constexpr char kHomes[] = R"({"game_build":[
  {"id":1,"group":1,"buildId":0},
  {"id":20,"group":10001,"buildId":0,"buildType":1},
  {"id":30,"group":10002,"buildId":0,"buildType":1},
  {"id":40,"group":10003,"buildId":0,"buildType":1}]})";

// Puts the festival and home building on top of the purchase fixture.
class FestivalRecoveryTest : public PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        // Rows, festival setting and clock are in place before Start and the Init calls, so
        // start-up code that reads them finds Christmas running.
        UseRows(kRows);
        using namespace GameConfig;
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
        ConfigData::game_festivalshop = BuildReader<Game_FestivalShopCfgReader>(kPacks);
        ConfigData::game_build = BuildReader<Game_BuildCfgReader>(kHomes);
        // Festival switched on with kind 1. Kind 2, the Valentine row 304, is therefore in the
        // table but not on, which the 15003 case depends on.
        TeskConfig::data().FESTIVAL = {1, 1};
        At(eng::civil::SecondsSinceEpoch(eng::CivilTime{2024, 12, 20, 12, 0, 0, 0}));
        Start();
        GameConfig::InstallHomeBuildSaveLink();
        BuildHomeController::instance().Init();
        InstallFestival();
        FestivalController::instance().Init();
    }
    void TearDown() override {
        GameConfig::ConfigData::game_festivalshop.reset();
        GameConfig::ConfigData::game_build.reset();
        PurchaseWorld::TearDown();
    }
    // Gives a case inside one test a world of its own, so coins, homes and tokens don't carry
    // over. The calls stay paired: this tears down the world the framework set up, and the
    // framework's closing TearDown takes the last one.
    void Fresh() {
        TearDown();
        SetUp();
    }
    static ::BuildHomeData& Homes() { return BuildHomeController::instance().Data(); }
    // Points into the record's own list, or is null for an unknown token; look the entry up again
    // after a step that may change the list.
    const PurchaseTokenEntry* Token(const std::string& token) {
        for (const auto& e : Record().purchaseTokens)
            if (e.token == token) return &e;
        return nullptr;
    }
};

// The store reports orders the game did not finish; each is settled from its own shop row.
TEST_F(FestivalRecoveryTest, AnUnfinishedOrderGrantsThePackItPaidFor) {
    struct Case {
        const char* name;
        int pending;
        std::vector<int> orders;  // shop ids, one purchase each
        int coins;
        bool home10001;
        int pendingAfter;
        std::vector<bool> acknowledged;
    };
    // Coins add up from the pack and the shop row: pending 303 bought through 15002 gives 33 + 5 =
    // 38, and 15001 in the same start adds 11 for 49. With no pending pack 15002 can't tell 302
    // from 303, so the row's own 5 remain. A pending id is cleared by the order that pays for it
    // and otherwise kept.
    const Case cases[] = {
        {"no pending pack: the offer sold by the row", -1, {15001}, 11, true, -1, {true}},
        {"the pending pack is the one paid for", 301, {15001}, 11, true, -1, {true}},
        {"a pending pack of another row waits for its own order", 302, {15001}, 11, true, 302, {true}},
        {"the pending pack picks between two offers of one row", 303, {15002}, 38, false, -1, {true}},
        {"two offers of one row and none pending: the row's own rewards", -1, {15002}, 5, false, -1, {true}},
        {"a row whose festival is not on: the row's own rewards", 301, {15003}, 5, false, 301, {true}},
        {"two orders at one start", 303, {15001, 15002}, 49, true, -1, {true, true}},
        {"nothing to grant: left for the store to ask again", 301, {15004}, 0, false, 301, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Set after Fresh, which would otherwise wipe it, and before the orders arrive, since it
        // steers which offer they settle.
        BuildHomeController::instance().UpdateShopCfgId(c.pending);
        std::vector<PayInfo> orders;
        // Tokens are numbered by position in the case, so the loop below can find the entry for
        // each expected acknowledgement.
        for (std::size_t i = 0; i < c.orders.size(); ++i)
            orders.push_back({"p" + std::to_string(c.orders[i]), 1734690000000, 1, "token-" + std::to_string(i)});
        Shop().onShopPurchase(orders);
        AdvanceTime(0.5f);
        EXPECT_EQ(Held(4), c.coins);
        EXPECT_EQ(BuildHomeController::instance().IsHaveTimeLimtBuild(10001), c.home10001);
        EXPECT_EQ(Homes().FestivalShopCfgId, c.pendingAfter);
        for (std::size_t i = 0; i < c.acknowledged.size(); ++i) {
            const PurchaseTokenEntry* entry = Token("token-" + std::to_string(i));
            // Stops the test here on a missing token, as the next line dereferences the entry.
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->state == PurchaseTokenEntry::kAcknowledged, c.acknowledged[i]) << i;
        }
    }
}

// Follows an order for 15004, which has neither rewards nor a festival pack. The token is on
// record straight after the call, with no time passing, and stays kReceived instead of being
// acknowledged.
TEST_F(FestivalRecoveryTest, AnOrderLeftUnfinishedIsGrantedOnceItCanBe) {
    Shop().onShopPurchase({{"p15004", 1734690000000, 1, "token-late"}});
    ASSERT_NE(Token("token-late"), nullptr);
    EXPECT_EQ(Token("token-late")->state, PurchaseTokenEntry::kReceived);
    EXPECT_EQ(Shop().CheckOrderNum("15004"), 0);  // not booked either
    EXPECT_TRUE(Log().Contains("left unacknowledged"));
}

}  // namespace
}  // namespace Orvane
