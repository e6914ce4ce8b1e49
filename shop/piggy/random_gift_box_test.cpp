/*
 * Checks the gift box's pool and the opening of its pages against fake lobby offers. The fakes
 * share one Offers object with the test, so flipping a switch there changes what the next validity
 * check sees. Most tests go through the same round as the game page, a check followed by a draw,
 * and read the pool in between. The box is a singleton, so SetUp loads its rows and seeds it again
 * for every test.
 */
#include "shop/piggy/random_gift_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "lobby/home/lobby_ports.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

// Three offers whose validity the test switches, the shop page that is always on, and a
// page no code knows.
constexpr char kRows[] = R"({"game_randomgiftbox":[
  {"id":3,"Bp":"","UIPageName":"UIShopPage"},
  {"id":1,"Bp":"","UIPageName":"UICollectionPersonalGiftPackPage"},
  {"id":4,"Bp":"","UIPageName":"UIGiftUnlimitSupplyPage"},
  {"id":8,"Bp":"","UIPageName":"UIGiftRechargeRebatePage"},
  {"id":9,"Bp":"","UIPageName":"UINoSuchPage"}]})";

// Held by shared pointer in each fake and read at every call, so a switch flipped after
// installation still counts. personalOpens keeps the index passed at each opening.
struct Offers {
    bool personal = true, supply = true, rebate = true;
    std::vector<int> personalOpens;
};

struct Personal : CollectionPersonalQueries {
    explicit Personal(std::shared_ptr<Offers> o) : o(std::move(o)) {}
    bool IsShowGift() const override { return o->personal; }
    void OpenGiftPageUI(int openIndex) override { o->personalOpens.push_back(openIndex); }
    std::shared_ptr<Offers> o;
};
// Overrides the validity query alone, because the box opens this page by publishing a message and
// not through the port.
struct Supply : UnlimitSupplyQueries {
    explicit Supply(std::shared_ptr<Offers> o) : o(std::move(o)) {}
    bool IsShowUnlimitSupplyEnter() const override { return o->supply; }
    std::shared_ptr<Offers> o;
};
struct Rebate : RechargeRebateQueries {
    explicit Rebate(std::shared_ptr<Offers> o) : o(std::move(o)) {}
    bool IsShowRechargeRebateEnter() const override { return o->rebate; }
    std::shared_ptr<Offers> o;
};

class RandomGiftBoxTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameConfig::ConfigData::game_randomgiftbox =
            GameConfig::BuildReader<GameConfig::Game_RandomGiftBoxCfgReader>(kRows);
        offers = std::make_shared<Offers>();
        LobbyPorts::Install<CollectionPersonalQueries>(std::make_shared<Personal>(offers));
        LobbyPorts::Install<UnlimitSupplyQueries>(std::make_shared<Supply>(offers));
        LobbyPorts::Install<RechargeRebateQueries>(std::make_shared<Rebate>(offers));
        // Init copies the rows, so the table has to be in place before it. The fixed seed then
        // replaces the one the box drew for itself, and the draws repeat from run to run.
        Box().Init();
        Box().Seed(7);
    }
    void TearDown() override {
        GameConfig::ConfigData::game_randomgiftbox.reset();
        AppFixture::TearDown();
    }
    static RandomGiftBox& Box() { return RandomGiftBox::instance(); }
    // Draws without a check first, so callers run IsHaveRandomGiftBox before it unless they know
    // the pool still holds a page.
    static std::string Draw() {
        const auto* row = Box().GetRandomGiftBox();
        return row ? row->UIPageName : "";
    }
    std::shared_ptr<Offers> offers;
};

TEST_F(RandomGiftBoxTest, ThePoolKeepsOnlyPagesWhoseOfferIsOnInTableOrder) {
    offers->supply = false;
    EXPECT_TRUE(Box().IsHaveRandomGiftBox());
    // The rows are written out of order and come back by id: 1, 3, 8. Row 4 is missing because its
    // offer is off, row 9 because no entry matches its page.
    EXPECT_EQ(Box().PoolPages(), (std::vector<std::string>{"UICollectionPersonalGiftPackPage", "UIShopPage",
                                                           "UIGiftRechargeRebatePage"}));
    // an offer that comes back waits for the next refill
    offers->supply = true;
    EXPECT_TRUE(Box().IsHaveRandomGiftBox());
    // Three rows were left, so the second check had nothing to refill and could only drop pages.
    EXPECT_EQ(Box().PoolPages().size(), 3u);
}

TEST_F(RandomGiftBoxTest, EachPageIsDrawnOncePerPassAndTheNextCheckRefillsThePool) {
    offers->supply = false;
    offers->rebate = false;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        std::set<std::string> drawn;
        // Two offers are on, so two draws make a full pass. A page drawn twice would leave the set
        // with one name and fail the comparison.
        for (int tap = 0; tap < 2; ++tap) {
            ASSERT_TRUE(Box().IsHaveRandomGiftBox());
            drawn.insert(Draw());
        }
        EXPECT_EQ(drawn, (std::set<std::string>{"UICollectionPersonalGiftPackPage", "UIShopPage"}));
        EXPECT_TRUE(Box().PoolPages().empty());
    }
}

