/*
 * Plays a level by whole taps, carrying each one on until nothing more moves. Tap checks the nail
 * with CanTap, routes it and its rope partners to a box or the spare row, then lets full boxes
 * leave and new ones draw in waiting nails through a queue before it judges the outcome. When
 * Route takes a nail off the model into a box or spare slot, LetGo updates its item, the locks and
 * the ice and rebuilds the covers, which both CanTap and the weighted box choice read. The level
 * is kept by pointer and must outlive the object; the deal is copied.
 */
#include "puzzle/model/settled.h"

#include <algorithm>
#include <climits>

namespace Orvane::model {

namespace {
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// Xor before multiply makes the key depend on the order of the values, not just on which ones
// occur.
void Mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v;
    h *= kFnvPrime;
}
}  // namespace

Settled::Settled(const Level& level, const Deal& deal) : level_(&level) {
    const std::size_t n = level.nails.size();
    where_.assign(n, 0);
    colors_ = deal.nailColors;
    colors_.resize(n, 1);
    ice_.resize(n);
    for (std::size_t i = 0; i < n; ++i) ice_[i] = static_cast<std::int8_t>(level.nails[i].ice);
    for (const auto& item : level.items) {
        left_.push_back(static_cast<std::int16_t>(item.nails.size()));
        unlocked_.push_back(item.previous.empty());
        for (const int nail : item.nails) {
            const int c = colors_[static_cast<std::size_t>(nail)];
            // The order of first appearance, item by item, later settles ties between equally
            // heavy colours.
            if (std::find(keyOrder_.begin(), keyOrder_.end(), c) == keyOrder_.end()) keyOrder_.push_back(c);
            if (static_cast<int>(slotShapes_.size()) <= c) slotShapes_.resize(static_cast<std::size_t>(c) + 1);
            slotShapes_[static_cast<std::size_t>(c)].push_back(level.nails[static_cast<std::size_t>(nail)].shape);
        }
    }
    itemState_.assign(level.items.size(), 0);
    pivot_.assign(level.items.size(), -1);
    ropeActive_.assign(level.ropes.size(), true);
    toCome_ = deal.boxColors;
    boxesLeft_ = static_cast<int>(toCome_.size());
    spare_.assign(static_cast<std::size_t>(level.spareSlots), -1);
    // Covers must be ready before the first boxes are chosen, because weighing tells free nails
    // from covered ones.
    UpdateCovers();
    FillPositions(true);
    queue_.clear();  // the set-up places its boxes at once, nothing is queued
    if (boxesLeft_ == 0) outcome_ = Outcome::Won;
}

int Settled::SpareCount() const {
    return static_cast<int>(std::count_if(spare_.begin(), spare_.end(), [](int v) { return v >= 0; }));
}

// Rebuilds the sets from scratch, since several plates can cover the same nail and one moving away
// does not prove it free. An item without a hanging pose, such as one with no hinge, goes on
// covering what it covered at rest.
void Settled::UpdateCovers() {
    covered_.reset();
    for (std::size_t j = 0; j < level_->items.size(); ++j) {
        if (itemState_[j] == 2) continue;
        if (itemState_[j] == 1 && pivot_[j] >= 0 && j < level_->coverHang.size() &&
            static_cast<std::size_t>(pivot_[j]) < level_->coverHang[j].size())
            covered_ |= level_->coverHang[j][static_cast<std::size_t>(pivot_[j])];
        else if (j < level_->coverRest.size())
            covered_ |= level_->coverRest[j];
    }
    poses_.reset();
    onModel_.reset();
    for (std::size_t n = 0; n < where_.size(); ++n)
        if (where_[n] == 0) onModel_.set(n);
    for (std::size_t j = 0; j < level_->items.size() && j < level_->poseBase.size(); ++j) {
        if (itemState_[j] == 2) continue;
        const bool hangs = itemState_[j] == 1 && pivot_[j] >= 0;
        // An item whose poses start at 4 sets pose 4 at rest and pose 7 when it hangs on its third
        // nail (4 + 1 + 2).
        poses_.set(static_cast<std::size_t>(level_->poseBase[j] + (hangs ? 1 + pivot_[j] : 0)));
    }
}

