#pragma once

// A level as the rules see it: items, nails, chains, the box colours and who covers whom.
// Built by the level tools from a level source (or by tests by hand).

#include <array>
#include <bitset>
#include <string>
#include <vector>

namespace Orvane::model {

inline constexpr int kMaxNails = 256;
using NailSet = std::bitset<kMaxNails>;
// Every pose a level's plates can be in: each item resting, and hanging on each of its nails.
inline constexpr int kMaxPoses = 2 * kMaxNails;
using PoseSet = std::bitset<kMaxPoses>;

struct NailDef {
    int item = 0;        // index into Level::items
    int shape = 1;       // MatchShapeType: 1 common, 2 star
    int ice = 0;         // IceNeedTime; 0 for a normal nail
    int colorIndex = 1;  // 1-based palette position (regular colour mode)
};

struct ItemDef {
    int id = 0;
    std::string name;
    std::vector<int> nails;     // indices into Level::nails, in the item's order
    std::vector<int> previous;  // indices of the items that must fall first; empty: unlocked
    bool hinge = true;
};

struct Level {
    int id = 0;
    std::vector<ItemDef> items;
    std::vector<NailDef> nails;
    std::vector<std::vector<int>> ropes;  // nail indices in attachment order
    std::vector<int> matchIndexs;         // regular mode
    std::vector<int> matchColors;
    std::vector<int> matchColorsRd;       // all-random mode with two or more entries
    bool useWeight = false;
    std::array<int, 4> weights{10, 6, 2, 4};
    int spareSlots = 4;
    // coverRest[j]: nails item j covers while it rests; coverHang[j][k]: while it hangs on its
    // k-th nail. Nails of item j itself are never in its sets.
    std::vector<NailSet> coverRest;
    std::vector<std::vector<NailSet>> coverHang;
    // coverSwing[j][k]: nails item j may cover anywhere it swings through on its k-th nail, from
    // where it rested past its hanging pose and back (holds coverHang[j][k] and coverRest[j]);
    // levels without weighted boxes, which never ask, hold the hanging pose's. Empty: hangs still.
    std::vector<std::vector<NailSet>> coverSwing;
    // What a player sees of a nail, beyond its head's cover: poseBase[j] numbers item j's poses
    // (resting, then hanging on its k-th nail at poseBase[j] + 1 + k); views[n] holds, for every
    // turn of the model from which nail n could be tapped, the poses of the plates and the other
    // nails in the way. A nail can be tapped only while one of its views is clear of the poses
    // the plates are in and of the nails still on the model. Empty: a nail whose head is free
    // can always be tapped.
    struct View {
        PoseSet plates;
        NailSet nails;
    };
    std::vector<int> poseBase;
    std::vector<std::vector<View>> views;

    bool AllRandom() const { return matchColorsRd.size() >= 2; }
    int BoxCount() const {
        return static_cast<int>(AllRandom() ? matchColorsRd.size() : matchIndexs.size());
    }
};

// Colours of one play: the box order and each nail's colour, dealt as the level driver deals
// them from the shared generator seeded with `seed`.
struct Deal {
    std::vector<int> boxColors;
    std::vector<int> nailColors;
};
Deal DealColours(const Level& level, unsigned long long seed);

}  // namespace Orvane::model
