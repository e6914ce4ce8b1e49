/*
 * Turns a level source into plate solids and head points, then works out which nail heads each
 * plate covers at rest, hanging from one of its nails and swinging about it. Build runs in two
 * passes, because a cover test looks at the nails of the whole level and so needs all heads,
 * plates and centroids in place. Everything is linked by position: nails are numbered through the
 * level in source order, and items name each other by index instead of source id.
 * HangingCoversHold and Visible read the cover sets, so they need a Built that Build has filled.
 */
#include "tools/levelgen/build.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "tools/levelgen/sight.h"

namespace levelgen {

using namespace Orvane::model;

glm::mat4 ItemPose(const SrcItem& item) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(item.pos[0], item.pos[1], item.pos[2]));
    m = glm::rotate(m, glm::radians(static_cast<float>(item.turn)), glm::vec3(0, 1, 0));
    return glm::translate(m, glm::vec3(0, 0, -kPitch * static_cast<float>(item.layer)));
}

glm::vec3 HeadPoint(const SrcItem& item, const SrcNail& nail) {
    const float z = -static_cast<float>(item.thickness) * 0.5f - kHeadLift;
    return glm::vec3(ItemPose(item) * glm::vec4(nail.at[0], nail.at[1], z, 1.0f));
}

std::vector<glm::vec2> Outline(const SrcItem& item) {
    std::vector<glm::vec2> out;
    for (const auto& p : item.outline) out.emplace_back(p[0], p[1]);
    return out;
}

// A bit's number is the nail's index in the level. The item's own nails are left out, since they
// hold the plate and do not lie under it.
NailSet CoverOf(const Built& b, const PlateSolid& plate, std::size_t item) {
    NailSet set;
    for (std::size_t n = 0; n < b.level.nails.size(); ++n) {
        if (static_cast<std::size_t>(b.level.nails[n].item) == item) continue;
        if (SphereTouches(plate, b.heads[n], kHeadRadius)) set.set(n);
    }
    return set;
}

namespace {

// `nail` counts within the item, not within the level; the item's nail list turns it into the
// level's index. The result is in the plate's own x, y.
glm::vec2 PivotOf(const Built& b, int item, int nail) {
    return b.nailAt[static_cast<std::size_t>(b.level.items[static_cast<std::size_t>(item)].nails[static_cast<std::size_t>(nail)])];
}

}  // namespace

NailSet SweptCover(const Built& b, std::size_t item, const glm::vec2& pivot) {
    const PlateSolid& resting = b.plates[item];
    const glm::mat4 settled = HangingPose(resting.toModel, pivot, b.centroids[item]);
    // it swings from where it rested to as far past its hanging pose, less what the drag takes,
    // and a turn of the model gives it some more
    const float reach = std::min(glm::pi<float>(), std::abs(HangingTurn(resting.toModel, pivot, b.centroids[item])) +
                                                        glm::radians(kSwingMarginDegrees));
    // A plate that rests 45 degrees from its hanging pose gets a reach of 65 degrees and 33 steps,
    // so 67 poses about 1.97 degrees apart.
    const int steps = std::max(1, static_cast<int>(std::ceil(reach / glm::radians(kSwingStepDegrees))));
    NailSet set = CoverOf(b, resting, item);
    // only heads within the plate's reach of the nail can be met anywhere on the way round
    float arm = 0.0f;
    // The farthest point of a convex piece from the pivot is one of its corners, so the corners
    // alone give the plate's reach.
    for (const auto& part : resting.parts)
        for (const glm::vec2& p : part) arm = std::max(arm, glm::distance(p, pivot));
    const glm::vec3 centre(resting.toModel * glm::vec4(pivot, 0.0f, 1.0f));
    // Looser than needed, as it adds the whole thickness to the arm, so a head dropped here is one
    // that no turned pose could touch.
    const float near = arm + resting.thickness + resting.skin + kHeadRadius;
    std::vector<std::size_t> heads;
    for (std::size_t n = 0; n < b.level.nails.size(); ++n)
        if (static_cast<std::size_t>(b.level.nails[n].item) != item && glm::distance(b.heads[n], centre) <= near) heads.push_back(n);
    PlateSolid turned = resting;
    for (int i = -steps; i <= steps; ++i) {
        // The turns are counted from the hanging pose, not from rest: i = 0 is the hanging pose
        // and the two ends are exactly `reach` to either side. The resting cover was put into the
        // set beforehand, so it counts even if no sample falls on it.
        turned.toModel = TurnedAbout(settled, pivot, reach * static_cast<float>(i) / static_cast<float>(steps));
        for (const std::size_t n : heads)
            if (!set.test(n) && SphereTouches(turned, b.heads[n], kHeadRadius)) set.set(n);
    }
    return set;
}

