#include "framework/core/quenra_logger.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace Quenra::Utils {
namespace {

struct Written {
    eng::LogLevel level;
    std::string text;
    friend bool operator==(const Written&, const Written&) = default;
};

std::vector<Written> Lines(const eng::LogCapture& capture) {
    std::vector<Written> out;
    for (const auto& line : capture.Lines()) out.push_back({line.level, line.text});
    return out;
}

TEST(QuenraLogger, WritesTagCallerTagAndMessageAtEachLevel) {
    eng::log::SetStderr(false);
    eng::LogCapture capture;
    QuenraLogger::Log("UILobbyPage", "ProcedureTurntable Done...");
    QuenraLogger::LogWarning("Level", "播放插屏。。。");
    QuenraLogger::LogError("暂不支持");
    QuenraLogger::Log("");
    EXPECT_EQ(Lines(capture),
              (std::vector<Written>{
                  {eng::LogLevel::Info, "QuenraLogger - UILobbyPage - ProcedureTurntable Done..."},
                  {eng::LogLevel::Warning, "QuenraLogger - Level - 播放插屏。。。"},
                  {eng::LogLevel::Error, "QuenraLogger - 暂不支持"},
                  {eng::LogLevel::Info, "QuenraLogger - "},
              }));
}

TEST(QuenraLogger, WritesNothingWhileTheEngineLogIsOff) {
    eng::log::SetStderr(false);
    eng::LogCapture capture;
    eng::log::SetEnabled(false);
    QuenraLogger::Log("t", "m");
    QuenraLogger::LogWarning("m");
    QuenraLogger::LogError("t", "m");
    QuenraLogger::PrintObjectProperties("dump", std::any(3));
    eng::log::SetEnabled(true);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(QuenraLogger, PrintObjectPropertiesNamesTheTypeOrSaysNull) {
    eng::log::SetStderr(false);
    eng::LogCapture capture;
    QuenraLogger::PrintObjectProperties("Object Type: ", {});
    QuenraLogger::PrintObjectProperties("dump", std::any(3));
    EXPECT_EQ(Lines(capture), (std::vector<Written>{
                                  {eng::LogLevel::Info, "Object Type: "},
                                  {eng::LogLevel::Info, "The object is null."},
                                  {eng::LogLevel::Info, "dump"},
                                  {eng::LogLevel::Info, "Object Type: int"},
                              }));
}

struct Profile {
    int level = 12;
    std::string name = "小明";
    bool vip = true;
    std::vector<int> skins{1, 2};
};
ENG_JSON_FIELDS(Profile, level, name, vip, skins)

TEST(QuenraLogger, PrintObjectPropertiesListsDeclaredFieldsInOrder) {
    eng::log::SetStderr(false);
    eng::LogCapture capture;
    Profile profile;
    QuenraLogger::PrintObjectProperties("profile", &profile);
    QuenraLogger::PrintObjectProperties("none", static_cast<const Profile*>(nullptr));
    std::vector<std::string> texts;
    for (const auto& line : capture.Lines()) texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "profile", "Object Type: Quenra::Utils::(anonymous namespace)::Profile", "level: 12",
                         "name: 小明", "vip: True", "skins: [1,2]", "none", "The object is null."}));
}

}  // namespace
}  // namespace Quenra::Utils
