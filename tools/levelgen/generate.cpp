/*
 * Turns a level number into a finished level source. The curve functions map a kind and id to a
 * recipe; the generator then makes up to 400 seeded attempts, and the first to pass validation
 * wins. An attempt lays out plates, shares nails among them, adds ice, locks and ropes, builds the
 * level to learn what covers what, plays it in one colour to get a removal order, and colours the
 * nails along that order. One random stream runs through an attempt, so adding, dropping or moving
 * a draw changes all that follows it. Changes to items, locks, ropes or hinges must be followed by
 * another Build before its covers are read.
 */
#include "tools/levelgen/generate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/system/random.h"
#include "puzzle/model/settled.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/curve.h"
#include "tools/levelgen/fit.h"
#include "tools/levelgen/validate.h"

namespace levelgen {

using json = nlohmann::ordered_json;
using namespace Orvane::model;

// The ordered json keeps the keys in the order written here. Since mix and stars pass through
// Round4, a recipe read back from this json holds the rounded values, not the exact ones the curve
// computed.
json RecipeJson(const Recipe& r) {
    return {{"kind", r.kind},     {"id", r.id},           {"model", r.model},   {"archetype", r.archetype},
            {"seed", r.seed},     {"boxes", r.boxes},     {"colours", r.colours}, {"layers", r.layers},
            {"mix", Round4(r.mix)}, {"stars", Round4(r.stars)}, {"locks", r.locks}, {"ice", r.ice},
            {"chains", r.chains}, {"allRandom", r.allRandom}, {"weight", r.weight}, {"difficult", r.difficult}};
}

// A missing key leaves the default of Recipe in place, so older or shorter json still loads. A key
// that is present with a type that cannot be converted makes the json library throw.
Recipe RecipeFromJson(const json& j) {
    Recipe r;
    r.kind = j.value("kind", r.kind);
    r.id = j.value("id", r.id);
    r.model = j.value("model", r.model);
    r.archetype = j.value("archetype", r.archetype);
    r.seed = j.value("seed", r.seed);
    r.boxes = j.value("boxes", r.boxes);
    r.colours = j.value("colours", r.colours);
    r.layers = j.value("layers", r.layers);
    r.mix = j.value("mix", r.mix);
    r.stars = j.value("stars", r.stars);
    r.locks = j.value("locks", r.locks);
    r.ice = j.value("ice", r.ice);
    r.chains = j.value("chains", r.chains);
    r.allRandom = j.value("allRandom", r.allRandom);
    r.weight = j.value("weight", r.weight);
    r.difficult = j.value("difficult", r.difficult);
    return r;
}

// Build 5 gives 1805 and Easter 3 gives 1903. The number feeds both the recipe's seed and the item
// ids, so two levels with the same number would share them.
int ModelFor(const std::string& kind, int id) {
    if (kind == "build") return 1800 + id;
    if (kind == "easter") return 1900 + id;
    if (id == 541) return 1270;  // the ice tutorial's model
    if (id == 566) return 1277;  // the chain tutorial's model
    return id;
}

Recipe RecipeFor(const std::string& kind, int id) {
    Recipe r;
    r.kind = kind;
    r.id = id;
    r.model = ModelFor(kind, id);
    r.seed = r.model * 7 + 11;
    // build and Easter levels play like the normal levels around a matching position
    const int n = kind == "normal" ? id : (kind == "build" ? 15 + 12 * id : 18 + 9 * id);
    // Only normal level 1 gets here, as neither formula above can yield 1 for a whole id. Two
    // boxes mean six nails, which Attempt lays out as two plates of three.
    if (n == 1) {
        r.boxes = 2;
        r.colours = 2;
        return r;
    }
    // The curve rises in a straight line and is flat from position 420 on: 210 gives 0.5, and 420
    // and 840 both give 1.
    const double d = std::min(1.0, static_cast<double>(n) / 420.0);
    // Tens are very hard and the other multiples of five hard, with the level after either one as
    // relief: 20 is very hard, 25 hard, 21 and 26 relief.
    const bool veryHard = n % 10 == 0, hard = !veryHard && n % 5 == 0, relief = n % 5 == 1;
    r.difficult = veryHard ? 3 : hard ? 2 : 1;
    // A hard level stands out from the light ones around it: early on, where those are small,
    // it must be much bigger to be felt as hard; late, where they are big already, it mixes
    // less, or a player loses it even with props.
    const bool felt = (veryHard || hard) && n >= kFeltFromLevel;
    const double early = felt ? 1.0 - d : 0.0;
    // late, where the light levels are big already, a full spike of boxes, colours and stars
    // was lost by a casual player even with two props: it eases off from the middle of the curve
    const double late = felt ? std::clamp((d - 0.3) / 0.45, 0.0, 1.0) : 0.0;
    // The late easing starts at d = 0.3 (position 126) and is complete at 0.75 (position 315). At
    // 420, where d is 1, a felt very hard level gets 4 + 0 - 1 = 3.
    const int spike = (veryHard ? 4 : hard ? 2 : relief ? -1 : 0) + static_cast<int>(std::lround(4.0 * early)) -
                      static_cast<int>(std::lround(late));
    // Position 63 is neither hard nor relief: d is 0.15, so 3 + 1 + 0 and one more for the
    // multiple of three give 5 boxes. The colours below come to 2 + 1 + 0 + 1 = 4, and the layers
    // to 1 + 0 + 0 + 1 = 2.
    r.boxes = std::clamp(3 + static_cast<int>(std::lround(9.0 * d)) + spike + (n % 3 == 0 && late < 0.5), 3, 18);
    if (n < 6) r.boxes = std::min(r.boxes, 2 + n / 2);
    // The upper limit depends on the boxes, so they must be settled first. They are at least 3
    // here, even after the cap for the first levels, which keeps the clamp's lower bound of 2
    // below its upper one.
    r.colours = std::clamp(2 + static_cast<int>(std::lround(5.0 * d)) + (veryHard ? 2 : hard ? 1 : 0) + (n > 8) +
                               (early > 0.5) - static_cast<int>(std::lround((veryHard ? 3.0 : 2.0) * late)),
                           2, std::min(10, r.boxes));
    r.layers = std::clamp(1 + static_cast<int>(std::lround(2.6 * d)) + (spike > 0) + (n >= 6), 1, 4);
    if (n < 6) r.layers = std::min(r.layers, n < 4 ? 1 : 2);
    static const char* kShapes[] = {"board", "box", "prism", "tower"};
    // From 40 on the shape changes at multiples of three: 40 and 41 are boxes, 42 to 44 prisms, 45
    // to 47 towers, 48 to 50 boards.
    r.archetype = n < 40 ? "board" : kShapes[(n / 3) % 4];
    const double mixSpike = felt ? (veryHard ? 0.15 : 0.1) + 0.2 * early - 0.15 * late
                                 : veryHard ? 0.3 : hard ? 0.15 : relief ? -0.1 : 0.0;
    r.mix = std::clamp(0.05 + 0.5 * d + mixSpike, 0.0, 0.9);
    if (n < 8) r.mix = 0;
    r.stars = n >= 12 && n % 3 == 0 ? (0.08 + 0.08 * d) * (1.0 - (veryHard ? 1.0 : 0.5) * late) : 0;
    // One lock at 25, 29, 33 and so on, and two from 201, the first such position past 200.
    r.locks = n >= 25 && n % 4 == 1 ? 1 + (n >= 200) : 0;
    r.allRandom = n >= 100 && n % 7 == 3;
    if (r.allRandom) {  // colours dealt at random everywhere: kept small, or too few deals win
        // The colours were capped by the earlier box count, so after this cut there can be more
        // colours than boxes. Attempt then gives the boxes distinct colours, numbered from 1.
        r.boxes = std::min(r.boxes, felt ? 8 : 6);
        r.layers = std::min(r.layers, felt ? 3 : 2);
    }
    r.weight = n >= 30 && n % 3 == 2;
    r.ice = n == 541 || (n > 541 && n % 4 == 2) ? 1 + (n > 560) : 0;
    r.chains = n == 566 || (n > 566 && n % 3 == 0) ? 1 : 0;
    return r;
}

namespace {

// One side of the model: its rotation about the vertical axis in degrees, and the point its plates
// are laid out around.
struct Face {
    double turn;
    P3 origin;
};

// Spreads the faces evenly round the centre and pushes them out far enough for their plates to
// clear the neighbouring faces. A box two columns wide has halfWidth 2, so its faces lie 3.3 out,
// and the one turned by 90 degrees has its origin at x = -3.3. An unknown archetype becomes a
// single flat board. The face counts must agree with faces0 in Attempt, which sizes the grid
// before this is called.
std::vector<Face> FacesOf(const std::string& archetype, double halfWidth) {
    auto around = [&](int count, double dist) {
        std::vector<Face> out;
        for (int k = 0; k < count; ++k) {
            const double turn = 360.0 * k / count;
            const double a = turn * M_PI / 180.0;
            // the face's plane origin lies `dist` in front of the centre along its normal (-z turned)
            out.push_back({turn, {-std::sin(a) * dist, 0, -std::cos(a) * dist}});
        }
        return out;
    };
    if (archetype == "box") return around(4, halfWidth + 1.3);
    if (archetype == "prism") return around(3, halfWidth * 0.7 + 1.6);
    if (archetype == "tower") return around(2, 1.2);
    return around(1, 0.0);
}

std::vector<P2> ShapeOutline(int shape, double a, double b) {
    const double w = 0.85;  // arm width of crosses, rings and L-shapes
    switch (shape) {
        case 0: return {{-a, -b * 0.5}, {a, -b * 0.5}, {a, b * 0.5}, {-a, b * 0.5}};  // bar
        case 1: return {{-a, -b}, {a, -b}, {a, b}, {-a, b}};                          // square
        case 2: {                                                                     // cross
            const double h = w / 2;
            return {{-h, -b}, {h, -b}, {h, -h}, {a, -h}, {a, h}, {h, h}, {h, b}, {-h, b}, {-h, h}, {-a, h}, {-a, -h}, {-h, -h}};
        }
        case 3: return {{-a, -b}, {a, -b}, {0, b}};  // triangle
        case 4:                                      // ring, opened on the right
            return {{-a, -b}, {a, -b}, {a, -b + w}, {-a + w, -b + w}, {-a + w, b - w}, {a, b - w}, {a, b}, {-a, b}};
        case 5: return {{-a, -b}, {a, -b}, {a, -b + w}, {-a + w, -b + w}, {-a + w, b}, {-a, b}};  // L
        case 6: return {{-a, -b}, {a, -b}, {a, b * 0.2}, {0, b}, {-a, b * 0.2}};                  // house
        default: {                                                                                // hexagon
            std::vector<P2> out;
            for (int k = 0; k < 6; ++k) {
                const double t = M_PI / 3 * k;
                out.push_back({a * std::cos(t), b * std::sin(t)});
            }
            return out;
        }
    }
}

// Points of the plate where a nail may sit: 0.30 inside every edge.
std::vector<P2> NailSpots(const std::vector<P2>& outline) {
    std::vector<glm::vec2> poly;
    for (const auto& p : outline) poly.emplace_back(p[0], p[1]);
    // Crosses, rings and L-shapes are not convex, while the point test works on convex polygons,
    // so the outline is cut up first and a point counts as inside when one piece holds it.
    const auto pieces = ConvexPieces(poly);
    std::vector<P2> out;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& p : outline) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        minY = std::min(minY, p[1]);
        maxY = std::max(maxY, p[1]);
    }
    // The grid sits on whole tenths, so a left edge at -0.95 starts it at -0.9. Adding 0.1
    // repeatedly builds up a small error, which Round4 removes before the point is tested or
    // stored. A square of half-size 0.95 yields spots from -0.6 to 0.6 both ways.
    for (double x = std::ceil(minX * 10) / 10; x <= maxX; x += 0.1) {
        for (double y = std::ceil(minY * 10) / 10; y <= maxY; y += 0.1) {
            const glm::vec2 q(static_cast<float>(Round4(x)), static_cast<float>(Round4(y)));
            bool inside = false;
            for (const auto& piece : pieces) inside |= PointInConvex(piece, q);
            if (!inside) continue;
            // Measured against the whole outline, not the convex pieces, so the cuts between
            // pieces do not count as edges and nails may sit on them.
            const float edge = EdgeDistance(poly, q);
            if (edge >= 0.3f) out.push_back({Round4(x), Round4(y)});
        }
    }
    return out;
}

