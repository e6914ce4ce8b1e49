#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/system/calendar.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"

namespace Quenra::UI::Util::time_testing {

// Sunday 2024-03-10 00:00 at UTC+8.
inline constexpr std::int64_t kSundayMidnight = 1710000000;
inline constexpr std::int64_t kDay = 86400;
inline constexpr std::int64_t kHour = 3600;
inline constexpr std::int64_t kMinute = 60;

// A fresh world whose device sits in one zone (UTC+8 unless a test moves it, where the
// UTC date, and so the server's day, turns at 08:00) on a fake clock.
class ZoneTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        InZone("CST-8");
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        eng::calendar::ReloadTimeZone();
        eng::clock::ClearFake();
        AppFixture::TearDown();
    }
    static void InZone(const char* tz) {
        setenv("TZ", tz, 1);
        eng::calendar::ReloadTimeZone();
    }
    // Sets the device clock (time does not pass on the monotonic clock).
    static void At(std::int64_t seconds) { eng::clock::SetFake(seconds * 1000000); }

private:
    std::optional<std::string> savedTz_;
};

}  // namespace Quenra::UI::Util::time_testing
