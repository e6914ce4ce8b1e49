#pragma once

#include <cstdint>

namespace eng {

// Frame time as the game reads it. The clock only moves in loop::Step, so a
// run with the same inputs is the same run.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // a frame longer than this is cut, so a stall cannot run hundreds of fixed steps
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Scaled delta of this frame; inside a fixed step, the fixed delta.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    // Scaled time since start-up.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    // Monotonic real time since start-up.
    static double RealTimeSinceStart();

    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    static bool InFixedStep();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
    static int QualityLevel();
    static void SetQualityLevel(int level);
};

}  // namespace eng
