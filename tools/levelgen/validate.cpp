/*
 * Checks level sources against the rules and returns one line of text per problem, with an empty
 * list when none is found. ValidateLevel puts the level through Build and then tests the source
 * together with the built model, whose plates follow the order of the source items. Problems are
 * gathered rather than ending the check, except that a failed build returns at once, because the
 * later steps read what it fills. ValidateSet runs this for each level and adds the rules that
 * span levels.
 */
#include "tools/levelgen/validate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "tools/levelgen/build.h"
#include "tools/levelgen/fit.h"

namespace levelgen {

using namespace Orvane::model;

namespace {

// Depth-first walk over edges that hold indexes into the same list. Marks are 0 for unseen, 1 for
// on the current path and 2 for finished; reaching a 1 closes a circle, as in 0 to 1 to 2 to 0. An
// edge from a node to itself counts too.
bool HasCycle(const std::vector<std::set<int>>& edges) {
    std::vector<int> mark(edges.size(), 0);
    std::function<bool(int)> visit = [&](int v) {
        mark[static_cast<std::size_t>(v)] = 1;
        for (const int w : edges[static_cast<std::size_t>(v)]) {
            if (mark[static_cast<std::size_t>(w)] == 1) return true;
            if (mark[static_cast<std::size_t>(w)] == 0 && visit(w)) return true;
        }
        mark[static_cast<std::size_t>(v)] = 2;
        return false;
    };
    for (std::size_t v = 0; v < edges.size(); ++v)
        if (mark[v] == 0 && visit(static_cast<int>(v))) return true;
    return false;
}

// Besides layer and turn, the offset between the two origins is measured along the third axis of
// the first plate's pose, so plates far apart sideways still share a plane.
bool SamePlane(const SrcItem& a, const SrcItem& b) {
    return a.layer == b.layer && std::abs(a.turn - b.turn) < 1e-6 &&
           std::abs(glm::dot(glm::vec3(ItemPose(a)[3]) - glm::vec3(ItemPose(b)[3]), glm::vec3(ItemPose(a)[2]))) < 1e-4f;
}

}  // namespace

std::vector<std::string> ValidateLevel(const Source& s) {
    std::vector<std::string> out;
    const std::string where = s.kind + " " + std::to_string(s.id) + ": ";
    auto fail = [&](const std::string& what) { out.push_back(where + what); };
    Built b;
    std::string error;
    if (!Build(s, b, &error, false)) {
        fail(error);
        return out;
    }
    const auto& level = b.level;
    std::set<std::string> names;
    std::set<int> ids;
    for (const auto& item : s.items) {
        if (!names.insert(item.name).second) fail("item name " + item.name + " twice");
        if (!ids.insert(item.id).second) fail("item id " + std::to_string(item.id) + " twice");
        if (item.nails.empty()) fail(item.name + " holds no nail");
        if (item.outline.size() < 3) fail(item.name + " has no outline");
    }
    // drawn in the band between the spare row and the prop bar, whichever way it turns
    if (FitScale(s, s.row.scale) < s.row.scale) fail("too large for the play band at scale " + std::to_string(s.row.scale));
    // colours
    const auto& row = s.row;
    const int palette = static_cast<int>(row.match_colors.size());
    if (palette < 1 || palette > 10) fail("a palette of " + std::to_string(palette) + " colours");
    std::set<int> distinct(row.match_colors.begin(), row.match_colors.end());
    if (static_cast<int>(distinct.size()) != palette) fail("a colour twice in the palette");
    for (const int c : row.match_colors)
        if (c < 1 || c > 10) fail("colour " + std::to_string(c) + " is no colour");
    std::map<int, int> boxes, nailsOf;
    for (const int m : row.match_indexs) {
        if (m < 1 || m > palette) fail("box index " + std::to_string(m) + " outside the palette");
        boxes[m] += 1;
    }
    for (const auto& n : level.nails) {
        if (n.colorIndex < 1 || n.colorIndex > palette) fail("nail colour index outside the palette");
        nailsOf[n.colorIndex] += 1;
        if (n.shape != 1 && n.shape != 2) fail("a nail of shape " + std::to_string(n.shape));
    }
    // Three nails fill a box: two boxes of a colour need six nails. Indexing adds a zero entry for
    // a colour with boxes and no nails, which the next loop passes over because that colour has a
    // box.
    for (const auto& [c, k] : boxes)
        if (nailsOf[c] != 3 * k) fail("colour " + std::to_string(c) + ": " + std::to_string(nailsOf[c]) + " nails for " + std::to_string(k) + " boxes");
    for (const auto& [c, k] : nailsOf)
        if (!boxes.count(c)) fail("colour " + std::to_string(c) + " has nails and no box");
    // The total alone is compared here, so five entries in match_colors_rd need fifteen nails; the
    // count per colour above applies as well.
    if (level.AllRandom()) {
        if (level.nails.size() != 3 * row.match_colors_rd.size()) fail("all-random: nails are not three per box");
        for (const int c : row.match_colors_rd)
            if (c < 1 || c > 10) fail("all-random colour " + std::to_string(c) + " is no colour");
    }
    if (row.box_weights.size() != 4) fail("box_weights needs four entries");
    // locks
    std::vector<std::set<int>> lockEdges(level.items.size());
    for (std::size_t j = 0; j < level.items.size(); ++j) {
        for (const int p : level.items[j].previous) {
            // The edge runs from the item waited for to the item that waits, the same direction in
            // time as the cover edges added further down.
            lockEdges[static_cast<std::size_t>(p)].insert(static_cast<int>(j));
            // If the waiting item covers a nail of the item it waits for, neither can go first.
            // Covers in the hanging poses count as much as those at rest.
            for (const int n : level.items[static_cast<std::size_t>(p)].nails) {
                bool covers = level.coverRest[j].test(static_cast<std::size_t>(n));
                for (const auto& h : level.coverHang[j]) covers |= h.test(static_cast<std::size_t>(n));
                if (covers) fail(level.items[j].name + " is locked behind an item it covers");
            }
        }
    }
    if (HasCycle(lockEdges)) fail("previousIds go round in a circle");
    // zoom layers
    for (const auto& layer : row.layers)
        for (const int id : layer.items) {
            // Zoom layers name item ids, not indexes, hence the search. The end test has to come
            // before the nails are read.
            const auto it = std::find_if(s.items.begin(), s.items.end(), [&](const SrcItem& i) { return i.id == id; });
            if (it == s.items.end() || it->nails.empty()) fail("zoom layer lists item " + std::to_string(id) + " without nails");
        }
    // ice and chains
    std::set<int> chained;
    for (const auto& rope : level.ropes) {
        if (rope.size() < 2) fail("a rope with fewer than two nails");
        for (const int n : rope) {
            chained.insert(n);
            if (level.nails[static_cast<std::size_t>(n)].ice > 0) fail("an ice nail on a chain");
        }
    }
    for (const auto& item : level.items) {
        std::vector<int> ice;
        int normal = 0;
        for (const int n : item.nails) {
            const int count = level.nails[static_cast<std::size_t>(n)].ice;
            if (count > 3) fail(item.name + ": ice count above 3");
            if (count > 0)
                ice.push_back(count);
            else
                ++normal;
        }
        // Works out whether the ice can thaw, taking an ice count as the number of nails of the
        // same item that must go first. Smallest first, as a thawed nail adds to the count for the
        // next. Ice 1 and 3 with two normal nails works: one normal, the 1, the other normal makes
        // three, then the 3. With one normal nail the count stops at two and the 3 fails.
        std::sort(ice.begin(), ice.end());
        int taken = 0;
        for (const int need : ice) {
            while (taken < need && normal > 0) --normal, ++taken;
            if (taken < need) fail(item.name + ": an ice nail can never thaw");
            ++taken;
        }
    }
    // must come before: covers at rest and hanging, and locks
    std::vector<std::set<int>> before = lockEdges;
    for (std::size_t j = 0; j < level.items.size(); ++j) {
        for (std::size_t n = 0; n < level.nails.size(); ++n) {
            bool covers = level.coverRest[j].test(n);
            for (const auto& h : level.coverHang[j]) covers |= h.test(n);
            // An item that covers a nail has to leave before the nail's item can. Mixed with
            // locks, longer circles appear: A covers B, B covers C and A waits for C.
            if (covers) before[j].insert(level.nails[n].item);
        }
    }
    if (HasCycle(before)) fail("the must-precede graph has a cycle");
    // geometry
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const auto& item = s.items[i];
        const auto outline = Outline(item);
        const auto pieces = ConvexPieces(outline);
        for (std::size_t k = 0; k < item.nails.size(); ++k) {
            const glm::vec2 at(item.nails[k].at[0], item.nails[k].at[1]);
            bool inside = false;
            for (const auto& p : pieces) inside |= PointInConvex(p, at);
            const float edge = EdgeDistance(outline, at);
            // Both tests are needed, as a point outside the plate can also be far from its edge.
            // The 1e-4 keeps a nail placed at exactly 0.30 from failing by float rounding; the
            // 0.70 and 0.40 limits have the same slack.
            if (!inside || edge < 0.3f - 1e-4f) fail(item.name + ": a nail closer than 0.30 to the edge");
            for (std::size_t m = k + 1; m < item.nails.size(); ++m) {
                const glm::vec2 o(item.nails[m].at[0], item.nails[m].at[1]);
                if (glm::length(o - at) < 0.7f - 1e-4f) fail(item.name + ": two nails closer than 0.70");
            }
            // the head stays clear of the other plates of its layer
            const glm::vec3 head = b.heads[static_cast<std::size_t>(b.firstNail[i]) + k];
            // no resting plate on the edge of a head's reach, where float noise decides the cover
            for (std::size_t j = 0; j < s.items.size(); ++j) {
                // Below zero the head's reach overlaps the plate, above zero it is clear; the
                // narrow band around zero is refused on both sides.
                const float beyond = DistanceToPlate(b.plates[j], head) - kHeadRadius - b.plates[j].skin;
                if (j != i && std::abs(beyond) < kReachMargin)
                    fail(item.name + ": a head on the edge of the reach of " + s.items[j].name);
            }
            for (std::size_t j = 0; j < s.items.size(); ++j) {
                if (j == i || !SamePlane(item, s.items[j])) continue;
                // Takes the head into the plate's own frame, where the parts are flat in x and y;
                // the height is dropped because the planes were just found to be the same.
                const glm::vec3 local = glm::vec3(glm::inverse(b.plates[j].toModel) * glm::vec4(head, 1.0f));
                for (const auto& p : b.plates[j].parts)
                    if (DistanceToConvex(p, glm::vec2(local)) < 0.4f - 1e-4f) fail(item.name + ": a head within 0.40 of " + s.items[j].name);
            }
        }
    }
    for (int n = 0; n < static_cast<int>(level.nails.size()); ++n)
        if (!Visible(b, n)) fail("nail " + std::to_string(n) + " is seen from no turn");
    return out;
}