// `nail` counts within the item, as in PivotOf. A plate without a hinge does not swing and so
// passes at once. For the others the whole sets are compared, so a nail gained fails as much as a
// nail lost. With `degrees` 4 the poses tried are -4, -2, 2 and 4; 0 is left out because coverHang
// was made from it.
bool HangingCoversHold(const Built& b, int item, int nail, float degrees) {
    const auto j = static_cast<std::size_t>(item);
    if (!b.level.items[j].hinge) return true;
    const glm::vec2 pivot = PivotOf(b, item, nail);
    const glm::mat4 settled = HangingPose(b.plates[j].toModel, pivot, b.centroids[j]);
    const NailSet& expected = b.level.coverHang[j][static_cast<std::size_t>(nail)];
    // a few turns either side: a cover only changes where an edge crosses a head's reach
    for (const float f : {-1.0f, -0.5f, 0.5f, 1.0f}) {
        PlateSolid turned = b.plates[j];
        turned.toModel = TurnedAbout(settled, pivot, glm::radians(f * degrees));
        if (CoverOf(b, turned, j) != expected) return false;
    }
    return true;
}

// `out` is emptied first and filled on the way, so after a false return it holds a part of the
// level and is not to be used. `error` may be null.
bool Build(const Source& s, Built& b, std::string* error, bool withSight) {
    b = Built{};
    auto& level = b.level;
    level.id = s.id;
    level.matchIndexs = s.row.match_indexs;
    level.matchColors = s.row.match_colors;
    level.matchColorsRd = s.row.match_colors_rd;
    level.useWeight = s.row.isUseweight == 1;
    for (std::size_t i = 0; i < 4 && i < s.row.box_weights.size(); ++i) level.weights[i] = s.row.box_weights[i];
    level.spareSlots = kDefaultSpareSlots;
    std::map<int, int> itemIndex;
    // All ids are mapped before the items are read, so an item may name a previous one that comes
    // later in the source. If an id occurs twice, the later item takes it.
    for (std::size_t i = 0; i < s.items.size(); ++i) itemIndex[s.items[i].id] = static_cast<int>(i);
    if (s.NailCount() > kMaxNails) {
        if (error) *error = "more than " + std::to_string(kMaxNails) + " nails";
        return false;
    }
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const auto& src = s.items[i];
        ItemDef item;
        item.id = src.id;
        item.name = src.name;
        item.hinge = src.hinge;
        for (const int p : src.previous) {
            const auto it = itemIndex.find(p);
            if (it == itemIndex.end()) {
                if (error) *error = src.name + ": previous item " + std::to_string(p) + " is not in the level";
                return false;
            }
            item.previous.push_back(it->second);
        }
        b.firstNail.push_back(static_cast<int>(level.nails.size()));
        for (const auto& n : src.nails) {
            item.nails.push_back(static_cast<int>(level.nails.size()));
            b.nailAt.emplace_back(n.at[0], n.at[1]);
            level.nails.push_back({static_cast<int>(i), n.shape, n.ice, n.color});
            b.heads.push_back(HeadPoint(src, n));
        }
        level.items.push_back(std::move(item));
        PlateSolid plate;
        plate.item = src.name;
        plate.toModel = ItemPose(src);
        plate.thickness = static_cast<float>(src.thickness);
        plate.parts = ConvexPieces(Outline(src));
        b.plates.push_back(std::move(plate));
        b.centroids.push_back(Centroid(Outline(src)));
    }
    for (const auto& rope : s.ropes) {
        std::vector<int> nails;
        for (const auto& [id, k] : rope) {
            const auto it = itemIndex.find(id);
            // The order of the tests matters: the item's nail count may only be looked up once the
            // id is known to be found.
            if (it == itemIndex.end() || k < 0 || k >= static_cast<int>(s.items[static_cast<std::size_t>(it->second)].nails.size())) {
                if (error) *error = "a rope names a nail the level does not hold";
                return false;
            }
            // A rope's `k` counts from 0 within its item. With 3 nails on the first item and 2 on
            // the second, nail 1 of the second is 3 + 1 = 4 in the level.
            nails.push_back(b.firstNail[static_cast<std::size_t>(it->second)] + k);
        }
        level.ropes.push_back(nails);
    }
    const std::size_t items = s.items.size();
    level.coverRest.assign(items, NailSet{});
    level.coverHang.assign(items, {});
    level.coverSwing.assign(items, {});
    auto coverOf = [&](const PlateSolid& plate, std::size_t j) { return CoverOf(b, plate, j); };
    for (std::size_t j = 0; j < items; ++j) {
        level.coverRest[j] = coverOf(b.plates[j], j);
        const auto& src = s.items[j];
        const glm::vec2 centroid = b.centroids[j];
        for (const auto& n : src.nails) {
            // Without a hinge the plate keeps its resting pose, so the resting set is stored once
            // per nail. That keeps coverHang[j][k] and coverSwing[j][k] in step with the item's
            // nail list.
            if (!src.hinge) {
                level.coverHang[j].push_back(level.coverRest[j]);
                level.coverSwing[j].push_back(level.coverRest[j]);
                continue;
            }
            const glm::vec2 pivot(n.at[0], n.at[1]);
            PlateSolid hanging = b.plates[j];
            hanging.toModel = HangingPose(b.plates[j].toModel, pivot, centroid);
            level.coverHang[j].push_back(coverOf(hanging, j));
            // only a weighted pick asks where a plate swings
            level.coverSwing[j].push_back(level.useWeight ? SweptCover(b, j, pivot) : level.coverHang[j].back());
        }
    }
    // One resting pose per item and one hanging pose per nail: 30 items with 100 nails need 130.
    if (items + level.nails.size() > static_cast<std::size_t>(kMaxPoses)) {
        if (error) *error = "more plate poses than " + std::to_string(kMaxPoses);
        return false;
    }
    if (withSight) AddSight(b, static_cast<float>(s.row.scale));
    return true;
}

