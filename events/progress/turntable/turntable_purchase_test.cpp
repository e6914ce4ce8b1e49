#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/startup/controller_inits.h"
#include "events/progress/turntable/turntable_controller.h"
#include "events/progress/turntable/turntable_install.h"
#include "events/progress/turntable/turntable_test_world.h"
#include "shop/purchase/purchase_test_world.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

inline constexpr char kRows[] = R"({"game_shop":[
  {"id":5002,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p5002","RewardType":[1],"RewardAmount":[220]},
  {"id":6002,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p6002","IsNotUseReawrd":1}]})";

// A bought spin over the store of the desktop host, with the turntable installed as the game
// installs it.
class TurntablePurchaseTest : public shop_testing::PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        UseRows(kRows);
        shop_testing::WriteCatalogue(catalogue_, {});
        using namespace GameConfig;
        ConfigData::game_turntable = BuildReader<Game_TurntableCfgReader>(turntable_testing::kWheelRows);
        ConfigData::game_turntablebox = BuildReader<Game_TurntableBoxCfgReader>(turntable_testing::kChestRows);
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(turntable_testing::kItems);
        ASSERT_TRUE(Boot([] {}));
        auto& bus = PubSubManager::instance();
        bus.Register(Ev::EventID_Turntable_RollStart, 4246, PlainHandler([this] { ++rollStarts; }, this, 1));
        bus.Register(Ev::EventID_Turntable_RollRewardStart, 4246, PlainHandler([this] { ++rewardPages; }, this, 2));
    }
    void TearDown() override {
        GameConfig::ConfigData::game_turntable.reset();
        GameConfig::ConfigData::game_turntablebox.reset();
        PurchaseWorld::TearDown();
    }
    void StartGame() {
        Start();
        InstallTurntable();
        ControllerInits::Run("TurntableController");
        StepFrames(1);
    }
    static TurntableSaveData& Spins() { return *DataSaveManager::instance().GetData<TurntableSaveData>(); }
    static int PaidSpins() {
        const auto it = Spins().progressDic.find("1");
        return it == Spins().progressDic.end() ? 0 : it->second;
    }

    int rollStarts = 0;
    int rewardPages = 0;
};

// A bought spin is spun by the purchase itself, exactly once, whether the paid wheel is on
// screen to turn it or not (page closed, the normal wheel shown): then its reward page shows.
TEST_F(TurntablePurchaseTest, ABoughtSpinIsSpunOnceWhereverThePlayerIs) {
    struct Case {
        const char* name;
        bool wheelShown;  // the paid wheel on screen takes the spin to turn it
    };
    const Case cases[] = {{"page closed", false}, {"paid wheel shown", true}, {"normal wheel shown", false}};
    StartGame();
    int spins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TurntableCollectArgs> turned;
        if (c.wheelShown) {
            TurntableController::instance().SetPaidSpinView([&turned](const TurntableCollectArgs& r) {
                turned.push_back(r);
                return true;
            });
        } else {
            TurntableController::instance().SetPaidSpinView(nullptr);
        }
        const int starts = rollStarts;
        const int pages = rewardPages;
        Spins().currentProgress = 3;
        Shop().Buy(Row(6002), nullptr, "Zhuanpan");
        AdvanceTime(3.0f);
        EXPECT_EQ(PaidSpins(), ++spins);
        EXPECT_EQ(Spins().currentProgress, 3) << "a bought spin leaves the banked points";
        EXPECT_EQ(Shop().CheckOrderNum("6002"), spins);
        if (c.wheelShown) {
            ASSERT_EQ(turned.size(), 1u);
            EXPECT_TRUE(turned[0].isSuccess);
            EXPECT_EQ(turned[0].type, 1);
            EXPECT_EQ(rollStarts, starts + 1);
            EXPECT_EQ(rewardPages, pages) << "the wheel shows it when it stops";
            turned[0].showAction();
            StepFrames(1);
        } else {
            EXPECT_EQ(rollStarts, starts) << "no wheel turns";
        }
        EXPECT_EQ(rewardPages, pages + 1);
    }
}

// The order recovered at the next start (the game died before it heard the answer) is
// completed by the turntable: one spin, its reward page, and nothing logged as unhandled.
TEST_F(TurntablePurchaseTest, AnOrderRecoveredAtTheNextStartIsSpunOnce) {
    StartGame();
    const std::vector<UnAckOrderBean> orders = {{"token-turntable-0001", "p6002", 1}};
    Shop().OnUnAckPurchaseListReceived(orders);
    StepFrames(2);
    EXPECT_EQ(PaidSpins(), 1);
    EXPECT_EQ(rewardPages, 1);
    Shop().OnUnAckPurchaseListReceived(orders);
    StepFrames(2);
    EXPECT_EQ(PaidSpins(), 1) << "one token, one spin";
    EXPECT_EQ(rewardPages, 1);
}

// Bought after the last prize of the cycle (the store answers late): the purchase is paid,
// so the spin starts a new cycle instead of being refused.
TEST_F(TurntablePurchaseTest, ASpinBoughtAfterTheCyclesLastPrizeStartsANewCycle) {
    StartGame();
    Spins().collectIdDic["1"] = {9, 10, 11, 12, 13, 14, 15, 16};
    Shop().Buy(Row(6002), nullptr, "Zhuanpan");
    AdvanceTime(3.0f);
    EXPECT_EQ(PaidSpins(), 1);
    EXPECT_EQ(Spins().collectIdDic["1"].size(), 1u);
    EXPECT_EQ(rewardPages, 1);
}

}  // namespace
}  // namespace Orvane
