#pragma once

#include <functional>
#include <map>
#include <vector>

#include "data/config/seasonal_event_rows.h"

namespace Orvane {

using FestivalRow = GameConfig::Game_FestivalShopCfg;

// Rows grouped by `Round`, each group in id order, the groups in the order of their first row.
using FestivalGroups = std::vector<std::vector<const FestivalRow*>>;
FestivalGroups GroupByRound(std::vector<const FestivalRow*> rows);

// One cell of the festival list: a row on sale, a sold-out row, or a placeholder.
struct FestivalItemData {
    const FestivalRow* festivalShopCfg = nullptr;
    bool isSoldOut = false;
    bool isEmptyData = false;
};

// What the player owns of a group, asked of its first row.
struct FestivalOwnership {
    std::function<bool(const FestivalRow&)> skinOwned;
    std::function<bool(const FestivalRow&)> homeOwned;
};

struct FestivalOfferLists {
    std::vector<const FestivalRow*> showList;
    std::vector<const FestivalRow*> soldOutList;
};

// Walks the maps in order. A group of four rows or fewer shows them all; from five rows on,
// an owned skin shows rows 1 and 3 (row 0 sold out), an owned home rows 0 and 4 (row 1 sold
// out), neither rows 2, 1 and 0; both owned leaves the group out.
FestivalOfferLists BuildOfferLists(const std::vector<const FestivalGroups*>& maps, const FestivalOwnership& owned);

// The cells in display order: festival rows before the always-on ones, then by kind, price
// and `SortId` (higher first) and the number of rewards; one or two offers get placeholder
// cells up to three unless Christmas (or another kind but Valentine) is open; sold-out cells last.
std::vector<FestivalItemData> DisplayCells(FestivalOfferLists& lists, bool padWithPlaceholders,
                                           const std::function<float(int shopId)>& price);

}  // namespace Orvane
