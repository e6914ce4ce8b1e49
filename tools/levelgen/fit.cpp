/*
 * Lowers a level's scale until its model fits a fixed radius and height however it turns about y.
 * FitScale gathers plate corners and nail ends in model space, boxes them and divides the limits
 * by the extents found. FittedRow applies the result to a copy of the row.
 */
#include "tools/levelgen/fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "tools/levelgen/build.h"

namespace levelgen {
namespace {

// the nail mesh: its head stands this far off the plate, its shank reaches behind it
constexpr float kNailHeadRadius = 0.32f;
constexpr float kShankBehind = 0.9f;

}  // namespace

double FitScale(const Source& s, double wanted) {
    // the game turns the model about the middle of its bounds, as it is drawn
    std::vector<glm::vec3> points;
    for (const auto& item : s.items) {
        const glm::mat4 pose = ItemPose(item);
        const float half = static_cast<float>(item.thickness) * 0.5f;
        for (const auto& p : item.outline) {
            for (const float z : {-half, half}) points.emplace_back(pose * glm::vec4(p[0], p[1], z, 1.0f));
        }
        for (const auto& nail : item.nails) {
            const glm::vec3 head = HeadPoint(item, nail);
            points.push_back(head);
            points.emplace_back(pose * glm::vec4(nail.at[0], nail.at[1], half + kShankBehind, 1.0f));
        }
    }
    if (points.empty()) return wanted;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 middle = (lo + hi) * 0.5f;
    double radius = 0.0;
    // Distance in x and z from the axis stays the same at every turn, so one radius serves all.
    for (const auto& p : points) radius = std::max(radius, static_cast<double>(std::hypot(p.x - middle.x, p.z - middle.z)));
    // The gathered points have no width; a head's radius pads the rim here and both ends of the
    // height below.
    radius += kNailHeadRadius;
    const double height = static_cast<double>(hi.y - lo.y) + 2.0 * kNailHeadRadius;
    double fit = wanted;
    if (radius > 0.0) fit = std::min(fit, kMaxDrawnRadius / radius);
    if (height > 0.0) fit = std::min(fit, kMaxDrawnHeight / height);
    // Rounding down keeps the limits: wanted 1 with radius 4.32 gives 0.972, so 0.97. A wanted
    // scale that fits returns unrounded.
    return fit >= wanted ? wanted : std::floor(fit * 100.0) / 100.0;
}

SrcRow FittedRow(const Source& s) {
    SrcRow row = s.row;
    const double scale = FitScale(s, row.scale);
    // A zero scale is left alone, as the factor divides by it.
    if (scale < row.scale && row.scale > 0.0) {
        const double factor = scale / row.scale;
        row.scale = scale;
        for (auto& layer : row.layers) layer.scale = Round4(layer.scale * factor);
    }
    return row;
}

}  // namespace levelgen
