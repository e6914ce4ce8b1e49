/*
 * Deals the box order and nail colours of one play from a seed. In all-random mode the nails are
 * dealt from a pool built out of the shuffled box list; otherwise a shuffled palette turns the
 * level's colour indexes into colours. All shuffles share the one seeded generator, so adding or
 * reordering one changes what a seed gives.
 */
#include "engine/system/random.h"
#include "framework/core/utils.h"
#include "puzzle/model/level.h"

namespace Orvane::model {

Deal DealColours(const Level& level, unsigned long long seed) {
    // the same shuffles, in the same order, from the same shared generator as the level load
    eng::random::Seed(seed);
    Deal deal;
    deal.nailColors.assign(level.nails.size(), 1);
    if (level.AllRandom()) {
        auto list = Utils::RandomSortList(level.matchColorsRd);
        int previous = 0, run = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] != previous) {
                previous = list[i];
                run = 0;
                continue;
            }
            // A third equal colour in a row brings run to 2 and is swapped with the next different
            // one: 3, 3, 3, 5 becomes 3, 3, 5, 3. With no other colour further on, the run stays.
            if (++run != 2 || i + 1 == list.size()) continue;
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if (list[j] == list[i]) continue;
                std::swap(list[i], list[j]);
                previous = list[i];
                run = 0;
                break;
            }
        }
        deal.boxColors = list;
        std::vector<int> pool;
        for (const int c : list) pool.insert(pool.end(), 3, c);
        pool = Utils::RandomSortList(pool);
        std::size_t next = 0;
        for (const auto& item : level.items) {
            for (const int n : item.nails) {
                if (next >= pool.size()) return deal;  // fewer colours than nails: the rest keep 1
                deal.nailColors[static_cast<std::size_t>(n)] = pool[next++];
            }
        }
        return deal;
    }
    const auto palette = Utils::RandomSortList(level.matchColors);
    auto colour = [&](int index) { return index >= 0 && index < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(index)] : 1; };
    for (const int index : level.matchIndexs) {
        // Indexes count from 1; the first one past the palette ends the box list.
        if (index - 1 >= static_cast<int>(palette.size())) break;
        deal.boxColors.push_back(colour(index - 1));
    }
    for (const auto& item : level.items) {
        std::vector<int> indexes;
        for (const int n : item.nails) indexes.push_back(level.nails[static_cast<std::size_t>(n)].colorIndex);
        // Shuffling within the item keeps its mix of colours and changes only their places.
        const auto shuffled = Utils::RandomSortList(indexes);
        for (std::size_t i = 0; i < item.nails.size() && !shuffled.empty(); ++i)
            deal.nailColors[static_cast<std::size_t>(item.nails[i])] = colour(shuffled[i] - 1);
    }
    return deal;
}

}  // namespace Orvane::model
