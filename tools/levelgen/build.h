#pragma once

// From a level source to what the rules and the checks need: plate solids, head points and
// the settled model's level with its cover sets.

#include <vector>

#include <glm/glm.hpp>

#include "puzzle/model/cover.h"
#include "puzzle/model/level.h"
#include "tools/levelgen/source.h"

namespace levelgen {

inline constexpr float kPitch = 0.30f;      // layer pitch, centre to centre
inline constexpr float kHeadLift = 0.10f;   // head point above its plate's front face
inline constexpr float kHeadRadius = 1.0f / 3.0f;
inline constexpr int kDefaultSpareSlots = 4;
// Least gap between a resting plate and a head's reach (radius and skin), either way: nearer,
// the physics' float noise could decide the cover against the model.
inline constexpr float kReachMargin = 0.001f;

struct Built {
    Orvane::model::Level level;
    std::vector<Orvane::model::PlateSolid> plates;  // per item, resting
    std::vector<glm::vec3> heads;                   // per nail, model space
    std::vector<int> firstNail;                     // per item: its first nail's index
    std::vector<glm::vec2> nailAt;                  // per nail, in its plate's x, y
    std::vector<glm::vec2> centroids;               // per item, of its outline
};

glm::mat4 ItemPose(const SrcItem& item);
glm::vec3 HeadPoint(const SrcItem& item, const SrcNail& nail);
std::vector<glm::vec2> Outline(const SrcItem& item);

// Fills the level (row fields, items, nails, ropes), its cover sets and, unless left out (the
// checks of a level's shape need no play), what a player sees of each nail; false with a reason
// when the source refers to what it does not hold.
bool Build(const Source& source, Built& out, std::string* error, bool withSight = true);

// The nails of other items whose head spheres the plate (of item `item`, in some pose) touches.
Orvane::model::NailSet CoverOf(const Built& built, const Orvane::model::PlateSolid& plate, std::size_t item);

// How far past its swing from rest a hanging plate is held to reach, and the step it is
// sampled at (a head's reach is 0.32 wide, a plate edge 2 units out moves 0.07 a step).
inline constexpr float kSwingMarginDegrees = 20.0f;
inline constexpr float kSwingStepDegrees = 2.0f;

// The nails the plate of `item` may cover anywhere it swings through on the nail at `pivot`.
Orvane::model::NailSet SweptCover(const Built& built, std::size_t item, const glm::vec2& pivot);

// Whether item j hanging on its k-th nail covers the same nails when it rests up to `degrees`
// either side of its settled pose, as a body falling asleep near its rest does.
bool HangingCoversHold(const Built& built, int item, int nail, float degrees);

// Whether the nail is seen from some turn once the plates covering it are gone.
bool Visible(const Built& built, int nail);

}  // namespace levelgen
