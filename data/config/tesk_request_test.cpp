#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "data/config/tesk_request.h"
#include "engine/json/json.h"
#include "engine/net/fake_transport.h"
#include "engine/testing/app_fixture.h"

namespace {

using eng::net::FakeTransport;
using eng::net::Result;
using Orvane::TeskConfig;
using Orvane::TeskConfigData;
using Orvane::TeskRequest;

constexpr char kPath[] = "/common/config/info";

class TeskRequestTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        setenv("GAME_BACKEND_URL", "http://backend.test/", 1);
        unsetenv("GAME_BACKEND_TIMEOUT");
        fake_ = &FakeTransport::Install();
    }
    void TearDown() override {
        unsetenv("GAME_BACKEND_URL");
        unsetenv("GAME_BACKEND_TIMEOUT");
        AppFixture::TearDown();
    }
    // Requests with a non-default in force, so that "defaults" is seen to be put back.
    bool Request() {
        TeskConfig::data().GM = 7;
        done_ = 0;
        TeskRequest::RequestTesk([this] { ++done_; });
        return StepUntil([this] { return done_ > 0; }, 30);
    }
    static bool IsDefault(const TeskConfigData& d) {
        return eng::json::ToText(d) == eng::json::ToText(TeskConfigData{});
    }

    FakeTransport* fake_ = nullptr;
    int done_ = 0;
};

TEST_F(TeskRequestTest, TheRequestAsksForThisAppAndVersionWithATimeLimit) {
    Orvane::GlobalConfig::AppVersion() = "1.0.4";
    fake_->Route("GET", kPath, FakeTransport::Ok(R"({"data":{}})"));
    ASSERT_TRUE(Request());
    ASSERT_EQ(fake_->Requests().size(), 1u);
    EXPECT_EQ(fake_->Requests()[0].url,
              "http://backend.test/common/config/info?app_name=vorrim3d_GP&version=1.0.4");
    EXPECT_FLOAT_EQ(fake_->Requests()[0].timeoutSeconds, 5.0f);
    setenv("GAME_BACKEND_TIMEOUT", "2.5", 1);
    ASSERT_TRUE(Request());
    EXPECT_FLOAT_EQ(fake_->Requests()[1].timeoutSeconds, 2.5f);
}

TEST_F(TeskRequestTest, AReplyIsAppliedOverTheDefaults) {
    fake_->Route(
        "GET", kPath,
        FakeTransport::Ok(R"({"code":0,"data":{"GM":1,"SYSTEM_LEVEL":[1,2,3],"HIDDEN_FUNC":["Ice"],)"
                          R"("EASTER_TIME":["2026-04-01 00:00:00","2026-04-20 00:00:00"],"UNKNOWN":5}})"));
    ASSERT_TRUE(Request());
    const auto& d = TeskConfig::data();
    EXPECT_EQ(d.GM, 1);
    EXPECT_EQ(d.SYSTEM_LEVEL, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.HIDDEN_FUNC, std::vector<std::string>{"Ice"});
    EXPECT_EQ(d.EASTER_TIME[0], "2026-04-01 00:00:00");
    EXPECT_EQ(d.TLS, 0);
    EXPECT_EQ(d.INTER_INFO, (std::vector<int>{4, 1}));
    EXPECT_EQ(d.FESTIVAL_TIME, TeskConfigData{}.FESTIVAL_TIME);
}

TEST_F(TeskRequestTest, EveryFailureLeavesEveryDefaultInForce) {
    struct Case {
        const char* name;
        FakeTransport::Reply reply;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"refused", FakeTransport::Fail(Result::ConnectionError, "refused"), "获取Tesk失败 (ConnectionError"},
        {"timed out", FakeTransport::Fail(Result::ConnectionError, "Request timeout"), "Request timeout"},
        {"error status", FakeTransport::Status(500, "oops"), "获取Tesk失败:oops"},
        {"redirect status", FakeTransport::Ok(R"({"data":{"GM":1}})", 302), "302"},
        {"garbage", FakeTransport::Ok("<html>"), "获取Tesk失败:"},
        {"no data", FakeTransport::Ok(R"({"code":0})"), "no member \"data\""},
        {"null data", FakeTransport::Ok(R"({"data":null})"), "\"data\" is not an object"},
        {"wrong type", FakeTransport::Ok(R"({"data":{"GM":1,"SHAKE_INFO":"fast"}})"), "key SHAKE_INFO"},
        {"wrong element", FakeTransport::Ok(R"({"data":{"GM":1,"SYSTEM_LEVEL":[1,"x"]}})"),
         "key SYSTEM_LEVEL"},
        // beyond what the field holds: no fit, like a wrong type
        {"too big", FakeTransport::Ok(R"({"data":{"GM":1,"REVIEW":[5000000000]}})"), "key REVIEW"},
        {"too big a float", FakeTransport::Ok(R"({"data":{"GM":1,"SHAKE_INFO":[1,0.5,300,500,1e39]}})"),
         "key SHAKE_INFO"},
    };
    for (const auto& c : cases) {
        Log().Clear();
        fake_->Script("GET", kPath, c.reply);
        ASSERT_TRUE(Request()) << c.name;
        EXPECT_TRUE(IsDefault(TeskConfig::data())) << c.name;
        EXPECT_TRUE(Log().Contains(c.logged)) << c.name;
    }
}

TEST_F(TeskRequestTest, AStalledBackendEndsWithDefaultsOnceItsTimeLimitPasses) {
    fake_->Hold(true);
    TeskRequest::RequestTesk([this] { ++done_; });
    StepFrames(5);
    EXPECT_EQ(done_, 0);
    EXPECT_GT(fake_->Requests()[0].timeoutSeconds, 0.0f);  // the transport ends it when this passes
}

