#pragma once

#include <cstdint>

namespace eng::changes {

// Counters that only grow, for caches built over the scene (the UI's draw order and
// hit list, its layouts): a cache that saw the same values sees the same scene.
namespace detail {
inline std::uint64_t tree = 1;
inline std::uint64_t pose[2] = {1, 1};
}  // namespace detail

// Objects made, destroyed, re-parented, reordered or (de)activated; components
// added, destroyed, enabled or disabled.
inline std::uint64_t Tree() { return detail::tree; }
inline void TreeChanged() { ++detail::tree; }

// Any local position, rotation or scale given a new value. A transform class may
// count its poses apart (channel 1: the UI's rects), so a cache that reads only those
// is not made stale by everything else that moves.
inline std::uint64_t Pose(int channel) { return detail::pose[channel]; }
inline void PoseChanged(int channel) { ++detail::pose[channel]; }

}  // namespace eng::changes
