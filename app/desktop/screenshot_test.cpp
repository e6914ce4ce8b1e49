#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <string>

// Runs the desktop window in its screenshot mode and looks at the picture. Needs a
// display (CI runs Xvfb with Mesa); without one the cases are skipped.
namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<SDL_Color> px;
    SDL_Color At(float fx, float fy) const {  // fractions from the top left
        int x = std::clamp(static_cast<int>(fx * static_cast<float>(w)), 0, w - 1);
        int y = std::clamp(static_cast<int>(fy * static_cast<float>(h)), 0, h - 1);
        return px[static_cast<size_t>(y) * w + x];
    }
};

bool Load(const std::string& path, Picture& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s == nullptr) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (rgba == nullptr) return false;
    out.w = rgba->w;
    out.h = rgba->h;
    out.px.resize(static_cast<size_t>(out.w) * out.h);
    for (int y = 0; y < out.h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < out.w; ++x) out.px[static_cast<size_t>(y) * out.w + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    SDL_FreeSurface(rgba);
    return true;
}

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// Runs the window with extra flags and loads what it wrote.
bool Shoot(const std::string& flags, Picture& out) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("shot_" + std::to_string(::getpid()) + "_" + std::to_string(flags.size()) + ".png"))
                           .string();
    // the GL driver keeps its allocations to the end; that is not ours to report
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_DESKTOP_BINARY) +
                      " --size 360x640 --frames 4 --screenshot " + path + " " + flags;
    bool ok = std::system(cmd.c_str()) == 0 && Load(path, out);
    std::filesystem::remove(path);
    return ok;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(Shoot("--showcase", pic_));
    }
    Picture pic_;
};

int Brightness(SDL_Color c) { return (c.r + c.g + c.b) / 3; }

TEST_F(ScreenshotTest, TheSceneAndThePageDrawAtTheWindowSize) {
    EXPECT_EQ(pic_.w, 360);
    EXPECT_EQ(pic_.h, 640);
    // not blank: many distinct colours across the picture
    std::set<int> colours;
    for (size_t i = 0; i < pic_.px.size(); i += 97) colours.insert(pic_.px[i].r / 8 * 1024 + pic_.px[i].g / 8 * 32 + pic_.px[i].b / 8);
    EXPECT_GT(colours.size(), 40u);
}

TEST_F(ScreenshotTest, TheSkyIsBlueAboveAndThePanelIsLightBelow) {
    SDL_Color sky = pic_.At(0.5f, 0.01f);
    EXPECT_GT(sky.b, sky.r) << "sky";
    SDL_Color panel = pic_.At(0.12f, 0.93f);
    EXPECT_GT(Brightness(panel), 180) << "panel";
}

TEST_F(ScreenshotTest, LabelsLeaveTextPixelsInTheirRows) {
    // the four language rows: dark glyph pixels on the light rows
    int dark = 0;
    for (int y = static_cast<int>(pic_.h * 0.78f); y < static_cast<int>(pic_.h * 0.86f); ++y) {
        for (int x = static_cast<int>(pic_.w * 0.1f); x < static_cast<int>(pic_.w * 0.6f); ++x) {
            if (Brightness(pic_.px[static_cast<size_t>(y) * pic_.w + x]) < 120) ++dark;
        }
    }
    EXPECT_GT(dark, 30);
}

// How much neighbouring pixels differ across the middle of the picture.
long Roughness(const Picture& p) {
    long sum = 0;
    for (int y = p.h / 4; y < p.h / 2; ++y) {
        for (int x = 1; x < p.w; ++x) {
            SDL_Color a = p.px[static_cast<size_t>(y) * p.w + x], b = p.px[static_cast<size_t>(y) * p.w + x - 1];
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    }
    return sum;
}

TEST_F(ScreenshotTest, ABlurredCaptureBehindThePageSmoothsTheSceneAway) {
    Picture blurred;
    ASSERT_TRUE(Shoot("--showcase --blur", blurred));
    EXPECT_LT(Roughness(blurred) * 3, Roughness(pic_));
    // the page itself stays sharp on top of it
    EXPECT_GT(Brightness(blurred.At(0.12f, 0.93f)), 180);
}

}  // namespace

