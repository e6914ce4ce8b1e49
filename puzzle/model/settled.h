#pragma once

// The settled model of play: each tap is carried on until nothing moves. Solver, generator
// and tests play levels through it; the level driver plays the same rules with time in them.

#include <array>
#include <cstdint>
#include <vector>

#include "puzzle/model/level.h"

namespace Orvane::model {

enum class Where : std::int8_t { Model = 0, Box = 1, Spare = 2, Hidden = 3 };
enum class Outcome : std::int8_t { Playing = 0, Won = 1, Lost = 2 };

struct BoxState {
    int color = 0;  // 0: no box at the position
    std::array<std::int8_t, 3> shapes{1, 1, 1};
    std::array<std::int16_t, 3> nails{-1, -1, -1};
    int Count() const { return (nails[0] >= 0) + (nails[1] >= 0) + (nails[2] >= 0); }
    bool Full() const { return Count() == 3; }
};

class Settled {
public:
    Settled(const Level& level, const Deal& deal);

    // Nails the player may take now.
    std::vector<int> Tappable() const;
    bool CanTap(int nail) const;
    // Plays a tap to its end; false (and nothing changes) when the nail may not be taken.
    bool Tap(int nail);

    Outcome State() const { return outcome_; }
    Where At(int nail) const { return static_cast<Where>(where_[static_cast<std::size_t>(nail)]); }
    int ColorOf(int nail) const { return colors_[static_cast<std::size_t>(nail)]; }
    bool Covered(int nail) const { return covered_.test(static_cast<std::size_t>(nail)); }
    // Whether a player can see the nail and reach it with a tap from some turn of the model.
    bool Seen(int nail) const;
    const std::array<BoxState, 4>& Boxes() const { return boxes_; }
    const std::vector<int>& SpareRow() const { return spare_; }  // -1: empty slot
    int SpareCount() const;
    int BoxesLeft() const { return boxesLeft_; }
    // The position in the item's nail list of the nail it hangs on; -1 while it rests or is gone.
    int HangsOn(int item) const {
        const auto j = static_cast<std::size_t>(item);
        return itemState_[j] == 1 ? pivot_[j] : -1;
    }
    // A weighted box is picked in the game when the full one has left, while the plates the last
    // taps set hanging may still swing: with this on, a pick some place of a swinging plate could
    // change loses the game, so that a winning line holds wherever the plates are then.
    void SetSurePicksOnly(bool on) { surePicksOnly_ = on; }
    // Where the box for `nail` would be found, or -1 when it would go to the spare row.
    int BoxFor(int nail) const;
    // A compact key of everything that decides the rest of the game.
    std::uint64_t Hash() const;

private:
    void Route(int nail, bool isPlace);
    void LetGo(int nail);
    void FillPositions(bool weighted);
    struct Weighing {
        bool weighed = false;      // some nail of the colour is left to box
        int rest = 0;              // with every plate at rest
        int low = 0, high = 0;     // wherever the swinging plates are
    };
    // The nails a swinging plate may be over and no still one covers.
    NailSet SwingingOver() const;
    Weighing Weigh(int colour, const NailSet& unsure) const;
    int WeightedColour();
    void RunQueue();
    void CheckFullBoxes();
    void UpdateCovers();
    void ReplaceFrom(std::vector<int>& row, bool spare);

    const Level* level_;
    std::vector<std::int8_t> where_;
    std::vector<int> colors_;
    std::vector<std::int8_t> ice_;
    std::vector<std::int16_t> left_;     // nails left per item
    std::vector<std::int8_t> itemState_; // 0 resting, 1 hanging, 2 fallen
    std::vector<std::int16_t> pivot_;    // position in the item's list of the nail it hangs on
    std::vector<bool> unlocked_;
    std::vector<bool> ropeActive_;
    std::array<BoxState, 4> boxes_{};
    std::array<bool, 4> open_{true, true, false, false};
    std::vector<int> toCome_;
    std::vector<std::vector<int>> slotShapes_;  // per colour, shapes handed out last first
    std::vector<int> spare_;
    std::vector<int> hidden_;
    std::vector<int> keyOrder_;  // colours in the order they first appeared
    std::vector<int> queue_;     // deferred re-placements: 0 spare row, 1 hidden row
    NailSet covered_;
    PoseSet poses_;    // the poses the plates are in now
    NailSet onModel_;  // the nails still on the model
    int boxesLeft_ = 0;
    Outcome outcome_ = Outcome::Playing;
    bool surePicksOnly_ = false;
    bool unsurePick_ = false;
};

}  // namespace Orvane::model
