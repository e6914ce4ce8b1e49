/*
 * Checks the festival's offer rules on hand-made rows, with no config table, save data or clock
 * involved. Grouping, the choice by ownership and the cell order are each called directly, and
 * results are compared as lists of ids, so a failure prints which rows came out and in what order.
 * The two table-driven tests name each case through SCOPED_TRACE.
 */
#include "events/seasonal/festival/festival_offers.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Orvane {
namespace {

// The defaults leave shop id, sort id and reward count equal between rows, so a test sets just the
// field whose effect on the order it wants to see.
FestivalRow Row(int id, int kind, int round, int shopId = 0, int sortId = 0, int rewards = 1) {
    FestivalRow row;
    row.id = id;
    row.FestivalType = kind;
    row.Round = round;
    row.ShopId = shopId;
    row.SortId = sortId;
    row.RewardAmount.assign(static_cast<std::size_t>(rewards), 1);
    return row;
}

std::vector<int> IdsOf(const std::vector<const FestivalRow*>& rows) {
    std::vector<int> ids;
    for (const auto* r : rows) ids.push_back(r->id);
    return ids;
}

// Sorted by id the rows run 1, 2, 3, 5. Round 7 holds id 1 and so leads round 2, although round 2
// came first in the input.
TEST(FestivalOffersTest, GroupsKeepIdOrderAndTheOrderOfTheirFirstRow) {
    const std::vector<FestivalRow> rows = {Row(5, 1, 2), Row(1, 1, 7), Row(3, 1, 2), Row(2, 1, 7)};
    std::vector<const FestivalRow*> all;
    for (const auto& r : rows) all.push_back(&r);
    const FestivalGroups groups = GroupByRound(all);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(IdsOf(groups[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(IdsOf(groups[1]), (std::vector<int>{3, 5}));
}

TEST(FestivalOffersTest, SmallGroupsShowAllAndLargeOnesFollowWhatIsOwned) {
    struct Case {
        const char* name;
        int rows;
        bool skin;
        bool home;
        std::vector<int> shown;
        std::vector<int> soldOut;
    };
    // The expected numbers are positions in the group. Four and five rows stand on either side of
    // the limit at which ownership begins to pick single rows.
    const Case cases[] = {
        {"four rows, nothing owned", 4, false, false, {0, 1, 2, 3}, {}},
        {"four rows, skin owned", 4, true, false, {0, 1, 2, 3}, {}},
        {"four rows, both owned", 4, true, true, {}, {}},
        {"five rows, nothing owned", 5, false, false, {2, 1, 0}, {}},
        {"five rows, skin owned", 5, true, false, {1, 3}, {0}},
        {"five rows, home owned", 5, false, true, {0, 4}, {1}},
        {"six rows, both owned", 6, true, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FestivalRow> rows;
        // The id equals the row's index, which lets `shown` and `soldOut` be compared with ids
        // directly.
        for (int i = 0; i < c.rows; ++i) rows.push_back(Row(i, 1, 1));
        FestivalGroups groups(1);
        // Pointers are taken in a second loop, once `rows` has stopped growing; a push_back that
        // reallocates would leave earlier ones dangling.
        for (const auto& r : rows) groups[0].push_back(&r);
        FestivalOwnership owned{[&c](const FestivalRow&) { return c.skin; }, [&c](const FestivalRow&) { return c.home; }};
        const FestivalOfferLists lists = BuildOfferLists({&groups}, owned);
        EXPECT_EQ(IdsOf(lists.showList), c.shown);
        EXPECT_EQ(IdsOf(lists.soldOutList), c.soldOut);
    }
}

TEST(FestivalOffersTest, FestivalGroupsAreWalkedBeforeTheAlwaysOnOnes) {
    const FestivalRow festival = Row(10, 1, 1);
    const FestivalRow always = Row(20, 0, 1);
    FestivalGroups first{{&festival}};
    FestivalGroups second{{&always}, {}};
    // The null map and the empty group in `second` must both be skipped without a trace, and the
    // empty ownership must read as nothing owned.
    const FestivalOfferLists lists = BuildOfferLists({&first, nullptr, &second}, {});
    EXPECT_EQ(IdsOf(lists.showList), (std::vector<int>{10, 20}));
}

TEST(FestivalOffersTest, CellsSortByKindPriceSortIdAndRewardsAndPadOnlyWhenAsked) {
    const std::map<int, float> prices = {{1, 1.0f}, {2, 5.0f}};
    const auto price = [&prices](int shopId) {
        // A shop id missing from the map costs 0, so the lookup gives a stable answer for any id.
        auto it = prices.find(shopId);
        return it == prices.end() ? 0.0f : it->second;
    };
    const FestivalRow cheap = Row(1, 1, 1, 1);
    const FestivalRow dear = Row(2, 1, 1, 2);
    const FestivalRow valentine = Row(3, 2, 1, 2);
    const FestivalRow always = Row(4, 0, 1, 2);
    const FestivalRow highSort = Row(5, 1, 1, 1, 9);
    const FestivalRow moreRewards = Row(6, 1, 1, 1, 9, 3);
    const FestivalRow gone = Row(7, 1, 1, 1);
    struct Case {
        const char* name;
        std::vector<const FestivalRow*> shown;
        bool pad;
        std::vector<int> cells;  // 0 a placeholder, negative sold out
    };
    // In the first case 2 costs 5 and leads 1, which costs 1; 3 follows as a higher kind, and 4
    // comes last despite its price of 5. In the second, all cost 1: 6 and 5 share sort id 9, and 6
    // wins with three rewards against one.
    const Case cases[] = {
        {"always-on last, then kind, then price", {&always, &valentine, &cheap, &dear}, false, {2, 1, 3, 4, -7}},
        {"then sort id, then number of rewards", {&cheap, &highSort, &moreRewards}, false, {6, 5, 1, -7}},
        {"one offer padded to three", {&cheap}, true, {1, 0, 0, -7}},
        {"two offers padded to three", {&cheap, &dear}, true, {2, 1, 0, -7}},
        {"one offer not padded", {&cheap}, false, {1, -7}},
        {"three offers never padded", {&cheap, &dear, &always}, true, {2, 1, 4, -7}},
        {"nothing shown, nothing padded", {}, true, {-7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DisplayCells sorts the shown list in place, so each case hands over lists of its own.
        // Row 7 is sold out in all of them and must stay behind the placeholders.
        FestivalOfferLists lists{c.shown, {&gone}};
        std::vector<int> ids;
        for (const auto& cell : DisplayCells(lists, c.pad, price))
            ids.push_back(cell.isEmptyData ? 0 : cell.festivalShopCfg->id * (cell.isSoldOut ? -1 : 1));
        EXPECT_EQ(ids, c.cells);
    }
}

}  // namespace
}  // namespace Orvane
