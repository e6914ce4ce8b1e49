#include "framework/time/date_extension.h"

#include <gtest/gtest.h>

#include "framework/time/zone_test_fixture.h"

namespace Orvane {
namespace {

using namespace Quenra::UI::Util::time_testing;

using DateExtensionTest = ZoneTest;

TEST_F(DateExtensionTest, DateTextsReadTheLocalClock) {
    const std::int64_t ms = (kSundayMidnight + 15 * kHour + 4 * kMinute + 5) * 1000 + 678;
    EXPECT_EQ(DateExtension::StampToYMDcn(ms), "2024年03月10日");
    EXPECT_EQ(DateExtension::StampToYMD(ms), "2024/03/10");
    EXPECT_EQ(DateExtension::StampToYMDHMScn(ms), "2024年03月10日 15时04分05秒");
    EXPECT_EQ(DateExtension::StampToYMDHMS(ms), "2024/03/10 15:04:05");
    EXPECT_EQ(DateExtension::GetTimeStrType(ms, 0), "03/10 15:04");
    EXPECT_EQ(DateExtension::GetTimeStrType(ms, 1), "2024/03/10 15:04:05");
    EXPECT_EQ(DateExtension::GetTimeStrType(ms, 2), "");
    eng::clock::SetFake(ms * 1000);
    EXPECT_EQ(DateExtension::TimeStamp(), ms);
}

TEST_F(DateExtensionTest, DurationTexts) {
    EXPECT_EQ(DateExtension::SecoundToDHMS(3661), "01时01分01秒");
    EXPECT_EQ(DateExtension::SecoundToDHMS(59), "59秒");
    EXPECT_EQ(DateExtension::SecoundToDHMS(86400), "1天00秒");
    EXPECT_EQ(DateExtension::SecoundToDHMS(90061), "1天01时01分01秒");
    EXPECT_EQ(DateExtension::Pad(5, 3), "005");
    EXPECT_EQ(DateExtension::Pad(1234, 2), "1234");
    EXPECT_EQ(DateExtension::Pad(-5, 2), "-5");
}

}  // namespace
}  // namespace Orvane
