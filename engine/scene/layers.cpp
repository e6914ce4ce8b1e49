#include "engine/scene/layers.h"

#include <array>

namespace eng::layers {

namespace {
constexpr std::array<std::string_view, kCount> kNames = [] {
    std::array<std::string_view, kCount> names{};
    names[kDefault] = "Default";
    names[kTransparentFx] = "TransparentFX";
    names[kIgnoreRaycast] = "Ignore Raycast";
    names[kWater] = "Water";
    names[kUi] = "UI";
    names[kBuildHomeObj] = "BuildHomeObj";
    return names;
}();
}  // namespace

int NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return std::string(kNames[static_cast<size_t>(layer)]);
}

unsigned GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace eng::layers
