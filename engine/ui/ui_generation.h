#pragma once

#include <cstdint>

namespace eng::ui {

// Grows whenever a UI setting that layouts, the draw order or hit tests read is given
// a new value (rect sizes and anchors, layout and canvas settings, texts, sprites,
// fonts); together with the scene's counters it tells the UI's caches they are stale.
namespace detail {
inline std::uint64_t settingsGeneration = 1;
}  // namespace detail
inline std::uint64_t SettingsGeneration() { return detail::settingsGeneration; }
inline void SettingsChanged() { ++detail::settingsGeneration; }

// Sets a field and counts the change, so a setter that writes what is already there
// leaves every cache valid.
template <typename T, typename V>
void SetSetting(T& field, const V& value) {
    if (field == value) return;
    field = value;
    SettingsChanged();
}

}  // namespace eng::ui