double Dist(const P2& a, const P2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Up to `count` spots 0.70 apart, spread out: the first at random, then farthest first.
std::vector<P2> PickSpots(const std::vector<P2>& spots, int count, eng::Random& random) {
    std::vector<P2> out;
    if (spots.empty()) return out;
    out.push_back(spots[static_cast<std::size_t>(random.Range(0, static_cast<int>(spots.size())))]);
    while (static_cast<int>(out.size()) < count) {
        // The strict comparison below keeps the earliest of equally distant spots, so ties depend
        // on the order of the grid. Fewer than `count` spots may come back: a bar's spots span
        // -0.6 to 0.6 by -0.1 to 0.1, and if the first pick is its centre, the farthest one is
        // about 0.61 away and the search ends with one.
        double best = -1;
        std::size_t at = 0;
        for (std::size_t i = 0; i < spots.size(); ++i) {
            double d = 1e9;
            for (const auto& o : out) d = std::min(d, Dist(o, spots[i]));
            if (d > best) {
                best = d;
                at = i;
            }
        }
        if (best < 0.7) break;
        out.push_back(spots[at]);
    }
    return out;
}

// A candidate place in the layout. The outline and spots are relative to the plate, pos is in the
// model, and a higher layer lies above a lower one. A plate that ends up without nails does not
// become an item.
struct Plate {
    int face, layer;
    P3 pos;
    double turn;
    std::vector<P2> outline;
    std::vector<P2> spots;
    int shape;
};

// Makes one level from one seed. On failure s may be left half filled, so its content counts only
// when true is returned; the caller simply tries again with the next seed.
bool Attempt(const Recipe& r, std::uint64_t seed, Source& s, std::string* error) {
    eng::Random random(seed);
    const int nails = 3 * r.boxes;
    const int faces0 = r.archetype == "box" ? 4 : r.archetype == "prism" ? 3 : r.archetype == "tower" ? 2 : 1;
    // plates needed: about three nails each, the upper layers a little sparser
    const int platesWanted = std::max(2, (nails + 2) / 3);
    // The grid is made about 1.7 times as large as needed, because cells are skipped at random,
    // shifted layers lose a row or column, and some plates hold fewer than two nails. Five boxes
    // on a two-layer board need 5 plates: 5 / 2 * 1.7 rounds up to 5 cells per layer, giving 3
    // columns and 2 rows.
    const int perLayerFace = std::max(1, static_cast<int>(std::ceil(static_cast<double>(platesWanted) / (r.layers * faces0) * 1.7)));
    int cols = std::max(1, static_cast<int>(std::round(std::sqrt(perLayerFace * 1.3))));
    int rows = std::max(1, (perLayerFace + cols - 1) / cols);
    if (r.archetype == "tower") std::swap(cols, rows);
    if (r.id == 1 && r.kind == "normal") cols = 2, rows = 1;
    const double cell = 2.0;
    const double halfWidth = cols * cell / 2;
    const auto faces = FacesOf(r.archetype, halfWidth);
    std::vector<Plate> plates;
    // Runs from the top layer down, so low plate indexes lie on top. The nail sharing below relies
    // on this: it fills plates from the front and empties them from the back.
    for (int layer = r.layers - 1; layer >= 0; --layer) {
        // Odd layers move half a cell sideways and layers 2 and 3 a third of a cell up, so plates
        // overlap those beneath like bricks. Where there is more than one column or row, a shifted
        // layer has one fewer: three columns at -2, 0 and 2 become two at -1 and 1.
        const double ox = (layer % 2) * cell / 2, oy = ((layer / 2) % 2) * cell / 3;
        for (std::size_t f = 0; f < faces.size(); ++f) {
            const int c = cols - (layer % 2 && cols > 1 ? 1 : 0);
            const int rr = rows - ((layer / 2) % 2 && rows > 1 ? 1 : 0);
            for (int y = 0; y < rr; ++y) {
                for (int x = 0; x < c; ++x) {
                    // The top layer has no random gaps, and the test order means it uses up no
                    // random draw either.
                    if (layer < r.layers - 1 && random.Value() < 0.12f) continue;
                    Plate p;
                    p.face = static_cast<int>(f);
                    p.layer = layer;
                    p.turn = faces[f].turn;
                    const double lx = -halfWidth + cell / 2 + x * cell + ox;
                    const double ly = -rows * cell / 2 + cell / 2 + y * cell + oy;
                    const double a = faces[f].turn * M_PI / 180.0;
                    // Turns the offset along the face about the vertical axis and lifts the grid
                    // so that the lowest unshifted row is centred at height 1. The layer does not
                    // enter the position; it is passed on separately.
                    p.pos = {Round4(faces[f].origin[0] + std::cos(a) * lx), Round4(ly + rows * cell / 2),
                             Round4(faces[f].origin[2] - std::sin(a) * lx)};
                    p.shape = r.id == 1 && r.kind == "normal" ? 1 : random.Range(0, 8);
                    p.outline = ShapeOutline(p.shape, cell / 2 - 0.05, cell / 2 - 0.05);
                    p.spots = NailSpots(p.outline);
                    plates.push_back(std::move(p));
                }
            }
        }
    }
    // tutorial items need room for four nails
    auto forceSquare = [&](std::size_t k) {
        if (k >= plates.size()) return;
        plates[k].shape = 1;
        plates[k].outline = ShapeOutline(1, cell / 2 - 0.05, cell / 2 - 0.05);
        plates[k].spots = NailSpots(plates[k].outline);
    };
    const bool iceTutorial = r.kind == "normal" && r.id == 541, chainTutorial = r.kind == "normal" && r.id == 566;
    if (iceTutorial) forceSquare(1);
    if (chainTutorial) forceSquare(3), forceSquare(0);
    // nail counts: two to four per plate, adding up to three per box
    std::vector<int> count(plates.size(), 0);
    std::vector<int> cap(plates.size());
    std::vector<std::vector<P2>> picked(plates.size());
    for (std::size_t i = 0; i < plates.size(); ++i) {
        // The spots come farthest first, so whichever number of them is used later, taking them
        // from the front keeps the nails well spread.
        picked[i] = PickSpots(plates[i].spots, 4, random);
        cap[i] = static_cast<int>(picked[i].size());
    }
    int total = 0;
    // With 15 nails and enough plates this stops at 16. The loop below then takes the last plate's
    // two away, leaving 14, and adds a third nail to some other plate to reach 15.
    for (std::size_t i = 0; i < plates.size() && total < nails; ++i) {
        if (cap[i] < 2) continue;
        count[i] = 2;
        total += 2;
    }
    if (iceTutorial) total += 4 - count[1], count[1] = 4;
    if (chainTutorial) total += 4 - count[3], count[3] = 4;
    auto special = [&](std::size_t i) { return (iceTutorial && i == 1) || (chainTutorial && i == 3); };
    // The guard ends the search when the plates cannot hold the wanted number, as random picks
    // would then go on without changing anything. The check after the loop turns that into a
    // failed attempt.
    for (int guard = 0; total != nails && guard < 20000; ++guard) {
        if (total > nails) {
            // one nail off a plate holding more than two, else a whole plate of two from the bottom
            bool done = false;
            for (std::size_t i = plates.size(); !done && i-- > 0;)
                if (!special(i) && count[i] > 2) --count[i], --total, done = true;
            for (std::size_t i = plates.size(); !done && i-- > 0;)
                if (!special(i) && count[i] == 2) count[i] = 0, total -= 2, done = true;
            if (!done) break;
            continue;
        }
        const auto i = static_cast<std::size_t>(random.Range(0, static_cast<int>(plates.size())));
        // An empty plate takes two nails at once, since a plate with a single nail is not allowed.
        // That may overshoot by one, which the branch above puts right on a later pass.
        if (count[i] == 0 && cap[i] >= 2 && total + 2 <= nails + 1) {
            count[i] = 2;
            total += 2;
        } else if (count[i] > 0 && count[i] < cap[i]) {
            ++count[i];
            ++total;
        }
    }
    if (r.kind == "normal" && r.id == 1 && plates.size() == 2) count = {3, 3}, total = 6;  // the first lesson: two plates of three
    if (total != nails) {
        if (error) *error = "the plates hold " + std::to_string(total) + " nails, not " + std::to_string(nails);
        return false;
    }
    // the source, colours still to come
    s = Source{};
    s.kind = r.kind;
    s.id = r.id;
    s.model = r.model;
    s.recipe = RecipeJson(r);
    char modelName[16];
    std::snprintf(modelName, sizeof modelName, "f%04d_", r.model);
    int k = 0;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        if (count[i] == 0) continue;
        // Numbers run from 1 over the plates that kept nails, without gaps: the seventh item of
        // model 1805 has id 180507 and name f1805_7.
        ++k;
        SrcItem item;
        item.id = r.model * 100 + k;
        item.name = modelName + std::to_string(k);
        item.layer = plates[i].layer;
        item.pos = plates[i].pos;
        item.turn = plates[i].turn;
        item.outline = plates[i].outline;
        for (int c = 0; c < count[i] && c < static_cast<int>(picked[i].size()); ++c) {
            const P2 at = picked[i][static_cast<std::size_t>(c)];
            SrcNail n;
            n.at = at;
            n.shape = r.stars > 0 && random.Value() < static_cast<float>(r.stars) ? 2 : 1;
            item.nails.push_back(n);
        }
        // The tutorials and the first lesson set their counts without looking at cap, so a plate
        // can be asked for more nails than it has spots for. Such an attempt is given up here.
        if (static_cast<int>(item.nails.size()) != count[i]) {
            if (error) *error = "a plate lost room for its nails";
            return false;
        }
        s.items.push_back(std::move(item));
    }
    if (iceTutorial) {
        if (s.items.size() < 2 || s.items[1].nails.size() != 4) {
            if (error) *error = "no room for the ice tutorial's item";
            return false;
        }
        for (auto& n : s.items[1].nails) n.shape = 1;
        s.items[1].nails[3].ice = 3;
    }
    for (int i = iceTutorial ? 1 : 0; i < r.ice && !iceTutorial; ++i) {
        auto& item = s.items[static_cast<std::size_t>(random.Range(0, static_cast<int>(s.items.size())))];
        // An item with too few nails uses up this turn, so a level can end up with less ice than
        // the recipe asks for. The value stays below the item's nail count: 2 on three nails, 3 on
        // four.
        if (item.nails.size() < 3) continue;
        item.nails.back().ice = std::min<int>(3, static_cast<int>(item.nails.size()) - 1);
    }
    // first built without colours to learn the covers
    Built built;
    if (!Build(s, built, error, false)) return false;
    // True when item j lies over some nail of the target, either at rest or in one of the
    // positions it can hang in.
    auto covers = [&](std::size_t j, std::size_t target) {
        for (const int n : built.level.items[target].nails) {
            if (built.level.coverRest[j].test(static_cast<std::size_t>(n))) return true;
            for (const auto& h : built.level.coverHang[j])
                if (h.test(static_cast<std::size_t>(n))) return true;
        }
        return false;
    };
    for (int l = 0; l < r.locks; ++l) {
        // a lower item waits for an unlocked item of a layer above that it does not cover
        for (int tries = 0; tries < 40; ++tries) {
            const auto j = static_cast<std::size_t>(random.Range(0, static_cast<int>(s.items.size())));
            const auto p = static_cast<std::size_t>(random.Range(0, static_cast<int>(s.items.size())));
            if (j == p || !s.items[j].previous.empty() || !s.items[p].previous.empty()) continue;
            // Waiting for a strictly higher layer means locks alone cannot form a loop. If j
            // covered a nail of p, it would block the very item it waits for. After 40 unlucky
            // tries the lock is dropped without an error.
            if (s.items[p].layer <= s.items[j].layer || covers(j, p)) continue;
            s.items[j].previous.push_back(s.items[p].id);
            break;
        }
    }
    if (chainTutorial) {
        if (s.items.size() < 4 || s.items[3].nails.size() < 4) {
            if (error) *error = "no room for the chain tutorial's item";
            return false;
        }
        for (auto& n : s.items[3].nails) n.ice = 0;
        for (auto& n : s.items[0].nails) n.ice = 0;
        s.items[3].previous.clear();
        s.items[0].previous.clear();
        s.ropes.push_back({{s.items[3].id, 3}, {s.items[0].id, 0}});
    } else {
        for (int c = 0; c < r.chains; ++c) {
            for (int tries = 0; tries < 40; ++tries) {
                const auto a = static_cast<std::size_t>(random.Range(0, static_cast<int>(s.items.size())));
                const auto b = static_cast<std::size_t>(random.Range(0, static_cast<int>(s.items.size())));
                if (a == b || !s.items[a].previous.empty() || !s.items[b].previous.empty()) continue;
                const int na = random.Range(0, static_cast<int>(s.items[a].nails.size()));
                const int nb = random.Range(0, static_cast<int>(s.items[b].nails.size()));
                // A rope joins two different items, neither of them waiting on another, by nails
                // without ice. As with locks, a rope that finds no pair in 40 tries is left out.
                if (s.items[a].nails[static_cast<std::size_t>(na)].ice || s.items[b].nails[static_cast<std::size_t>(nb)].ice) continue;
                s.ropes.push_back({{s.items[a].id, na}, {s.items[b].id, nb}});
                break;
            }
        }
    }
    // Locks and ropes were added after the first build, and both the loop search and the play
    // below read them from built.level.
    if (!Build(s, built, error, false)) return false;
    // a hanging plate that swings over an item which in turn holds it up would deadlock: such
    // items keep still on their last nail instead (hinge off)
    for (int round = 0; round < 64; ++round) {
        const auto& lv = built.level;
        const std::size_t count = lv.items.size();
        // reach[a][b] means that a has to go before b, because b waits for a or a covers a nail of
        // b. hangOnly marks the pairs where some nail is covered in a hanging position but not at
        // rest.
        std::vector<std::vector<char>> reach(count, std::vector<char>(count, 0));
        std::vector<std::vector<char>> hangOnly(count, std::vector<char>(count, 0));
        for (std::size_t j = 0; j < count; ++j) {
            for (const int p : lv.items[j].previous) reach[static_cast<std::size_t>(p)][j] = 1;
            for (std::size_t n = 0; n < lv.nails.size(); ++n) {
                const auto i = static_cast<std::size_t>(lv.nails[n].item);
                if (lv.coverRest[j].test(n)) reach[j][i] = 1;
                for (const auto& h : lv.coverHang[j])
                    if (h.test(n) && !lv.coverRest[j].test(n)) reach[j][i] = 1, hangOnly[j][i] = 1;
            }
        }
        auto direct = reach;
        // Extends the relation through intermediate items; k must stay the outermost loop for this
        // to find longer chains.
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t a = 0; a < count; ++a)
                if (reach[a][k])
                    for (std::size_t c = 0; c < count; ++c)
                        if (reach[k][c]) reach[a][c] = 1;
        int culprit = -1;
        // Say A swings over a nail of B while B rests on a nail of A: each has to go first, so A
        // loses its hinge. One item is changed per round, because the rebuild alters the covers
        // and may already dissolve other loops. Loops made of resting covers and locks alone are
        // not touched here.
        for (std::size_t j = 0; j < count && culprit < 0; ++j)
            for (std::size_t i = 0; i < count && culprit < 0; ++i)
                if (direct[j][i] && hangOnly[j][i] && (i == j || reach[i][j])) culprit = static_cast<int>(j);
        if (culprit < 0) break;
        s.items[static_cast<std::size_t>(culprit)].hinge = false;
        if (!Build(s, built, error, false)) return false;
    }
    // draw a removal order with one colour everywhere, then colour it three nails at a time (by
    // the covers alone: the solver certifies the level as a player sees it afterwards)
    Level plain = built.level;
    // With one colour and one shape any nail fits any box, so what limits the order is the covers,
    // locks, ice and ropes. The change is made on a copy; built.level keeps the real shapes.
    for (auto& n : plain.nails) n.shape = 1;
    Deal mono;
    mono.nailColors.assign(plain.nails.size(), 1);
    mono.boxColors.assign(static_cast<std::size_t>(r.boxes), 1);
    plain.matchIndexs.assign(static_cast<std::size_t>(r.boxes), 1);
    plain.useWeight = false;
    Settled play(plain, mono);
    std::vector<int> order;
    int lastItem = -1;
    while (play.State() == Outcome::Playing) {
        const auto taps = play.Tappable();
        if (taps.empty()) break;
        std::vector<int> same;
        for (const int n : taps)
            if (plain.nails[static_cast<std::size_t>(n)].item == lastItem) same.push_back(n);
        // With mix at 0.2 about one tap in five is drawn from all tappable nails, which still
        // include those of the last item, so the item is actually left somewhat less often.
        const bool stay = !same.empty() && random.Value() >= static_cast<float>(r.mix);
        const auto& pool = stay ? same : taps;
        const int tap = pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))];
        std::vector<Where> before;
        // Tapping a roped nail can take its partners off the model too, and the order must list
        // them. They are found by comparing positions, so the snapshot has to be taken before the
        // tap.
        for (int n = 0; n < static_cast<int>(plain.nails.size()); ++n) before.push_back(play.At(n));
        play.Tap(tap);
        order.push_back(tap);
        for (const auto& rope : plain.ropes)
            for (const int n : rope)
                if (n != tap && before[static_cast<std::size_t>(n)] == Where::Model && play.At(n) != Where::Model) order.push_back(n);
        lastItem = plain.nails[static_cast<std::size_t>(tap)].item;
    }
    if (play.State() != Outcome::Won || static_cast<int>(order.size()) != nails) {
        if (error) *error = "no removal order takes every nail";
        return false;
    }
    std::vector<int> chunkColour;
    // The first boxes get colours 1, 2, 3 and so on, so with at least as many boxes as colours
    // none is left out. Five boxes and four colours give 1, 2, 3, 4 and one at random.
    for (int c = 0; c < r.boxes; ++c) chunkColour.push_back(c < r.colours ? c + 1 : random.Range(1, r.colours + 1));
    // keep the first two boxes' colours, shuffle the rest, so early boxes show the palette
    for (std::size_t i = chunkColour.size(); i > 3; --i) {
        // A shuffle confined to index 2 and up: for i = 5 the draw is 0 to 2, so j is 2 to 4 and
        // the first two entries stay put.
        const auto j = 2 + static_cast<std::size_t>(random.Range(0, static_cast<int>(i) - 2));
        std::swap(chunkColour[i - 1], chunkColour[j]);
    }
    std::vector<int> nailColour(static_cast<std::size_t>(nails));
    // Removals 0 to 2 get the first box's colour, 3 to 5 the second's, and so on. The check on the
    // order's length keeps i / 3 within the boxes and leaves no nail uncoloured.
    for (std::size_t i = 0; i < order.size(); ++i) nailColour[static_cast<std::size_t>(order[i])] = chunkColour[i / 3];
    for (std::size_t i = 0; i < s.items.size(); ++i)
        for (std::size_t n = 0; n < s.items[i].nails.size(); ++n)
            s.items[i].nails[n].color = nailColour[static_cast<std::size_t>(built.firstNail[i]) + n];
    // the row
    std::vector<int> palette(10);
    // Colours so far are slots counted from 1; slot c is shown as palette[c - 1]. The palette has
    // ten entries, so a recipe must not ask for more colours than that.
    std::iota(palette.begin(), palette.end(), 1);
    random.Shuffle(std::span<int>(palette));
    palette.resize(static_cast<std::size_t>(r.colours));
    auto& row = s.row;
    const std::string prefix = r.kind == "build" ? "家装关卡" : r.kind == "easter" ? "复活节" : "关卡";
    row.name = prefix + std::to_string(r.id);
    row.language_id = 20001 + (r.id - 1) % 5;
    row.bg_path = "bg_guanqia_0" + std::to_string(1 + r.id % 3);
    row.icon_path = "collect_level_" + std::to_string(1 + (r.id - 1) % 5);
    row.match_indexs = chunkColour;
    row.match_colors = palette;
    if (r.allRandom)
        for (const int c : chunkColour) row.match_colors_rd.push_back(palette[static_cast<std::size_t>(c - 1)]);
    row.isUseweight = r.weight ? 1 : 0;
    row.difficult = r.difficult;
    row.random_color = 0;
    row.rotate_strength = Round4(1.0 + 0.1 * r.layers);
    // Three columns and two rows on a board give 6, and so a starting scale of 1.0; an extent of 8
    // gives 0.75, and 4 is held at 1.2.
    const double extent = std::max(cols * cell, rows * cell) + (faces0 > 1 ? 2.0 : 0.0);
    // as large as the grid allows, and no larger than the band between the spare row and the prop bar
    row.scale = FitScale(s, Round4(std::clamp(std::round(100.0 * 6.0 / extent) / 100.0, 0.5, 1.2)));
    row.info_angle = {0, r.archetype == "board" ? 0.0 : (r.archetype == "box" ? 25.0 : 15.0), 0};
    if (r.layers >= 3) {
        // Uses row.scale, so it has to come after the fit above. The entry lists the items of the
        // topmost layer.
        SrcLayer top{Round4(row.scale * 1.1), {}};
        for (const auto& item : s.items)
            if (item.layer == r.layers - 1) top.items.push_back(item.id);
        if (!top.items.empty()) row.layers.push_back(top);
    }
    if (r.kind == "build") row.group = r.id;
    if (r.kind == "easter") row.levelIconName = "easter_icon_" + std::to_string(r.id);
    // the rules a level must keep
    const auto problems = ValidateLevel(s);
    if (!problems.empty()) {
        if (error) *error = problems.front();
        return false;
    }
    return true;
}

}  // namespace

bool Generate(const Recipe& recipe, Source& out, std::string* error) {
    std::string last;
    for (int attempt = 0; attempt < 400; ++attempt) {
        // Recipe seeds lie 1000003 apart and there are 400 attempts, so recipes with different
        // seeds do not share attempt seeds. As the first success is kept, a change that makes an
        // earlier attempt pass or fail yields a different level. If all fail, the last attempt's
        // reason is reported.
        const std::uint64_t seed = static_cast<std::uint64_t>(recipe.seed) * 1000003ull + static_cast<std::uint64_t>(attempt);
        if (Attempt(recipe, seed, out, &last)) return true;
    }
    if (error) *error = "level " + std::to_string(recipe.id) + ": " + last;
    return false;
}

}  // namespace levelgen