TEST_F(RandomGiftBoxTest, TheSameSeedDrawsTheSameOrderAndEveryOrderTurnsUp) {
    // Init refills the pool before each run, so the order depends on the seed alone and not on
    // what an earlier run left behind.
    auto order = [](std::uint64_t seed) {
        Box().Init();
        Box().Seed(seed);
        // The size limit ends the loop: the check refills an empty pool, so with four valid pages
        // it would go on answering true.
        std::vector<std::string> pages;
        while (Box().IsHaveRandomGiftBox() && pages.size() < 4) pages.push_back(Draw());
        return pages;
    };
    EXPECT_EQ(order(11), order(11));
    std::set<std::vector<std::string>> seen;
    // Four pages can come in 4 x 3 x 2 x 1 = 24 orders. Two hundred seeds give about eight tries
    // for each, and as the seeds are fixed the outcome does not vary between runs.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) seen.insert(order(seed));
    EXPECT_EQ(seen.size(), 24u);  // the four valid pages in every order
}

TEST_F(RandomGiftBoxTest, APageWhoseOfferEndedAfterTheCheckIsStillOpened) {
    offers->supply = false;
    offers->rebate = false;
    Box().Seed(3);
    ASSERT_TRUE(Box().IsHaveRandomGiftBox());
    std::string page = Draw();
    // With two pages in the pool, the second draw must be the personal one if the first was not.
    // No check runs in between, so nothing is refilled.
    if (page != "UICollectionPersonalGiftPackPage") page = Draw();
    ASSERT_EQ(page, "UICollectionPersonalGiftPackPage");
    // The offer ends after the draw and before the opening, the gap that a player's delay in
    // tapping can leave.
    offers->personal = false;
    RandomGiftBox::OpenRandomGiftPackPage(page);
    // The 2 is the open index the box passes to say that the page was opened from it.
    EXPECT_EQ(offers->personalOpens, std::vector<int>{2});
    EXPECT_TRUE(ShopController::instance().isOpenRandomGift);
}

TEST_F(RandomGiftBoxTest, OpeningMarksThePagesThatReportTheBoxAsTheirScene) {
    struct Case {
        const char* page;
        bool fromBox;
        const char* message;  // published to open it, "" for none
    };
    const Case cases[] = {
        {"UICollectionPersonalGiftPackPage", true, ""},
        {"UIGiftWinningStreakChargePage", true, GameGlobalEventConfig::WinningStreakCharge_Openpage},
        {"UIGiftUnlimitSupplyPage", true, GameGlobalEventConfig::UnlimitSupple_Openpage},
        {"UIGiftSweetKitchenPage1", false, GameGlobalEventConfig::SweetKitchen_Openpage},
        {"UIGiftRechargeRebatePage", false, GameGlobalEventConfig::RechargeRebate_Openpage},
        {"UINoSuchPage", false, ""},
    };
    std::vector<std::string> heard;
    // One list collects all four messages, so a page that publishes the wrong one, or one too
    // many, fails its case. The handler copies m because it is called long after the loop has
    // moved on.
    for (const char* m : {GameGlobalEventConfig::WinningStreakCharge_Openpage,
                          GameGlobalEventConfig::UnlimitSupple_Openpage, GameGlobalEventConfig::SweetKitchen_Openpage,
                          GameGlobalEventConfig::RechargeRebate_Openpage})
        PubSubManager::instance().Register(m, 4242, PayloadHandler([&heard, m](const std::any&) { heard.push_back(m); },
                                                                   this, m[1]));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        heard.clear();
        RandomGiftBox::OpenRandomGiftPackPage(c.page);
        // A frame passes before the list is read, so a message handed over on the next frame is
        // still counted.
        StepFrames(1);
        // The flag needs no reset between cases, since each opening sets it anew before deciding
        // whether to keep it.
        EXPECT_EQ(ShopController::instance().isOpenRandomGift, c.fromBox);
        EXPECT_EQ(heard, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_TRUE(Log().Contains(std::string("展示随机礼包：") + c.page));
    }
    // The unknown page alone logs this error, and it also gets the general line checked in the
    // loop.
    EXPECT_TRUE(Log().Contains("没有配置跳转礼包！！！"));
}

TEST_F(RandomGiftBoxTest, AnEmptyTableNeverOffersTheBox) {
    GameConfig::ConfigData::game_randomgiftbox = GameConfig::BuildReader<GameConfig::Game_RandomGiftBoxCfgReader>(
        R"({"game_randomgiftbox":[]})");
    // SetUp has already loaded five rows, so this second Init must empty the old list as well as
    // read the new one. The draw then returns null before it asks for a random index in an empty
    // range.
    Box().Init();
    EXPECT_FALSE(Box().IsHaveRandomGiftBox());
    EXPECT_EQ(Box().GetRandomGiftBox(), nullptr);
}

}  // namespace
}  // namespace Orvane