bool Settled::Seen(int nail) const {
    if (level_->views.empty()) return true;
    const auto& views = level_->views[static_cast<std::size_t>(nail)];
    // One clear view is enough. Once the level has views, a nail whose own list is empty counts as
    // never seen.
    return std::any_of(views.begin(), views.end(), [&](const Level::View& inTheWay) {
        return (inTheWay.plates & poses_).none() && (inTheWay.nails & onModel_).none();
    });
}

bool Settled::CanTap(int nail) const {
    const auto i = static_cast<std::size_t>(nail);
    if (outcome_ != Outcome::Playing || i >= where_.size() || where_[i] != 0) return false;
    const auto& def = level_->nails[i];
    if (!unlocked_[static_cast<std::size_t>(def.item)] || covered_.test(i) || ice_[i] > 0 || !Seen(nail)) return false;
    for (std::size_t r = 0; r < level_->ropes.size(); ++r) {
        const auto& rope = level_->ropes[r];
        if (!ropeActive_[r] || std::find(rope.begin(), rope.end(), nail) == rope.end()) continue;
        // A rope leaves as a whole, so a cover over any partner blocks the tapped nail too.
        for (const int other : rope)
            if (other != nail && covered_.test(static_cast<std::size_t>(other))) return false;
        break;
    }
    return true;
}

std::vector<int> Settled::Tappable() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(where_.size()); ++i)
        if (CanTap(i)) out.push_back(i);
    return out;
}

int Settled::BoxFor(int nail) const {
    const int colour = colors_[static_cast<std::size_t>(nail)];
    const int shape = level_->nails[static_cast<std::size_t>(nail)].shape;
    int best = -1, bestCount = -1;
    for (int p = 0; p < 4; ++p) {
        const auto& box = boxes_[static_cast<std::size_t>(p)];
        // Only a strictly fuller box replaces the best so far, so equal counts stay with the
        // leftmost, as in Route. With counts 1, 2, 2, 0 in one colour, position 1 wins if it has a
        // free slot of the nail's shape; otherwise position 2 does.
        if (box.color == 0 || box.color != colour || box.Count() <= bestCount) continue;
        for (int s = 0; s < 3; ++s) {
            if (box.nails[static_cast<std::size_t>(s)] < 0 && box.shapes[static_cast<std::size_t>(s)] == shape) {
                best = p;
                bestCount = box.Count();
                break;
            }
        }
    }
    return best;
}

// Expects where_ to show the nail as gone already: the search for the pivot takes the nail still
// marked as on the model, and UpdateCovers reads the same marks. An item with a single nail falls
// directly, without hanging first.
void Settled::LetGo(int nail) {
    const int item = level_->nails[static_cast<std::size_t>(nail)].item;
    const auto j = static_cast<std::size_t>(item);
    const auto& def = level_->items[j];
    left_[j] -= 1;
    if (left_[j] == 1 && itemState_[j] == 0) {
        itemState_[j] = 1;
        if (def.hinge) {
            for (std::size_t k = 0; k < def.nails.size(); ++k)
                if (where_[static_cast<std::size_t>(def.nails[k])] == 0) pivot_[j] = static_cast<std::int16_t>(k);
        }
    } else if (left_[j] == 0 && itemState_[j] != 2) {
        itemState_[j] = 2;
        for (std::size_t o = 0; o < level_->items.size(); ++o) {
            if (unlocked_[o]) continue;
            const auto& prev = level_->items[o].previous;
            // An item opens only when all the items it waits for have fallen; one left hanging
            // still holds it shut.
            unlocked_[o] = std::all_of(prev.begin(), prev.end(),
                                       [&](int p) { return itemState_[static_cast<std::size_t>(p)] == 2; });
        }
    }
    for (const int other : def.nails) {
        auto& ice = ice_[static_cast<std::size_t>(other)];
        // Each nail taken thaws the item's iced nails by one step, so a nail with ice 2 opens
        // after two others of its item are gone.
        if (level_->nails[static_cast<std::size_t>(other)].ice > 0 && ice > 0) ice -= 1;
    }
    UpdateCovers();
}

