#include "framework/core/utils.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/time.h"
#include "engine/system/device.h"
#include "engine/system/random.h"
#include "engine/system/resources.h"
#include "engine/system/screen.h"
#include "engine/testing/app_fixture.h"
#include "framework/core/array_util.h"
#include "framework/core/encryption.h"
#include "framework/core/math_util.h"

namespace Orvane {
namespace {

using Rewards = std::vector<RewardInfo>;

TEST(Utils, RewardListsPairIdsWithCountsOrAnswerNone) {
    EXPECT_EQ(Utils::GetRewardInfo({1, 2}, {5, 6}), (Rewards{{1, 5, 0}, {2, 6, 0}}));
    EXPECT_EQ(Utils::GetRewardInfo({1, 2}, {5}), std::nullopt);
    EXPECT_EQ(Utils::GetRewardInfo({}, {}), Rewards{});
    EXPECT_EQ(Utils::GetRewardInfoByAry({3, 10, 7, 1}), (Rewards{{3, 10, 0}, {7, 1, 0}}));
    EXPECT_EQ(Utils::GetRewardInfoByAry({3}), std::nullopt);
}

TEST(Utils, ReadInArrayParsesBracketedListsAndRejectsOtherText) {
    EXPECT_EQ(Utils::ReadInArray("[1,2,3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Utils::ReadInArray("[ -4, 5 ]"), (std::vector<int>{-4, 5}));
    EXPECT_EQ(Utils::ReadInArray(""), std::vector<int>{});
    EXPECT_EQ(Utils::ReadInArray("[]"), std::vector<int>{});
    for (const char* bad : {"[1,,2]", "[a]", "[1,]", "[99999999999]", "[+-5]"}) {
        EXPECT_THROW(Utils::ReadInArray(bad), std::invalid_argument) << bad;
    }
}

TEST(Utils, TargetValueFollowsTheScreenRatioUnclamped) {
    struct Case {
        float width, height;
        bool pad;
        float low, high;
    };
    const Case cases[] = {
        {1080, 1920, false, 9.99f, 10.01f},   {1080, 2400, false, 19.99f, 20.01f},
        {1080, 2640, false, 20.01f, 1000.0f}, {1536, 2048, true, 10.0f, 10.0f},
        {1536, 2048, false, -1000.0f, 9.99f},
    };
    for (const auto& c : cases) {
        float ratio = c.height / c.width;
        float v = Utils::TargetValForRatio(10, 20, ratio, ratio, c.pad);
        EXPECT_GE(v, c.low) << c.width << "x" << c.height;
        EXPECT_LE(v, c.high) << c.width << "x" << c.height;
    }
}

TEST(Utils, DeviceClassComesFromClockMemoryAndCores) {
    EXPECT_EQ(Utils::ClassifyPhone(1400, 3000, 8), Utils::PhoneTypes::medium);
    EXPECT_EQ(Utils::ClassifyPhone(1900, 4000, 8), Utils::PhoneTypes::high);
    EXPECT_EQ(Utils::ClassifyPhone(1900, 4000, 2), Utils::PhoneTypes::medium);
    EXPECT_EQ(Utils::ClassifyPhone(1200, 1024, 8), Utils::PhoneTypes::low);
    EXPECT_EQ(Utils::ClassifyPhone(1500, 1500, 8), Utils::PhoneTypes::low);
}

TEST(Utils, RandomSortListIsANewPermutation) {
    EXPECT_TRUE(Utils::RandomSortList(std::vector<int>{}).empty());
    EXPECT_EQ(Utils::RandomSortList(std::vector<int>{4}), std::vector<int>{4});
    std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8};
    auto shuffled = Utils::RandomSortList(input);
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, input);
}

TEST(Utils, ShufflesFollowTheSharedGeneratorSoASeededRunRepeats) {
    std::vector<int> input(20);
    for (int i = 0; i < 20; ++i) input[static_cast<std::size_t>(i)] = i;
    auto run = [&](std::uint64_t seed) {
        eng::random::Seed(seed);
        auto sorted = Utils::RandomSortList(input);
        auto shuffled = input;
        ArrayUtil::ShuffleArray(shuffled, 0);
        return std::make_pair(sorted, shuffled);
    };
    auto first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    eng::teardown::RunAll();
}

TEST(ArrayUtil, ShuffleKeepsTheIgnoredElementInPlace) {
    for (int ignore = 0; ignore < 4; ++ignore) {
        std::vector<char> a{'a', 'b', 'c', 'd'};
        ArrayUtil::ShuffleArray(a, ignore);
        EXPECT_EQ(a[static_cast<std::size_t>(ignore)], "abcd"[ignore]);
        std::sort(a.begin(), a.end());
        EXPECT_EQ(a, (std::vector<char>{'a', 'b', 'c', 'd'}));
    }
    std::vector<char> a{'a', 'b', 'c', 'd'};
    EXPECT_THROW(ArrayUtil::ShuffleArray(a, 4), std::out_of_range);
    EXPECT_THROW(ArrayUtil::ShuffleArray(a, -1), std::out_of_range);
}

TEST(ArrayUtil, ListToArrCopiesOrLogsForNone) {
    eng::log::SetStderr(false);
    eng::LogCapture log;
    EXPECT_EQ(ArrayUtil::ListToArr<int>(std::vector<int>{1, 2, 3}, true), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(ArrayUtil::ListToArr<int>({}, false).empty());
    EXPECT_TRUE(log.Contains("传入列表错误==="));
    EXPECT_THROW(ArrayUtil::ListToArr<int>(std::string("x"), false), std::bad_any_cast);
}

TEST(MathUtil, Bezier2PathSamplesAfterTheStart) {
    glm::vec3 s(0, 0, 0), c(1, 2, 0), e(2, 0, 0);
    auto four = MathUtil::Bezier2Path(s, c, e, 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_FLOAT_EQ(four[0].x, 0.5f);  // t = 0.25
    EXPECT_FLOAT_EQ(four[0].y, 0.75f);
    EXPECT_EQ(four[3], e);
    auto partial = MathUtil::Bezier2Path(s, c, e, 2.5f);
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_FLOAT_EQ(partial[1].x, 1.6f);  // t = 0.8
    EXPECT_TRUE(MathUtil::Bezier2Path(s, c, e, 0.5f).empty());
}

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

class CipherTest : public ::testing::Test {
protected:
    void SetUp() override { eng::log::SetStderr(false); }
    void TearDown() override {
        unsetenv("GAME_CIPHER_KEY");
        eng::teardown::RunAll();
    }
};

TEST_F(CipherTest, DecipheringUndoesEncipheringOverBase64) {
    for (std::string text : {"", "a", "0123456789abcdef", "{\"TLS\":1,\"名字\":\"小明\"}"}) {
        auto bytes = Encryption::EncryptString(text);
        EXPECT_EQ(bytes.size() % 16, 0u);
        EXPECT_GT(bytes.size(), text.size());
        EXPECT_EQ(Encryption::DecryptString(ToBase64(bytes)), text);
    }
}

TEST_F(CipherTest, StoredTextsDecipherAsTheBuildToolsWroteThem) {
    // written by a standalone AES-256-ECB tool with PKCS7 padding and the built-in key
    const char* stored = "/JX5zjipBdZpIDCRnR/g1w==";
    EXPECT_EQ(Encryption::DecryptString(stored), "{\"TLS\":1}");
    EXPECT_EQ(ToBase64(Encryption::EncryptString("{\"TLS\":1}")), stored);
}

TEST_F(CipherTest, IsAes256EcbWithTheConfiguredKey) {
    // two equal plain blocks give two equal cipher blocks only in ECB mode
    auto bytes = Encryption::EncryptString(std::string(32, 'x'));
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 16, bytes.begin() + 16));
    auto builtIn = ToBase64(bytes);
    eng::teardown::RunAll();
    setenv("GAME_CIPHER_KEY", "11111111112222222222333333333344", 1);
    EXPECT_NE(ToBase64(Encryption::EncryptString(std::string(32, 'x'))), builtIn);
    EXPECT_THROW(Encryption::DecryptString(builtIn), std::runtime_error);
}

TEST_F(CipherTest, BadTextFailsToDecipherAndReadsAsNullJson) {
    eng::LogCapture log;
    for (const char* bad : {"not base64!", "abc", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        EXPECT_THROW(Encryption::DecryptString(bad), std::runtime_error) << bad;
        EXPECT_TRUE(Utils::ReadJsonDataStr(bad).is_null());
    }
    EXPECT_TRUE(Utils::ReadJsonDataStr("").is_null());
    auto json = Utils::ReadJsonDataStr(ToBase64(Encryption::EncryptString("{\"TLS\":1}")));
    EXPECT_EQ(Utils::JsonDataToInt32(json["TLS"]), 1);
    EXPECT_EQ(Utils::JsonDataToInt32(nlohmann::json("42")), 42);
    EXPECT_EQ(Utils::JsonDataToString(nlohmann::json("s")), "s");
    EXPECT_THROW(Utils::JsonDataToInt32(nlohmann::json("x")), std::invalid_argument);
}

class DeviceTest : public eng::testing::AppFixture {
protected:
    void TearDown() override {
        eng::device::ClearOverride();
        eng::screen::SetSize(eng::screen::kDefaultWidth, eng::screen::kDefaultHeight);
        eng::screen::ClearSafeArea();
        AppFixture::TearDown();
    }
};

TEST_F(DeviceTest, ScreenRatioValuesReadTheScreenOrItsSafeArea) {
    eng::screen::SetSize(1080, 2400);
    EXPECT_NEAR(Utils::GetTargetValByRatio(10, 20, false, false), 20.0f, 0.01f);
    EXPECT_FALSE(Utils::IsPad());
    // a notch leaves a 16:9 safe area
    eng::screen::SetSafeArea({0, 0, 1080, 1920});
    EXPECT_NEAR(Utils::GetTargetValByRatio(10, 20, true, false), 10.0f, 0.01f);
    eng::screen::ClearSafeArea();
    eng::screen::SetSize(1536, 2048);
    EXPECT_TRUE(Utils::IsPad());
    EXPECT_EQ(Utils::GetTargetValByRatio(10, 20, false, true), 10.0f);
    EXPECT_FALSE(Utils::IsIPad());
}

TEST_F(DeviceTest, DeviceClassSetsTheQualityLevelAndFrameRate) {
    struct Case {
        eng::device::Facts facts;
        Utils::PhoneTypes type;
        int quality;
    };
    const Case cases[] = {
        {{8, 1900, 4000}, Utils::PhoneTypes::high, 4},
        {{8, 1400, 3000}, Utils::PhoneTypes::medium, 2},
        {{4, 1200, 1024}, Utils::PhoneTypes::low, 0},
    };
    for (const auto& c : cases) {
        eng::device::SetOverride(c.facts);
        Utils::InitPhoneType();
        EXPECT_EQ(Utils::PhoneType(), c.type);
        EXPECT_EQ(eng::Time::QualityLevel(), c.quality);
        EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
    }
}

TEST(Utils, HexToColorReadsThreeBytes) {
    glm::vec4 c = Utils::HexToColor("ff8000");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    for (const char* bad : {"#ff8000", "ff80", "zz0000", "-1ff00", "ff-100"})
        EXPECT_THROW(Utils::HexToColor(bad), std::invalid_argument);
}

struct Settings {
    int TLS = 0;
    std::string name = "default";
};
ENG_JSON_FIELDS(Settings, TLS, name)

TEST_F(CipherTest, EncipheredResourcesMapOntoRecords) {
    auto root = std::filesystem::temp_directory_path() / ("cipher_res_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Config");
    std::ofstream(root / "Config" / "Remote.txt") << ToBase64(Encryption::EncryptString("{\"TLS\":1}"));
    std::ofstream(root / "Config" / "Broken.txt") << "garbage";
    auto previousRoot = eng::resources::Root();
    eng::resources::SetRoot(root);
    EXPECT_EQ(Utils::ReadJsonData("Config/Remote")["TLS"], 1);
    auto read = Utils::ReadJsonData<Settings>("Config/Remote");
    EXPECT_EQ(read.TLS, 1);
    EXPECT_EQ(read.name, "default");  // a missing member keeps its default
    EXPECT_EQ(Utils::ReadJsonData<Settings>("Config/Missing").name, "default");
    EXPECT_EQ(Utils::ReadJsonData<Settings>("Config/Broken").TLS, 0);
    eng::resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Orvane