// The game itself: its first frames show the start-up page over its sky-blue ground, with
// the logo above and the bar below.
TEST(StartupScreenshotTest, TheStartUpPageCoversTheWindowWithItsLogoAndBar) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    const auto data = std::filesystem::temp_directory_path() / ("shot_data_" + std::to_string(::getpid()));
    Picture pic;
    ASSERT_TRUE(Shoot("--data " + data.string(), pic));
    std::filesystem::remove_all(data);
    const SDL_Color ground = pic.At(0.05f, 0.05f);
    EXPECT_GT(ground.b, ground.r);
    EXPECT_GT(Brightness(ground), 150);
    // the logo's letters differ from the ground somewhere in its band
    int differing = 0;
    for (float x = 0.2f; x < 0.8f; x += 0.01f) {
        const SDL_Color c = pic.At(x, 0.36f);
        if (std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > 60) ++differing;
    }
    EXPECT_GT(differing, 5);
}

// A wrong choice of what to show ends the run with a message and a code a script can see,
// never a window left running on the showcase.
TEST(DesktopOptionsTest, AWrongLevelPageOrOptionExitsWithAMessage) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    struct Case {
        const char* flags;
        const char* message;
    };
    const Case cases[] = {
        {"--bogus", "unknown option --bogus"},
        {"--level", "--level wants a value"},
        {"--level zero", "--level takes a level id above 0"},
        {"--level 99999", "no shipped level 99999"},
        {"--fixture 999", "no fixture level 999"},
        {"--taps 1,2", "--taps plays a --fixture level"},
        {"--buy none", "--buy takes a shop id above 0"},
        {"--showcase --buy 5001", "--buy buys in the game"},
        {"--buy 99999", "no shop row 99999"},
        {"--page Assets/Adr/Template/UI/NoSuchPage.template", "NoSuchPage"},
    };
    const auto err = std::filesystem::temp_directory_path() / ("options_" + std::to_string(::getpid()) + ".txt");
    for (const Case& c : cases) {
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_DESKTOP_BINARY) +
                                " --size 360x640 --frames 600 " + c.flags + " 2> " + err.string();
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << c.flags;
        std::ifstream in(err);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find(c.message), std::string::npos) << c.flags << " said: " << said;
    }
    std::filesystem::remove(err);
}

// Any shipped level, not only the fixtures, is one command away, drawn over its game page.
TEST(DesktopOptionsTest, AShippedLevelStartsInTheGame) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    Picture pic;
    ASSERT_TRUE(Shoot("--level 420 --frames 240", pic));
    std::set<int> colours;
    for (size_t i = 0; i < pic.px.size(); i += 97) colours.insert(pic.px[i].r / 8 * 1024 + pic.px[i].g / 8 * 32 + pic.px[i].b / 8);
    EXPECT_GT(colours.size(), 40u) << "a level with its nails, not the empty start-up ground";
}

// A player past the home-building unlock level starts in the lobby; --level must still play
// the level asked for, and a level that does not exist must still end the run with a message.
TEST(DesktopOptionsTest, LevelIsObeyedForAPlayerWhoseGameStartsInTheLobby) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    const auto tmp = std::filesystem::temp_directory_path();
    const auto data = tmp / ("options_lobby_player_" + std::to_string(::getpid()));
    const auto err = tmp / ("options_lobby_player_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove_all(data);
    auto run = [&](const std::string& flags, std::string& said) {
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_DESKTOP_BINARY) +
                                " --size 360x640 --data " + data.string() + " " + flags + " 2> " + err.string();
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        said.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string said;
    // the first run leaves the player at level 30, past the unlock level
    ASSERT_EQ(run("--frames 240 --level 30", said), 0) << said;
    EXPECT_NE(run("--frames 600 --level 99999", said), 0) << said;
    EXPECT_NE(said.find("no shipped level 99999"), std::string::npos) << said;
    // the remote settings' log switch would silence the lobby's line
    setenv("GAME_LOG_FORCE", "1", 1);
    EXPECT_EQ(run("--frames 240 --log --level 40", said), 0) << said;
    unsetenv("GAME_LOG_FORCE");
    EXPECT_EQ(said.find("lobby InitView"), std::string::npos) << "the lobby opened in place of level 40";
    std::filesystem::remove_all(data);
    std::filesystem::remove(err);
}