void Settled::Route(int nail, bool isPlace) {
    const auto i = static_cast<std::size_t>(nail);
    // Remembered before where_ changes: a nail coming from a waiting row has left its item
    // already, and a second LetGo would count it twice.
    const bool onModel = where_[i] == 0;
    std::array<int, 4> order{0, 1, 2, 3};
    // Fullest box first; the stable sort keeps equal counts in left-to-right order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return boxes_[static_cast<std::size_t>(a)].Count() > boxes_[static_cast<std::size_t>(b)].Count();
    });
    const int colour = colors_[i];
    const int shape = level_->nails[i].shape;
    for (const int p : order) {
        auto& box = boxes_[static_cast<std::size_t>(p)];
        if (box.color == 0 || box.color != colour) continue;
        for (std::size_t s = 0; s < 3; ++s) {
            if (box.nails[s] >= 0 || box.shapes[s] != shape) continue;
            box.nails[s] = static_cast<std::int16_t>(nail);
            where_[i] = static_cast<std::int8_t>(Where::Box);
            if (onModel) LetGo(nail);
            return;
        }
    }
    if (isPlace) {
        where_[i] = static_cast<std::int8_t>(Where::Hidden);
        hidden_.push_back(nail);
        return;
    }
    for (auto& slot : spare_) {
        if (slot >= 0) continue;
        slot = nail;
        where_[i] = static_cast<std::int8_t>(Where::Spare);
        if (onModel) LetGo(nail);
        return;
    }
}

// Nails under a still plate are taken out at the end, since they are covered wherever the swinging
// plates are. What remains may be free or covered at the moment a box is picked.
NailSet Settled::SwingingOver() const {
    NailSet still, swept;
    for (std::size_t j = 0; j < level_->items.size(); ++j) {
        if (itemState_[j] == 2) continue;
        const auto k = static_cast<std::size_t>(pivot_[j]);
        const bool swings = itemState_[j] == 1 && pivot_[j] >= 0 && level_->items[j].hinge && j < level_->coverSwing.size() &&
                            k < level_->coverSwing[j].size();
        if (swings) {
            swept |= level_->coverSwing[j][k];
        } else if (itemState_[j] == 1 && pivot_[j] >= 0 && j < level_->coverHang.size() && k < level_->coverHang[j].size()) {
            still |= level_->coverHang[j][k];
        } else if (j < level_->coverRest.size()) {
            still |= level_->coverRest[j];
        }
    }
    return swept & ~still;
}

