#pragma once

#include "engine/async/waits.h"

// Shared waits for routines; waits are plain values, so one serves every routine.
struct Constant {
    static constexpr eng::WaitForSeconds Wait0D05Sec{0.05f};
    static constexpr eng::WaitForSeconds Wait0D1Sec{0.1f};
    static constexpr eng::WaitForSeconds Wait0D2Sec{0.2f};
    static constexpr eng::WaitForSeconds Wait0D3Sec{0.3f};
    static constexpr eng::WaitForSeconds Wait0D4Sec{0.4f};
    static constexpr eng::WaitForSeconds Wait0D5Sec{0.5f};
    static constexpr eng::WaitForSeconds Wait0D6Sec{0.6f};
    static constexpr eng::WaitForSeconds Wait0D8Sec{0.8f};
    static constexpr eng::WaitForSeconds Wait1Sec{1.0f};
    static constexpr eng::WaitForSeconds Wait1D5Sec{1.5f};
    static constexpr eng::WaitForSeconds Wait2Sec{2.0f};
    static constexpr eng::WaitForSeconds Wait3Sec{3.0f};
    static constexpr eng::WaitForSeconds Wait5Sec{5.0f};
    static constexpr eng::WaitForSecondsRealtime Wait0D1SecReal{0.1f};
    static constexpr eng::WaitForSecondsRealtime Wait0D5SecReal{0.5f};
    static constexpr eng::WaitForSecondsRealtime Wait1SecReal{1.0f};
    static constexpr eng::WaitForSecondsRealtime Wait3SecReal{3.0f};
    static constexpr eng::WaitForSecondsRealtime Wait15SecReal{15.0f};
};
