#include "framework/bus/call_sub_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

class CallSubTest : public eng::testing::AppFixture {};

TEST_F(CallSubTest, CallAnswersAtOnceAndTheFirstFunctionOfAnIdStays) {
    eng::LogCapture log;
    auto& calls = CallSubManager::instance();
    calls.Register("RedPoint_Get", [](const std::any& o) { return std::any(std::any_cast<int>(o) * 2); });
    calls.Register("RedPoint_Get", [](const std::any&) { return std::any(-1); });
    EXPECT_TRUE(log.Contains("相同Call=====RedPoint_Get"));
    EXPECT_EQ(std::any_cast<int>(calls.Call("RedPoint_Get", 21)), 42);
}

TEST_F(CallSubTest, UnknownOrRemovedIdIsLoggedAndAnswersNothing) {
    eng::LogCapture log;
    auto& calls = CallSubManager::instance();
    EXPECT_FALSE(calls.Call("nobody", {}).has_value());
    EXPECT_TRUE(log.Contains("不存在Call=====nobody"));
    calls.Register("q", [](const std::any&) { return std::any(1); });
    calls.UnRigster("q");
    calls.UnRigster("q");
    EXPECT_FALSE(calls.Call("q", {}).has_value());
    EXPECT_TRUE(log.Contains("不存在Call=====q"));
}

}  // namespace
}  // namespace Orvane