// Adds up a base, a share for each free or waiting nail, a smaller or larger one for each covered
// nail, and a bonus once three are ready. With weights 10, 20, 5, 100, three free nails give 10 +
// 60 + 100 = 170, while two free and one covered give 10 + 40 + 5 = 55.
Settled::Weighing Settled::Weigh(int c, const NailSet& unsure) const {
    const auto& w = level_->weights;
    Weighing out;
    int onModel = 0, inRows = 0, ready = 0, open = 0, openFree = 0;
    int weight = w[0];
    for (std::size_t n = 0; n < where_.size(); ++n) {
        if (where_[n] != 0 || colors_[n] != c) continue;
        ++onModel;
        if (unsure.test(n)) {
            ++open;
            openFree += !covered_.test(n);
        } else if (covered_.test(n)) {
            weight += w[2];
        } else {
            weight += w[1];
            ++ready;
        }
    }
    for (const int h : hidden_)
        if (colors_[static_cast<std::size_t>(h)] == c) weight += w[1], ++ready, ++inRows;
    for (const int s : spare_)
        if (s >= 0 && colors_[static_cast<std::size_t>(s)] == c) weight += w[1], ++ready, ++inRows;
    out.weighed = onModel > 0 || inRows > 0;  // nothing of it is left to box: not weighed
    // A colour that already has a box in play returns with weight 0 but still counts as weighed,
    // so it can win only if nothing heavier is left.
    if (std::any_of(boxes_.begin(), boxes_.end(), [&](const BoxState& b) { return b.color == c; })) return out;
    // k of the nails a swinging plate may be over are free when the box is picked
    auto with = [&](int k) { return weight + k * w[1] + (open - k) * w[2] + (ready + k >= 3 ? w[3] : 0); };
    out.rest = with(openFree);
    out.low = out.high = out.rest;
    // The weights are free to choose, so the extremes need not lie at the ends, and every count is
    // tried. With weights 10, 6, 2, 0, two free nails and one unsure one range from 24 to 28.
    for (int k = 0; k <= open; ++k) out.low = std::min(out.low, with(k)), out.high = std::max(out.high, with(k));
    return out;
}

int Settled::WeightedColour() {
    const NailSet unsure = surePicksOnly_ ? SwingingOver() : NailSet{};
    int best = INT_MIN, result = 0;
    for (const int c : keyOrder_) {
        // The strict comparison in this loop leaves a tie with the colour seen first.
        const Weighing m = Weigh(c, unsure);
        if (m.weighed && m.rest > best) {
            best = m.rest;
            result = c;
        }
    }
    if (unsure.any()) {
        // the pick holds when it outweighs every other colour wherever the plates are; ties go
        // to the colour seen first
        const Weighing picked = Weigh(result, unsure);
        bool before = true;
        for (const int c : keyOrder_) {
            if (c == result) {
                before = false;
                continue;
            }
            const Weighing m = Weigh(c, unsure);
            // An earlier colour takes the pick by drawing level, a later one only by weighing
            // more. If the picked colour can drop to 24 and a later one can reach 28, the pick is
            // unsure; the mark stays set and Tap turns it into a loss.
            if (m.weighed && (before ? m.high >= picked.low : m.high > picked.low)) unsurePick_ = true;
        }
    }
    // The heaviest colour may have no box left to come; the next box in list order is used then.
    // The list must not be empty, which FillPositions checks before asking.
    if (std::find(toCome_.begin(), toCome_.end(), result) != toCome_.end()) return result;
    return toCome_.front();
}

void Settled::FillPositions(bool weighted) {
    for (std::size_t p = 0; p < 4; ++p) {
        if (!open_[p] || boxes_[p].color != 0 || toCome_.empty()) continue;
        const int colour = weighted && level_->useWeight ? WeightedColour() : toCome_.front();
        // Removes one entry only, as the same colour can come again in a later box.
        toCome_.erase(std::find(toCome_.begin(), toCome_.end(), colour));
        BoxState box;
        box.color = colour;
        for (auto& shape : box.shapes) {
            auto* shapes = static_cast<std::size_t>(colour) < slotShapes_.size() ? &slotShapes_[static_cast<std::size_t>(colour)] : nullptr;
            if (shapes && !shapes->empty()) {
                // Shapes are taken from the back: nails registered as 1, 1, 2 give a box with
                // slots 2, 1, 1. When a colour runs out of shapes, its slots become 1.
                shape = static_cast<std::int8_t>(shapes->back());
                shapes->pop_back();
            } else {
                shape = 1;
            }
        }
        // Stored before the next position is filled, so that its weighing sees this colour as
        // already in play.
        boxes_[p] = box;
        queue_.push_back(0);  // the slide-in ends: first the spare row, then the hidden row
        queue_.push_back(1);
    }
}