// Names, item ids and models are unique across kinds, while the numbering is per kind. A name
// repeated inside one level is reported here and by ValidateLevel too.
std::vector<std::string> ValidateSet(const std::vector<Source>& levels) {
    std::vector<std::string> out;
    std::map<std::string, std::vector<int>> idsByKind;
    std::set<std::string> names;
    std::set<int> itemIds, models;
    for (const auto& s : levels) {
        idsByKind[s.kind].push_back(s.id);
        if (!models.insert(s.model).second) out.push_back("model " + std::to_string(s.model) + " used twice");
        for (const auto& item : s.items) {
            if (!names.insert(item.name).second) out.push_back("item name " + item.name + " used twice");
            if (!itemIds.insert(item.id).second) out.push_back("item id " + std::to_string(item.id) + " used twice");
        }
        for (auto& p : ValidateLevel(s)) out.push_back(std::move(p));
    }
    for (auto& [kind, ids] : idsByKind) {
        std::sort(ids.begin(), ids.end());
        // After sorting, position i must hold i + 1: ids 1, 2, 4 fail at the third, and 1, 2, 2
        // fail there as well. One line per kind is enough, so the loop stops.
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] != static_cast<int>(i) + 1) {
                out.push_back(kind + " ids do not run 1.." + std::to_string(ids.size()) + " without a gap");
                break;
            }
    }
    // Gives a pointer into the caller's list, or null when the level is not there, which skips the
    // checks tied to it.
    auto find = [&](int id) -> const Source* {
        for (const auto& s : levels)
            if (s.kind == "normal" && s.id == id) return &s;
        return nullptr;
    };
    if (idsByKind["normal"].size() < 566) out.push_back("fewer than 566 normal levels");
    if (const Source* first = find(1)) {
        Built b;
        std::string error;
        const bool ok = Build(*first, b, &error) && !first->items.empty() && first->items[0].name == "f0001_1" &&
                        !b.level.coverRest.empty();
        // Nail 0 must not be covered by an item at rest; the hanging poses are not tested for
        // this.
        bool free = ok;
        for (const auto& c : b.level.coverRest) free = free && !c.test(0);
        // its colour is boxed at the start: one of the first two boxes
        const int colour = ok ? first->items[0].nails[0].color : -1;
        const auto& m = first->row.match_indexs;
        const bool boxed = m.size() >= 1 && (m[0] == colour || (m.size() >= 2 && m[1] == colour));
        if (!ok || !free || !boxed || first->model != 1) out.push_back("level 1 must hold f0001_1/Dingzi01 free and boxed at start");
    }
    if (const Source* ice = find(541)) {
        bool ok = ice->model == 1270;
        const auto it = std::find_if(ice->items.begin(), ice->items.end(), [](const SrcItem& i) { return i.name == "f1270_2"; });
        int normal = 0, ice3 = 0;
        if (it != ice->items.end())
            for (const auto& n : it->nails) normal += n.ice == 0, ice3 += n.ice == 3;
        if (!ok || normal < 3 || ice3 < 1) out.push_back("level 541 must use model 1270 with f1270_2: three normal nails and an ice nail of 3");
    }
    if (const Source* chain = find(566)) {
        bool ok = chain->model == 1277;
        const auto it = std::find_if(chain->items.begin(), chain->items.end(), [](const SrcItem& i) { return i.name == "f1277_4"; });
        bool onRope = false;
        // Rope entries pair an item id with a nail index counted from zero, so 3 is the fourth
        // nail. Without the named item the flag stays false and the same message reports it.
        if (it != chain->items.end())
            for (const auto& rope : chain->ropes)
                for (const auto& [id, k] : rope) onRope |= id == it->id && k == 3;
        if (!ok || !onRope) out.push_back("level 566 must use model 1277 with f1277_4/Dingzi01 (3) on a rope");
    }
    return out;
}

}  // namespace levelgen
