#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

// Named layers 0..31. A mask has bit (1 << layer) set for each layer it holds.
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kTransparentFx = 1;
inline constexpr int kIgnoreRaycast = 2;  // skipped by ray casts that use kDefaultRaycastMask
inline constexpr int kWater = 4;
inline constexpr int kUi = 5;
inline constexpr int kBuildHomeObj = 8;
inline constexpr int kCount = 32;

inline constexpr unsigned kEverything = 0xFFFFFFFFu;
inline constexpr unsigned kDefaultRaycastMask = ~(1u << kIgnoreRaycast);

// -1 for a name no layer has.
int NameToLayer(std::string_view name);
// "" for a layer without a name or out of range.
std::string LayerToName(int layer);
// Names that no layer has add nothing to the mask.
unsigned GetMask(std::initializer_list<std::string_view> names);
constexpr bool MaskContains(unsigned mask, int layer) {
    return layer >= 0 && layer < kCount && (mask & (1u << layer)) != 0;
}
}  // namespace layers

}  // namespace eng