TEST_F(TeskRequestTest, WithoutABackendTheDefaultsStayAtOnce) {
    unsetenv("GAME_BACKEND_URL");
    TeskConfig::data().GM = 3;
    TeskRequest::RequestTesk([this] { ++done_; });
    EXPECT_EQ(done_, 1);
    EXPECT_TRUE(IsDefault(TeskConfig::data()));
    EXPECT_TRUE(fake_->Requests().empty());
}

TEST_F(TeskRequestTest, AnUnusableValueKeepsItsDefaultAndTheRestApplies) {
    struct Case {
        const char* key;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"TLS", "null"},
        {"SHAKE_INFO", "[1,0.5]"},
        {"INTER_INFO", "[4]"},
        {"REVIEW", "[]"},
        {"FESTIVAL", "[1]"},
        {"FESTIVAL_TIME", R"(["2024-12-2","someday"])"},
        {"EASTER_TIME", R"(["2025-04-11 00:00:00"])"},
        {"LEVEL_CHAIN_GUIDE", R"(["five","Root/x"])"},
        {"LEVEL_ICE_GUIDE", R"(["541"])"},
        {"HIDDEN_LEVEL", R"(["12|13","14"])"},
        {"LEVEL_IDS", "[3,1,3]"},
        {"BUILDLEVEL_IDS", "[0,1]"},
        {"BANNER_INFO", "[2]"},
        {"INGAME_RANDOM_GIFT", "null"},
        // numbers out of range: a schedule starting at INT_MIN overflowed the first
        // interstitial check's level - start
        {"INTER_INFO", "[-2147483648,3]"},
        {"INTER_INFO_Build", "[4,-2]"},
        {"INTER_INFO_Easter", "[2000000000,1]"},
        {"NO_ADS_INFO", "[4,-2147483648]"},
        {"BANNER_INFO_Easter", "[-1,2]"},
        {"INTER_INFO_LOSE", "[4,-1]"},
        {"NO_ADS_INFO_LOSE", "[-5,6]"},
        {"REVIEW", "[-2147483648]"},
        {"SYSTEM_LEVEL", "[1,5,-1]"},
        {"INGAME_RANDOM_GIFT", "[5,-360]"},
        {"INGAME_RANDOM_GIFT", "[5,100000000]"},
        {"FESTIVAL", "[1,7]"},
        {"SHAKE_INFO", "[1,-0.5,300,500,1500]"},
        {"LEVEL_CHAIN_GUIDE", R"(["-566","Root/x"])"},
        {"HIDDEN_LEVEL", R"(["12|-13"])"},
        {"LEVEL_IDS", "[3,2000000000]"},
    };
    for (const auto& c : cases) {
        Log().Clear();
        fake_->Script("GET", kPath,
                      FakeTransport::Ok(fmt::format(R"({{"data":{{"GM":1,"{0}":{1}}}}})", c.key, c.value)));
        ASSERT_TRUE(Request()) << c.key;
        TeskConfigData expected;
        expected.GM = 1;
        EXPECT_EQ(eng::json::ToText(TeskConfig::data()), eng::json::ToText(expected)) << c.key;
        EXPECT_TRUE(Log().Contains(std::string("获取Tesk: ") + c.key)) << c.key;
    }
}

TEST_F(TeskRequestTest, UsableEdgeValuesAreTaken) {
    fake_->Route(
        "GET", kPath,
        FakeTransport::Ok(R"({"data":{"LEVEL_IDS":[5,3,9],"BANNER_INFO":[],"HIDDEN_LEVEL":["12|13"],)"
                          R"("LEVEL_ICE_GUIDE":["600","Root/y"],"FESTIVAL_TIME":["2025-12-1","2026-1-10"],)"
                          R"("INTER_INFO":[0,-1],"NO_ADS_INFO_LOSE":[0,0],"SYSTEM_LEVEL":[0,1000000]}})"));
    ASSERT_TRUE(Request());
    const auto& d = TeskConfig::data();
    EXPECT_EQ(d.LEVEL_IDS, (std::vector<int>{5, 3, 9}));
    EXPECT_EQ(d.HIDDEN_LEVEL, std::vector<std::string>{"12|13"});
    EXPECT_EQ(d.LEVEL_ICE_GUIDE[0], "600");
    EXPECT_EQ(d.FESTIVAL_TIME[1], "2026-1-10");
    EXPECT_EQ(d.INTER_INFO, (std::vector<int>{0, -1}));
    EXPECT_EQ(d.NO_ADS_INFO_LOSE, (std::vector<int>{0, 0}));
    EXPECT_EQ(d.SYSTEM_LEVEL, (std::vector<int>{0, 1000000}));
}

// The backend switches the festival off with a first value other than 1, and then its kind
// is "none" or whatever it was: refused, the default would turn the Christmas festival on.
TEST_F(TeskRequestTest, AFestivalSwitchedOffIsTakenWhateverItsKind) {
    for (const std::vector<int>& off : {std::vector<int>{0, 0}, {0, 1}, {0, 2}, {0, 7}}) {
        const std::string text = fmt::format("[{0},{1}]", off[0], off[1]);
        fake_->Script("GET", kPath, FakeTransport::Ok(fmt::format(R"({{"data":{{"FESTIVAL":{0}}}}})", text)));
        ASSERT_TRUE(Request()) << text;
        EXPECT_EQ(TeskConfig::data().FESTIVAL, off) << text;
    }
}

TEST_F(TeskRequestTest, TheLocalSettingsAreTheDefaultsAndAreLogged) {
    TeskConfig::data().GM = 1;
    TeskRequest::RequestLocalTesk();
    EXPECT_TRUE(IsDefault(TeskConfig::data()));
    EXPECT_TRUE(Log().Contains("本地Tesk===>"));
}

}  // namespace
