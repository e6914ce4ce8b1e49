/*
 * Checks which sections the shop tab shows, what may be bought, and which ids are reported at a
 * showing, using the shipped template and tables. The records, rows and ports a test needs are put
 * in place before the tab opens, so the sections' first refresh sees them. Later changes come from
 * the clock, the festival or a purchase, followed by stepped frames or advanced time. Results are
 * read from the tab's frames, the sections inside them and the last recorded showing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/tesk_config.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/pages/shop_pages_test_world.h"
#include "shop/pages/shop_part_items.h"
#include "shop/pages/tab_page_shop.h"

namespace Orvane {
namespace {

using namespace shop_pages_testing;

// Must equal the value ShopPagesWorld::SetUp passes to At, since the subscription ends below are
// counted from it.
constexpr std::int64_t kNow = 1710054000;

// Lets a test end the festival between two showings by changing one flag.
struct ShownFestival : ShopFestivalQueries {
    bool shown = true;
    bool IsShow() override { return shown; }
};

class ShopSectionsTest : public ShopPagesWorld {
public:
    // the cases below set the records up from outside the fixture
    using ShopPagesWorld::Record;
    using ShopPagesWorld::Subscribe;

protected:
    // Makes the host's calls in order, InitEvent before OnTabPageShow, then steps two frames so
    // that delayed work can run before a test looks. Gives null when the template or its
    // TabPageShop is missing, which callers assert on.
    TabPageShop* OpenTab() {
        eng::GameObject* go = Place("Assets/Adr/Template/UI/Home/TabPage/TabPageShop.template");
        auto* tab = go != nullptr ? go->GetComponent<TabPageShop>() : nullptr;
        if (tab != nullptr) {
            tab->InitEvent();
            tab->OnTabPageShow();
        }
        StepFrames(2);
        return tab;
    }
    static void Show(TabPageShop* tab) {
        tab->OnTabPageShow();
    }
    // Goes through both halves of a hide, the start and the finish, and then lets one frame pass.
    void Hide(TabPageShop* tab) {
        tab->OnTabPageHide();
        tab->OnTabPageHideFinish();
        StepFrames(1);
    }
    // Which of the six frames show, top to bottom.
    static std::vector<bool> Frames(TabPageShop* tab) {
        std::vector<bool> out;
        // A frame that no longer exists counts as hidden, so positions stay lined up with the
        // section table.
        for (const auto& f : tab->Frames()) out.push_back(f && f->GetGameObject()->ActiveSelf());
        return out;
    }
    template <typename T>
    static T* Section(TabPageShop* tab, int index) {
        // The cast gives null when the frame holds another class of section, so a wrong template
        // order fails the caller's assertion.
        return dynamic_cast<T*>(tab->Frames()[static_cast<std::size_t>(index)]->Section());
    }
    std::string LastShown() const { return shown->empty() ? "" : shown->back().ids; }
    // Rebuilds the tracker's JSON text down to its line breaks and four-space indent, because the
    // tests compare plain strings. For 1 and 2 it gives an opening bracket, the two numbers on
    // indented lines with a comma after the first, and a closing bracket on its own line.
    static std::string Ids(std::vector<int> ids) {
        std::string out = "[";
        for (std::size_t i = 0; i < ids.size(); ++i) out += (i ? ",\n    " : "\n    ") + std::to_string(ids[i]);
        return out + "\n]";
    }
};

// Follows the section table, with 4003 ahead of 4001. The order matters, as ids are joined frame
// by frame and compared as text.
const std::vector<int> kAllIds = {0,    2001, 13001, 13002, 13003, 3002, 3003, 3004, 3005,
                                  4003, 4002, 4001,  5001,  5002,  5003, 5004, 5005, 5006};

TEST_F(ShopSectionsTest, ANewPlayerSeesEverySectionAndTheTabReportsThemAll) {
    Start();
    auto* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Frames(tab), std::vector<bool>(6, true));
    ASSERT_FALSE(shown->empty());
    EXPECT_EQ(shown->back().scene, "Shop");
    EXPECT_EQ(LastShown(), Ids(kAllIds));
}

struct HideCase {
    const char* name;
    // A plain function pointer, so the lambdas can capture nothing and reach the records through
    // static members.
    void (*prepare)();
    std::vector<bool> frames;
};

class SectionsHideTest : public ShopSectionsTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(SectionsHideTest, SectionsHideByTheirOwnRules) {
    // Runs after SetUp has loaded the tables, so a case may edit rows, and before the tab opens,
    // so the sections are built from the result.
    GetParam().prepare();
    Start();
    auto* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Frames(tab), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SectionsHideTest,
    ::testing::Values(
        HideCase{"NoAdsHeld", [] { ShopSectionsTest::Subscribe(4001, kNow + 86400); },
                 {true, true, true, true, false, true}},
        HideCase{"AnotherNoAdsHeld", [] { ShopSectionsTest::Subscribe(4003, kNow + 86400); },
                 {true, true, true, true, false, true}},
        // one of them a once-only pack on its own
        HideCase{"AHorizontalPackBought",
                 [] {
                     // Changes the loaded row in place. SetUp reads the table afresh for the next
                     // test, so the edit does not carry over.
                     GameConfig::ConfigData::game_shop->GetById(3003)->ShopType = {1};
                     ShopSectionsTest::Record().orderList["3003"] = 1;
                 },
                 {true, true, true, false, true, true}},
        // as shipped: one of the four bought, the four are no longer offered together
        HideCase{"AShippedHorizontalPackBought", [] { ShopSectionsTest::Record().orderList["3004"] = 1; },
                 {true, true, true, false, true, true}},
        HideCase{"StarterAndEveryUpgradeBought",
                 [] {
                     // The range takes in upgrade packs that the section table does not list,
                     // since it names 2001 alone for this section. With one order on each row the
                     // carousel has nothing to offer and its frame goes.
                     for (const auto* row : GameConfig::ConfigData::game_shop->GetAllNoSort())
                         if (row->id >= 2001 && row->id <= 2999)
                             ShopSectionsTest::Record().orderList[std::to_string(row->id)] = 1;
                 },
                 {true, false, true, true, true, true}}),
    [](const ::testing::TestParamInfo<HideCase>& info) { return std::string(info.param.name); });

// The shipped rows carry their limits: a horizontal pack bought ends the group's sale, and a
// no-ads subscription held keeps the other from being sold beside it until it ends.
TEST_F(ShopSectionsTest, TheShippedPacksSellWithinTheirLimits) {
    Start();
    auto buyable = [](int id) { return Shop().CheckCanBuy(Row(id)); };
    for (int id : {3002, 3003, 3004, 3005}) EXPECT_TRUE(buyable(id)) << id;
    Record().orderList["3003"] = 1;
    for (int id : {3002, 3003, 3004, 3005}) EXPECT_FALSE(buyable(id)) << id;

    EXPECT_TRUE(buyable(4002));
    EXPECT_TRUE(buyable(4003));
    Subscribe(4002, kNow + 86400);
    EXPECT_FALSE(buyable(4002));
    EXPECT_FALSE(buyable(4003));
    Record().subscribeList.clear();  // as its end leaves it
    EXPECT_TRUE(buyable(4003));
}

TEST_F(ShopSectionsTest, TheNoAdsEntriesComeBackWhenTheSubscriptionLapsesEvenWhileTheTabIsAway) {
    Subscribe(4001, kNow + 100);
    Start();
    auto* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(Frames(tab)[4]);
    EXPECT_EQ(LastShown(), Ids({0, 2001, 13001, 13002, 13003, 3002, 3003, 3004, 3005, 5001, 5002, 5003, 5004, 5005,
                                5006}));
    Hide(tab);
    ASSERT_FALSE(tab->GetGameObject()->ActiveSelf());
    // The subscription ended at kNow + 100, so the clock now stands 100 past its end.
    At(kNow + 200);
    // Called by hand while the tab is inactive, so frame 4 has to return through the store's own
    // news and not through a new showing.
    Shop().TimerCallback();
    StepFrames(2);
    EXPECT_TRUE(Frames(tab)[4]);
    // The report is made when the tab is shown, so the returned ids need another showing to appear
    // in it.
    Show(tab);
    EXPECT_EQ(LastShown(), Ids(kAllIds));
}

TEST_F(ShopSectionsTest, TheFestivalEntryShowsWithTheFestivalAndItsFrameIsTrackedEither) {
    auto festival = std::make_shared<ShownFestival>();
    // Installed before the tab opens, so the entry's first refresh already finds the festival on.
    ShopPorts::Install<ShopFestivalQueries>(festival);
    int hides = 0;
    PubSubManager::instance().Register(GameGlobalEventConfig::Festival_Hide, 515151,
                                       PlainHandler([&] { ++hides; }, this, 1));
    Start();
    auto* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    auto* entry = Section<ShopPartItem_FestivalPack>(tab, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->GetGameObject()->ActiveSelf());
    // Opening the tab with the festival on must not send the hide event; the count goes to 1 after
    // the festival has ended and the tab is shown again.
    EXPECT_EQ(hides, 0);
    festival->shown = false;
    Show(tab);
    StepFrames(2);
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
    EXPECT_EQ(hides, 1);
    // the frame stays, so its id is still reported
    EXPECT_TRUE(Frames(tab)[0]);
    EXPECT_EQ(LastShown(), Ids(kAllIds));
}

TEST_F(ShopSectionsTest, TheDailyCardNeverShowsAndASoldOutWeeklyCardIgnoresTaps) {
    Start();
    // Two orders use up the weekly limit of 2, leaving 2 - 2 = 0, so the card reads 0/2 with the
    // zero coloured. The monthly card has no orders and reads 3/3.
    Record().orderList["13002"] = 2;
    auto* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    auto* limited = Section<ShopPartItem_LimitedPack>(tab, 2);
    ASSERT_NE(limited, nullptr);
    ASSERT_EQ(limited->cards.size(), 3u);
    EXPECT_FALSE(limited->cards[0]->GetGameObject()->ActiveSelf());
    auto* weekly = limited->cards[1].Get();
    EXPECT_FALSE(weekly->CanBuy());
    EXPECT_EQ(weekly->numText->GetText(), "<color=#F32854>0</color>/2");
    EXPECT_FALSE(weekly->purchaseProp->canBuy);
    // Calls the button's handler directly, then lets time pass so that a purchase could get under
    // way. An empty purchaseTokens afterwards shows that none did.
    weekly->purchaseProp->btnBuy->TouchCallback();
    AdvanceTime(1.0f);
    EXPECT_TRUE(Record().purchaseTokens.empty());
    auto* monthly = limited->cards[2].Get();
    EXPECT_TRUE(monthly->CanBuy());
    EXPECT_EQ(monthly->numText->GetText(), "3/3");
}

TEST_F(ShopSectionsTest, ALockedLevelPackIsGreyAndSaysWhenItUnlocks) {
    Player().level = 1;
    // With the starter pack bought, the carousel begins at upgrade pack 2002, which a level 1
    // player can't buy yet.
    Record().orderList["2001"] = 1;
    Start();
    auto* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    auto* top = Section<ShopPartItem_TopPack>(tab, 1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->carousel.Get(), nullptr);
    ASSERT_GE(top->carousel->Count(), 1);
    EXPECT_EQ(top->carousel->Items()[0].gameShopCfg->id, 2002);
    // Gives the carousel time to create and fill its cells before they are searched.
    StepFrames(2);
    auto cells = top->carousel->GetGameObject()->GetComponentsInChildren<TopPackCarouselCell>();
    ASSERT_FALSE(cells.empty());
    TopPackCarouselCell* cell = nullptr;
    // Searched by shop id, because the order of cells in the hierarchy need not follow the order
    // of the items.
    for (auto* c : cells)
        if (c->packBuy && c->packBuy->ShopId() == 2002) cell = c;
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->canBuy);
    EXPECT_TRUE(cell->btnGreyEffect->IsGrey());
    EXPECT_EQ(cell->tipsText->GetText(), "Unlocks at level 10");
}

TEST_F(ShopSectionsTest, TheOtherPacksShowTheFirstPurchaseBubbleUntilBought) {
    TeskConfig::data().PURCHASE_FIRST_REWARD = 1;
    auto& row = *GameConfig::ConfigData::game_shop->GetById(5001);
    // Gives row 5001 a first reward of 100 of type 1, which the bubble must show as "+100". Set
    // before the tab opens, so the card is filled from the edited row.
    row.FirstRewardType = {1};
    row.FirstRewardAmount = {100};
    Start();
    auto* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    auto* other = Section<ShopPartItem_OtherPack>(tab, 5);
    ASSERT_NE(other, nullptr);
    eng::GameObject* card = other->GetGameObject()->FindChild("Content/Card1");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->FindChild("Bubble")->ActiveSelf());
    EXPECT_EQ(card->FindChild("Bubble/Text")->GetComponent<eng::ui::Text>()->GetText(), "+100");
    card->FindChild("Purchase_Btn")->GetComponent<AButton>()->TouchCallback();
    // Lets the purchase run to its end before the balance and the bubble are read.
    AdvanceTime(3.0f);
    EXPECT_EQ(Held(1), 200);
    // The tab is not shown again after the purchase, so the card has to react to the purchase
    // itself.
    EXPECT_FALSE(card->FindChild("Bubble")->ActiveSelf());
}

}  // namespace
}  // namespace Orvane
