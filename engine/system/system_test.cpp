#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/teardown.h"
#include "engine/system/device.h"
#include "engine/system/files.h"
#include "engine/system/language.h"
#include "engine/system/paths.h"
#include "engine/system/resources.h"
#include "engine/system/screen.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and restores them after.
class Env {
public:
    ~Env() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "system_test_XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class System : public ::testing::Test {
protected:
    void TearDown() override { teardown::RunAll(); }
};

TEST_F(System, ScreenStartsPortraitAndKeepsTheSafeAreaOnScreen) {
    EXPECT_EQ(screen::Width(), 1080);
    EXPECT_EQ(screen::Height(), 1920);
    EXPECT_NEAR(screen::AspectRatio(), 1.7778f, 1e-4f);
    EXPECT_EQ(screen::SafeArea(), (screen::Rect{0, 0, 1080, 1920}));

    ASSERT_TRUE(screen::SetSize(1080, 2400));
    EXPECT_EQ(screen::SafeArea(), (screen::Rect{0, 0, 1080, 2400}));  // follows the size until set
    ASSERT_TRUE(screen::SetSafeArea({0, 0, 1080, 2300}));
    EXPECT_NEAR(screen::SafeAreaAspectRatio(), 2300.0f / 1080.0f, 1e-5f);
    EXPECT_TRUE(screen::SetSafeArea({-10, 100, 2000, 5000}));
    EXPECT_EQ(screen::SafeArea(), (screen::Rect{0, 100, 1080, 2300}));
    EXPECT_FALSE(screen::SetSafeArea({2000, 0, 10, 10}));
    EXPECT_EQ(screen::SafeArea(), (screen::Rect{0, 100, 1080, 2300}));
    ASSERT_TRUE(screen::SetSize(1000, 1000));
    EXPECT_EQ(screen::SafeArea(), (screen::Rect{0, 100, 1000, 900}));
    EXPECT_FALSE(screen::SetSize(0, 100));
    EXPECT_EQ(screen::Width(), 1000);

    teardown::RunAll();
    EXPECT_EQ(screen::Width(), 1080);
    EXPECT_EQ(screen::SafeArea(), (screen::Rect{0, 0, 1080, 1920}));
}

