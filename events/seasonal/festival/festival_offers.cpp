/*
 * Decides what the festival shop offers and in which order. Rows are grouped by `Round`, each
 * group is cut down by what the player owns into a shown list and a sold-out list, and those two
 * lists then become one run of cells. Rows travel as plain pointers throughout, so the config
 * table behind them has to outlive the groups, lists and cells.
 */
#include "events/seasonal/festival/festival_offers.h"

#include <algorithm>

namespace Orvane {

FestivalGroups GroupByRound(std::vector<const FestivalRow*> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const FestivalRow* a, const FestivalRow* b) { return a->id < b->id; });
    FestivalGroups groups;
    // Maps a `Round` to its place in `groups`: with ids 1 and 2 in round 7 and id 3 in round 2,
    // round 7 takes place 0 although its number is larger.
    std::map<int, std::size_t> slot;
    for (const FestivalRow* row : rows) {
        auto [it, added] = slot.emplace(row->Round, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(row);
    }
    return groups;
}

FestivalOfferLists BuildOfferLists(const std::vector<const FestivalGroups*>& maps, const FestivalOwnership& owned) {
    FestivalOfferLists lists;
    for (const FestivalGroups* map : maps) {
        if (map == nullptr) continue;
        for (const auto& group : *map) {
            if (group.empty()) continue;
            const FestivalRow& first = *group.front();
            // An empty function counts as not owned, so a caller may leave either one out.
            const bool skin = owned.skinOwned && owned.skinOwned(first);
            const bool home = owned.homeOwned && owned.homeOwned(first);
            // Tested ahead of the group's size, so a small group disappears too once both are
            // owned.
            if (skin && home) continue;
            const auto show = [&](std::initializer_list<std::size_t> at) {
                for (std::size_t i : at) lists.showList.push_back(group[i]);
            };
            if (group.size() <= 4) {
                lists.showList.insert(lists.showList.end(), group.begin(), group.end());
            } else if (skin) {
                show({1, 3});
                lists.soldOutList.push_back(group[0]);
            } else if (home) {
                show({0, 4});
                lists.soldOutList.push_back(group[1]);
            } else {
                show({2, 1, 0});
            }
        }
    }
    return lists;
}

std::vector<FestivalItemData> DisplayCells(FestivalOfferLists& lists, bool padWithPlaceholders,
                                           const std::function<float(int shopId)>& price) {
    auto& shown = lists.showList;
    std::stable_sort(shown.begin(), shown.end(), [&price](const FestivalRow* a, const FestivalRow* b) {
        const bool aAlways = a->FestivalType <= 0;
        const bool bAlways = b->FestivalType <= 0;
        // True when `b` is the always-on one, which puts `a` ahead of it.
        if (aAlways != bAlways) return bAlways;
        if (a->FestivalType != b->FestivalType) return a->FestivalType < b->FestivalType;
        // Asked anew at each comparison, so `price` must keep to one answer per shop id while the
        // sort runs, or the ordering breaks.
        const float pa = price(a->ShopId);
        const float pb = price(b->ShopId);
        if (pa != pb) return pa > pb;
        if (a->SortId != b->SortId) return a->SortId > b->SortId;
        return a->RewardAmount.size() > b->RewardAmount.size();
    });
    std::vector<FestivalItemData> cells;
    for (const FestivalRow* row : shown) cells.push_back({row, false, false});
    // Counts the offers on sale, not the sold-out rows; with nothing on sale no placeholder is
    // added.
    if (padWithPlaceholders && (shown.size() == 1 || shown.size() == 2))
        while (cells.size() < 3) cells.push_back({nullptr, false, true});
    for (const FestivalRow* row : lists.soldOutList) cells.push_back({row, true, false});
    return cells;
}

}  // namespace Orvane
