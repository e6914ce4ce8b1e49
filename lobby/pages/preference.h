#pragma once

namespace Orvane::Preference {

// The graphics preference in the plain setting "PreferenceSet": 1 quality first (quality
// level 3 at 60 frames a second), 2 performance first (quality level 1 at 30).
inline constexpr int kQualityFirst = 1;
inline constexpr int kPerformanceFirst = 2;
inline constexpr const char* kKey = "PreferenceSet";

// The stored mode, quality first when none or an unknown one is stored.
int Stored();
// Sets the engine's quality level and frame rate for a mode.
void Apply(int mode);
// Stores a mode at once and applies it.
void Choose(int mode);
// At start-up: the stored mode, so a restart looks as the player left it.
void ApplyStored();

}  // namespace Orvane::Preference