TEST_F(System, LocaleNamesMapToTheGamesLanguages) {
    using L = SystemLanguage;
    struct Case {
        std::string name;
        std::optional<L> language;
    };
    const std::vector<Case> cases = {
        {"zh_CN.UTF-8", L::ChineseSimplified}, {"zh-Hans", L::ChineseSimplified}, {"zh_SG", L::ChineseSimplified},
        {"zh-Hans-HK", L::ChineseSimplified},  {"zh_TW.Big5", L::ChineseTraditional}, {"zh-Hant-CN", L::ChineseTraditional},
        {"zh_HK", L::ChineseTraditional},      {"zh", L::Chinese},                    {"en_US.UTF-8", L::English},
        {"en", L::English},                    {"ja_JP.eucJP", L::Japanese},          {"fr_FR", L::Other},
        {"C", std::nullopt},                   {"POSIX", std::nullopt},               {"C.UTF-8", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(language::FromLocaleName(c.name), c.language) << c.name;
}

TEST_F(System, LanguageComesFromOverrideThenEnvironment) {
    Env env;
    env.Set("GAME_LANGUAGE", nullptr);
    env.Set("LANGUAGE", nullptr);
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "C.UTF-8");
    EXPECT_EQ(language::System(), SystemLanguage::Other);
    env.Set("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(language::System(), SystemLanguage::Japanese);
    env.Set("LANGUAGE", "C:zh_TW:en");
    EXPECT_EQ(language::System(), SystemLanguage::ChineseTraditional);
    env.Set("GAME_LANGUAGE", "en_GB");
    EXPECT_EQ(language::System(), SystemLanguage::English);
    language::SetOverride(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(language::System(), SystemLanguage::ChineseSimplified);
    teardown::RunAll();
    EXPECT_EQ(language::System(), SystemLanguage::English);
}

TEST_F(System, DeviceFactsParseTheProcTexts) {
    const std::string cpuinfo =
        "processor\t: 0\ncpu MHz\t\t: 1795.500\nflags\t: fpu\n\nprocessor\t: 1\ncpu MHz\t\t: 2400.000\n";
    EXPECT_EQ(device::FrequencyFromCpuInfo(cpuinfo), 2400);
    EXPECT_EQ(device::FrequencyFromCpuInfo("processor : 0\nBogoMIPS : 38.40\n"), 0);
    EXPECT_EQ(device::MemoryFromMemInfo("MemTotal:        4039480 kB\nMemFree:  100 kB\n"), 3944);
    EXPECT_EQ(device::MemoryFromMemInfo(""), 0);
    EXPECT_EQ(device::FrequencyFromCpuFreq("1800000\n"), 1800);
    EXPECT_EQ(device::FrequencyFromCpuFreq("n/a"), 0);

    const device::Facts real = device::Current();
    EXPECT_GE(real.processorCount, 1);
    EXPECT_GT(real.memoryMB, 0);
    device::SetOverride({8, 1900, 4000});
    EXPECT_EQ(device::Current(), (device::Facts{8, 1900, 4000}));
    teardown::RunAll();
    EXPECT_EQ(device::Current(), real);
}

TEST_F(System, AppVersionAndNameComeFromHostThenEnvironment) {
    Env env;
    env.Set("GAME_APP_VERSION", nullptr);
    env.Set("GAME_APP_NAME", nullptr);
    EXPECT_EQ(app::Version(), "1.0.0");
    env.Set("GAME_APP_VERSION", "2.3.4");
    EXPECT_EQ(app::Version(), "2.3.4");
    app::SetVersion("9.9.9");
    EXPECT_EQ(app::Version(), "9.9.9");
    app::SetName("puzzle");
    EXPECT_EQ(app::Name(), "puzzle");
    teardown::RunAll();
    EXPECT_EQ(app::Version(), "2.3.4");
    EXPECT_EQ(app::Name(), "game");
}

TEST_F(System, DataAndCacheFoldersComeFromSettings) {
    TempDir temp;
    Env env;
    env.Set("GAME_DATA_DIR", nullptr);
    env.Set("GAME_CACHE_DIR", nullptr);
    env.Set("HOME", temp.Path().c_str());
    app::SetName("nails");
    EXPECT_EQ(paths::Data(), temp.Path() / ".local/share/nails");
    EXPECT_TRUE(fs::is_directory(paths::Data()));
    EXPECT_EQ(paths::Cache(), temp.Path() / ".local/share/nails/cache");
    app::SetName("../escape");
    EXPECT_EQ(paths::Data(), temp.Path() / ".local/share/game");

    env.Set("GAME_DATA_DIR", (temp.Path() / "d").c_str());
    env.Set("GAME_CACHE_DIR", (temp.Path() / "c").c_str());
    EXPECT_EQ(paths::Data(), temp.Path() / "d");
    EXPECT_EQ(paths::Cache(), temp.Path() / "c");
    paths::SetData(temp.Path() / "own");
    EXPECT_EQ(paths::Data(), temp.Path() / "own");
}

TEST_F(System, FolderDeletionRemovesATreeAndRefusesDangerousTargets) {
    TempDir temp;
    const fs::path tree = temp.Path() / "cache" / "pkg";
    Write(tree / "a" / "b.bin", "x");
    Write(tree / "c.txt", "y");
    const auto deleted = paths::DeleteFolder(tree);
    EXPECT_TRUE(deleted.ok) << deleted.error;
    EXPECT_TRUE(deleted.existed);
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(temp.Path() / "cache"));

    const auto missing = paths::DeleteFolder(tree);
    EXPECT_TRUE(missing.ok);
    EXPECT_FALSE(missing.existed);

    Write(temp.Path() / "file", "z");
    EXPECT_FALSE(paths::DeleteFolder(temp.Path() / "file").ok);
    EXPECT_TRUE(fs::exists(temp.Path() / "file"));

    Env env;
    env.Set("HOME", temp.Path().c_str());
    for (const fs::path& refused : {fs::path(), fs::path("/"), fs::path("//"), fs::path("/tmp/.."), temp.Path(),
                                    temp.Path() / "cache" / "..", fs::path("."), fs::current_path().parent_path()}) {
        const auto result = paths::DeleteFolder(refused);
        EXPECT_FALSE(result.ok) << refused;
        EXPECT_FALSE(result.error.empty()) << refused;
    }
    EXPECT_TRUE(fs::exists(temp.Path() / "file"));
}

TEST_F(System, ResourcesLoadByPathAndNeverLeaveTheRoot) {
    TempDir temp;
    const fs::path root = temp.Path() / "Resources";
    Write(root / "Config" / "Text.json", "{\"a\":1}");
    Write(root / "Config" / "Text.json.meta", "meta");
    Write(root / "Sound" / "click.ogg", "OggS");
    Write(root / "Sound" / "click.wav", "RIFF");
    Write(temp.Path() / "secret.txt", "secret");
    fs::create_directory_symlink(temp.Path(), root / "outside");
    resources::SetRoot(root);

    EXPECT_EQ(resources::Load("Config/Text"), "{\"a\":1}");
    EXPECT_EQ(resources::Load("Config/Text.json"), "{\"a\":1}");
    EXPECT_EQ(resources::Load("Sound/click"), "OggS");  // the first by name of several
    EXPECT_TRUE(resources::Exists("Sound/click.wav"));
    for (const char* refused : {"", "Config/Missing", "Config", "../secret.txt", "Config/../../secret.txt",
                                "/etc/hostname", "outside/secret.txt", "Config\\Text.json"}) {
        EXPECT_EQ(resources::Load(refused), std::nullopt) << refused;
    }
}

TEST_F(System, AResourceLinkSwappedJustBeforeTheOpenCannotLeadOutOfTheRoot) {
    TempDir temp;
    const fs::path root = temp.Path() / "Resources";
    Write(root / "Config" / "Inside.json", "inside");
    Write(temp.Path() / "secret.json", "secret");
    fs::create_symlink(root / "Config" / "Inside.json", root / "Config" / "Text.json");
    resources::SetRoot(root);
    files::test_hooks::SetBeforeOpen([&](const fs::path&) {
        std::error_code ec;
        fs::remove(root / "Config" / "Text.json", ec);
        fs::create_symlink(temp.Path() / "secret.json", root / "Config" / "Text.json");
    });
    std::string error;
    EXPECT_EQ(resources::Load("Config/Text.json", &error), std::nullopt);
    EXPECT_NE(error.find("out of the root"), std::string::npos) << error;
}

TEST_F(System, AResourceThatCannotBeReadSaysWhatFailed) {
    TempDir temp;
    const fs::path root = temp.Path() / "Resources";
    fs::create_directories(root / "Config");
    ASSERT_EQ(mkfifo((root / "Config" / "Pipe.json").c_str(), 0600), 0);
    resources::SetRoot(root);
    std::string error;
    EXPECT_EQ(resources::Load("Config/Pipe.json", &error), std::nullopt);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_EQ(resources::Load("Config/Missing.json", &error), std::nullopt);
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST_F(System, ResourceRootComesFromSettings) {
    Env env;
    env.Set("GAME_RESOURCES_DIR", nullptr);
    env.Set("GAME_ASSET_ROOT", "/srv/assets");
    EXPECT_EQ(resources::Root(), fs::path("/srv/assets/Resources"));
    env.Set("GAME_RESOURCES_DIR", "/srv/res");
    EXPECT_EQ(resources::Root(), fs::path("/srv/res"));
    env.Set("GAME_RESOURCES_DIR", nullptr);
    env.Set("GAME_ASSET_ROOT", nullptr);
    EXPECT_EQ(resources::Root(), fs::path("assets/Resources"));
}

}  // namespace
}  // namespace eng