void Settled::CheckFullBoxes() {
    bool any = false;
    for (auto& box : boxes_) {
        if (box.color == 0 || !box.Full()) continue;
        box = BoxState{};
        box.color = 0;
        --boxesLeft_;
        any = true;
    }
    // Refilling waits until all full boxes are gone; otherwise a colour about to leave would still
    // weigh as being in play.
    if (any) FillPositions(true);
}

void Settled::ReplaceFrom(std::vector<int>& row, bool spare) {
    // Walking backwards lets an erase from the hidden row leave the places still to be visited
    // unchanged, and gives the nail furthest back the first choice.
    for (std::size_t k = row.size(); k-- > 0;) {
        const int nail = row[k];
        if (nail < 0) continue;
        const int colour = colors_[static_cast<std::size_t>(nail)];
        const int shape = level_->nails[static_cast<std::size_t>(nail)].shape;
        // Tested anew for each nail, because the one before may have taken the last fitting slot.
        // A match guarantees that Route finds a box, so the nail can leave its row first.
        const bool match = std::any_of(boxes_.begin(), boxes_.end(), [&](const BoxState& b) {
            if (b.color != colour || b.Full()) return false;
            for (std::size_t s = 0; s < 3; ++s)
                if (b.nails[s] < 0 && b.shapes[s] == shape) return true;
            return false;
        });
        if (!match) continue;
        if (spare)
            row[k] = -1;
        else
            row.erase(row.begin() + static_cast<long>(k));
        Route(nail, false);
    }
}

void Settled::RunQueue() {
    while (!queue_.empty()) {
        const int action = queue_.front();
        // Removed before it runs, since CheckFullBoxes may add actions for new boxes. The loop
        // ends because each new box uses up an entry of toCome_.
        queue_.erase(queue_.begin());
        if (action == 0)
            ReplaceFrom(spare_, true);
        else
            ReplaceFrom(hidden_, false);
        CheckFullBoxes();
    }
}

bool Settled::Tap(int nail) {
    if (!CanTap(nail)) return false;
    Route(nail, false);
    for (std::size_t r = 0; r < level_->ropes.size(); ++r) {
        const auto& rope = level_->ropes[r];
        if (!ropeActive_[r] || std::find(rope.begin(), rope.end(), nail) == rope.end()) continue;
        // Partners follow in rope order, and full boxes leave only after the whole rope is placed.
        // A box filled by the first nail therefore makes no room for its partners.
        ropeActive_[r] = false;
        for (const int other : rope)
            if (other != nail && where_[static_cast<std::size_t>(other)] == 0) Route(other, false);
        break;
    }
    CheckFullBoxes();
    RunQueue();
    // An unsure pick loses even if the same tap would have emptied the last box.
    if (unsurePick_) {
        outcome_ = Outcome::Lost;
        return true;
    }
    const bool noBox = std::all_of(boxes_.begin(), boxes_.end(), [](const BoxState& b) { return b.color == 0; });
    if (boxesLeft_ <= 0 && noBox && toCome_.empty())
        outcome_ = Outcome::Won;
    else if (SpareCount() == static_cast<int>(spare_.size()))
        outcome_ = Outcome::Lost;
    return true;
}

// Item states, ice and covers are left out, as they follow from which nails are off the model.
// Spare slots are mixed in by place because ReplaceFrom serves them in that order. Different
// positions can still share a key.
std::uint64_t Settled::Hash() const {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto w : where_) Mix(h, static_cast<std::uint64_t>(w));
    // Adding 1 turns the empty mark -1 into 0 and nail 0 into 1.
    for (const int s : spare_) Mix(h, static_cast<std::uint64_t>(s + 1));
    for (const auto& b : boxes_) {
        Mix(h, static_cast<std::uint64_t>(b.color));
        for (const auto n : b.nails) Mix(h, static_cast<std::uint64_t>(n + 1));
    }
    for (const int c : toCome_) Mix(h, static_cast<std::uint64_t>(c) + 100);
    for (const int n : hidden_) Mix(h, static_cast<std::uint64_t>(n) + 1000);
    return h;
}

}  // namespace Orvane::model