namespace {

// Ray against a convex prism: whether it enters the solid beyond `minT`.
bool RayHitsPlate(const PlateSolid& plate, const glm::vec3& origin, const glm::vec3& dir) {
    // In the plate's own frame the solid is a flat slab with straight sides. The direction has w =
    // 0, so it is turned but not moved, and t means the same in both frames.
    const glm::mat4 inv = glm::inverse(plate.toModel);
    const glm::vec3 o = glm::vec3(inv * glm::vec4(origin, 1.0f));
    const glm::vec3 d = glm::vec3(inv * glm::vec4(dir, 0.0f));
    const float half = plate.thickness * 0.5f;
    for (const auto& part : plate.parts) {
        // The ray's span still inside the piece. It starts a little past the origin, so a touch
        // right at the head does not count, and each clip can only narrow it.
        float t0 = 1e-3f, t1 = 100.0f;
        auto clip = [&](float num, float den) {  // keeps num + den * t >= 0
            if (std::abs(den) < 1e-9f) return num >= 0.0f;
            const float t = -num / den;
            if (den > 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            return t0 <= t1;
        };
        // With half = 0.1, o.z = -0.5 and d.z = 1, the first face gives t0 = 0.4 and the second t1
        // = 0.6: the ray is in the slab between them.
        bool ok = clip(o.z + half, d.z) && clip(half - o.z, -d.z);
        for (std::size_t i = 0; ok && i < part.size(); ++i) {
            // The pieces must run counter-clockwise for the inside test to hold; the modulo closes
            // the last edge back to the first corner.
            const glm::vec2 a = part[i], c = part[(i + 1) % part.size()];
            const glm::vec2 e = c - a;
            // inside when cross(e, p - a) >= 0
            const float num = e.x * (o.y - a.y) - e.y * (o.x - a.x);
            const float den = e.x * d.y - e.y * d.x;
            ok = clip(num, den);
        }
        if (ok && t0 <= t1) return true;
    }
    return false;
}

}  // namespace

bool Visible(const Built& b, int nail) {
    const auto n = static_cast<std::size_t>(nail);
    const int own = b.level.nails[n].item;
    const glm::vec3 normal = -glm::vec3(b.plates[static_cast<std::size_t>(own)].toModel[2]);  // front face
    const float tilt = glm::radians(20.0f);
    for (int k = 0; k < 16; ++k) {
        const float turn = glm::radians(22.5f * static_cast<float>(k));
        // The 16 views stand 22.5 degrees apart round the y axis, each raised by 20 degrees. Turn
        // 0 gives about (0, 0.34, -0.94), which looks straight at the front of an unturned plate.
        const glm::vec3 toViewer(std::sin(turn) * std::cos(tilt), std::sin(tilt), -std::cos(turn) * std::cos(tilt));
        // Views more than about 78 degrees off the front face's normal are too flat to count, and
        // so are those from behind.
        if (glm::dot(toViewer, normal) < 0.2f) continue;
        bool blocked = false;
        for (std::size_t j = 0; j < b.plates.size() && !blocked; ++j) {
            // A plate that covers the nail at rest is taken as gone already, and the nail's own
            // plate lies behind its head. The other plates block from their resting pose, whether
            // or not they have a hinge.
            if (static_cast<int>(j) == own || b.level.coverRest[j].test(n)) continue;
            blocked = RayHitsPlate(b.plates[j], b.heads[n], toViewer);
        }
        if (!blocked) return true;
    }
    return false;
}

}  // namespace levelgen
