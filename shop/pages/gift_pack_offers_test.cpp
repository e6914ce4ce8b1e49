/*
 * Checks the offer rule against a small in-memory shop table. The fixture loads the rows before
 * each test, fake ports stand in for the pass and festival features, and recorded orders drive the
 * ids that the shop controller judges.
 */
#include "shop/pages/gift_pack_offers.h"

#include <gtest/gtest.h>

#include <memory>

#include "shop/pages/shop_pages_ports.h"
#include "shop/purchase/shop_test_world.h"

namespace Orvane {
namespace {

constexpr char kRows[] = R"({"game_shop":[
  {"id":3001,"PayType":9000,"ShopType":[1],"Price":4.99,"IAPId":"p3001"},
  {"id":10002,"PayType":9000,"ShopType":[3],"Price":9.99,"IAPId":"p10002","IsNotUseReawrd":1},
  {"id":13001,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p13001","LimitedInfo":[1]},
  {"id":15001,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p15001","IsNotUseReawrd":1}]})";

struct OpenPass : ShopPassQueries {
    bool notBought = true;
    bool IsHasNotBuyPass() const override { return notBought; }
};
struct ShownFestival : ShopFestivalQueries {
    bool shown = true;
    bool IsShow() override { return shown; }
};

class GiftPackOffersTest : public shop_testing::ShopWorld {
protected:
    void SetUp() override {
        ShopWorld::SetUp();
        UseRows(kRows);
    }
};

// This test installs neither port, so 10002 and 15001 must be refused although their rows exist.
// 3001 shows that the table itself was loaded.
TEST_F(GiftPackOffersTest, ThePassAndFestivalCardsStayClosedUntilTheirFeaturesAnswer) {
    EXPECT_FALSE(GiftPackOffered(10002));
    EXPECT_FALSE(GiftPackOffered(15001));
    EXPECT_TRUE(GiftPackOffered(3001));
}

TEST_F(GiftPackOffersTest, ThePassAndFestivalCardsFollowTheirFeatures) {
    auto pass = std::make_shared<OpenPass>();
    auto festival = std::make_shared<ShownFestival>();
    ShopPorts::Install<ShopPassQueries>(pass);
    ShopPorts::Install<ShopFestivalQueries>(festival);
    EXPECT_TRUE(GiftPackOffered(10002));
    EXPECT_TRUE(GiftPackOffered(15001));
    // The test shares ownership of the installed fakes, so flipping a field changes the next
    // answer without installing again.
    pass->notBought = false;
    festival->shown = false;
    EXPECT_FALSE(GiftPackOffered(10002));
    EXPECT_FALSE(GiftPackOffered(15001));
}

TEST_F(GiftPackOffersTest, ACardWithoutAShopRowIsNeverOffered) {
    ShopPorts::Install<ShopPassQueries>(std::make_shared<OpenPass>());
    // The pass port would still say yes here, so the refusal of 10002 must come from its missing
    // row.
    UseRows(R"({"game_shop":[{"id":3001,"PayType":9000,"ShopType":[1],"Price":4.99,"IAPId":"p3001"}]})");
    EXPECT_FALSE(GiftPackOffered(10002));
    EXPECT_FALSE(GiftPackOffered(4242));
}

TEST_F(GiftPackOffersTest, TheOtherCardsFollowTheShopsRules) {
    Shop().init();
    EXPECT_TRUE(GiftPackOffered(13001));
    // Orders are keyed by the id as text. The row's LimitedInfo is [1], so one order uses up the
    // allowance.
    Record().orderList["13001"] = 1;
    EXPECT_FALSE(GiftPackOffered(13001));
    Record().orderList["3001"] = 1;
    EXPECT_FALSE(GiftPackOffered(3001));
}

}  // namespace
}  // namespace Orvane
