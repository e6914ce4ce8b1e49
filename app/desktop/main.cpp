/*
 * Runs the desktop program from its options to its exit code. ParseOptions settles what to show
 * and where data lives; main then opens the window and GL context, installs the renderer, and
 * builds one of a fixture level, a game page, the showcase or the whole game. Each turn of the
 * loop drains SDL's events into the InputMapper or the focus callbacks, advances the mapper, steps
 * the engine and presents the frame. Teardown runs in the reverse order of set-up, because the
 * renderer works through the GL context. Exit codes are 0 for success, 1 for a window, store or
 * screenshot failure, 2 for a bad option or choice, and 3 for no display.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/input_mapper.h"
#include "app/desktop/level_scene.h"
#include "app/desktop/shipped_level.h"
#include "app/preview/page_preview.h"
#include "app/showcase/showcase.h"
#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/startup/startup_registration.h"
#include "engine/core/log.h"
#include "engine/core/number.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/render/render.h"
#include "engine/scene/world.h"
#include "engine/system/paths.h"
#include "app/game/install_game.h"
#include "engine/system/screen.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "shop/purchase/shop_controller.h"

// The desktop window: the game's frames drawn with GLES 3 in a portrait window, the
// mouse and keys standing in for fingers and the accelerometer.
namespace {

// The time step for screenshot runs, in place of the measured one.
constexpr float kFrame = 1.0f / 60.0f;

// ParseOptions fills this and checks the combinations; main reads it, and changes only `buy`,
// which it clears once handled.
struct Options {
    int width = 720;
    int height = 1280;
    int frames = -1;  // run until closed
    // A path here also changes how the run goes: fixed time steps, no vsync, and an end once the
    // picture is taken.
    std::string screenshot;
    bool log = false;
    // Read only together with `showcase`.
    bool blur = false;
    bool showcase = false;  // the art showcase instead of the game
    // Empty means not given; ParseOptions puts a folder here before it returns true.
    std::filesystem::path dataDir;
    bool freshData = false;  // a throwaway data folder, removed at the end
    std::string page;   // a game page template in place of the showcase page
    int level = 0;      // the game started on this shipped level
    int playerLevel = 0;  // the game started with the records of a player at this level
    int fixture = 0;    // a fixture level in play instead of the game (desktop::kEveryLookLevel shows every look)
    // Handed to the fixture level's autoplayer; refused without a fixture.
    std::vector<int> taps;
    int language = 2;   // its labels' language
    int buy = 0;        // a shop row bought once the store has answered at start-up
};

// Reads "WxH", each side from 64 to 8192 inclusive. w and h are written only when both halves
// pass, so a failed call leaves the caller's size as it was; the environment setting relies on
// that to keep the default.
bool ParseSize(std::string_view text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto a = eng::number::ParseInt(text.substr(0, x));
    auto b = eng::number::ParseInt(text.substr(x + 1));
    if (!a || !b || *a < 64 || *b < 64 || *a > 8192 || *b > 8192) return false;
    w = *a;
    h = *b;
    return true;
}

// Returns false after printing the reason, and main then exits with 2. A bad GAME_WINDOW_SIZE is
// only reported, while a bad flag stops the run. The checks on combinations come after the loop,
// so the order of the flags does not matter.
bool ParseOptions(int argc, char** argv, Options& o) {
    // the window size is a setting first, a flag over it
    if (const char* env = std::getenv("GAME_WINDOW_SIZE"); env != nullptr && *env != '\0') {
        if (!ParseSize(env, o.width, o.height)) std::fprintf(stderr, "game_desktop: GAME_WINDOW_SIZE wants WxH, kept 720x1280\n");
    }
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // False for the last argument, so a flag that needs a value and has none falls through to
        // the final branch, which says so.
        bool hasValue = i + 1 < argc;
        if (arg == "--log") {
            o.log = true;
        } else if (arg == "--blur") {
            o.blur = true;
        } else if (arg == "--showcase") {
            o.showcase = true;
        } else if (arg == "--data" && hasValue) {
            o.dataDir = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], o.width, o.height)) {
                std::fprintf(stderr, "game_desktop: --size wants WxH (64..8192)\n");
                return false;
            }
        } else if (arg == "--frames" && hasValue) {
            auto n = eng::number::ParseInt(argv[++i]);
            if (!n || *n < 1) {
                std::fprintf(stderr, "game_desktop: --frames takes a whole number above 0\n");
                return false;
            }
            o.frames = *n;
        } else if (arg == "--player-level" && hasValue) {
            auto n = eng::number::ParseInt(argv[++i]);
            if (!n || *n <= 0) {
                std::fprintf(stderr, "game_desktop: --player-level takes a level above 0\n");
                return false;
            }
            o.playerLevel = *n;
        } else if ((arg == "--level" || arg == "--fixture") && hasValue) {
            auto n = eng::number::ParseInt(argv[++i]);
            if (!n || *n <= 0) {
                // i has already moved on to the value, so the flag's own name is one back.
                std::fprintf(stderr, "game_desktop: %s takes a level id above 0\n", argv[i - 1]);
                return false;
            }
            (arg == "--level" ? o.level : o.fixture) = *n;
        } else if (arg == "--taps" && hasValue) {
            std::string_view list = argv[++i];
            // Takes one number a turn: "12,13" adds 12 and leaves "13", then adds 13 and leaves
            // nothing. A comma at the very end is accepted, since the rest is then empty.
            while (!list.empty()) {
                const auto comma = list.find(',');
                auto n = eng::number::ParseInt(list.substr(0, comma));
                if (!n || *n < 0) {
                    std::fprintf(stderr, "game_desktop: --taps takes nail indexes separated by commas\n");
                    return false;
                }
                o.taps.push_back(*n);
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            }
        } else if (arg == "--page" && hasValue) {
            o.page = argv[++i];
        } else if (arg == "--language" && hasValue) {
            auto n = eng::number::ParseInt(argv[++i]);
            if (!n || *n < 0 || *n > 3) {
                std::fprintf(stderr, "game_desktop: --language takes 0 to 3\n");
                return false;
            }
            o.language = *n;
        } else if (arg == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (arg == "--buy" && hasValue) {
            auto n = eng::number::ParseInt(argv[++i]);
            if (!n || *n <= 0) {
                std::fprintf(stderr, "game_desktop: --buy takes a shop id above 0\n");
                return false;
            }
            o.buy = *n;
        } else {
            // Every flag that takes a value must be listed here as well as in its branch, or
            // leaving its value out is reported as an unknown option.
            static constexpr std::string_view kWithValue[] = {"--data",  "--size", "--frames",   "--level",     "--fixture", "--player-level",
                                                              "--taps",  "--page", "--language", "--screenshot", "--buy"};
            const bool wantsValue = std::find(std::begin(kWithValue), std::end(kWithValue), arg) != std::end(kWithValue);
            std::fprintf(stderr, wantsValue ? "game_desktop: %s wants a value\n" : "game_desktop: unknown option %s\n",
                         argv[i]);
            std::fprintf(stderr,
                         "usage: game_desktop [--size WxH] [--frames N] [--screenshot FILE.png] [--data DIR] [--log]"
                         " [--level ID] [--player-level N] [--showcase [--blur]] [--page ADDRESS [--language 0-3]]"
                         " [--fixture ID [--taps I,J,...]] [--buy SHOP_ID]\n");
            return false;
        }
    }
    // The shop is bought from through the game's own start-up, which the fixture, page and
    // showcase branches of main do not run.
    if (o.buy > 0 && (o.fixture > 0 || o.showcase || !o.page.empty())) {
        std::fprintf(stderr, "game_desktop: --buy buys in the game\n");
        return false;
    }
    if (!o.taps.empty() && o.fixture == 0) {
        std::fprintf(stderr, "game_desktop: --taps plays a --fixture level\n");
        return false;
    }
    // The picture is taken when the frame count equals `frames`; left at -1 it would never match
    // and the run would not end by itself.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 3;
    // A folder given with --data is used as it is, even with a level, and is not marked for
    // removal.
    if (o.dataDir.empty() && (o.level > 0 || o.playerLevel > 0)) {
        // a shipped level to look at: the player's own records stay as they are
        o.dataDir = std::filesystem::temp_directory_path() / ("game_desktop_level_" + std::to_string(::getpid()));
        // Process ids get used again, so a folder of the same name may be left from an earlier
        // run; its records would spoil the fresh start.
        std::filesystem::remove_all(o.dataDir);
        o.freshData = true;
    }
    if (o.dataDir.empty()) o.dataDir = eng::paths::Data();
    return true;
}

// Writes the current backend's pixels as a PNG. Returns false when there is no backend, the pixels
// can't be read, or the surface or the file can't be made.
bool SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    auto* backend = eng::render::CurrentBackend();
    if (backend == nullptr || !backend->ReadPixels(w, h, rgba)) return false;
    // The surface points into rgba instead of copying it, so the vector must stay alive and
    // unresized until the surface is freed. A row is w * 4 bytes, four to a pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The window and its drawable can differ on a high-density display: a 360x640 window may draw
// 720x1280 pixels. The engine gets the drawable size, and the mapper gets both, because mouse
// positions come in window units. Must run again whenever the size changes.
void ApplySize(SDL_Window* window, desktop::InputMapper& input) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    eng::screen::SetSize(dw, dh);
    input.SetWindowSize({ww, wh}, {dw, dh});
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    eng::log::SetStderr(o.log);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, and either X11 or Wayland is enough.
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        std::fprintf(stderr, "game_desktop: no display (DISPLAY is not set); use game_headless, or run under Xvfb\n");
        return 3;
    }
    // Mesa gives a GLES context through EGL on X11
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SDL then sends mouse events for touches as well, marked SDL_TOUCH_MOUSEID; the mapper drops
    // those and uses the finger events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "game_desktop: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Nail Puzzle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // With no window the context stays null too, so the one check below covers both failures.
    SDL_GLContext gl = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (gl == nullptr) {
        std::fprintf(stderr, "game_desktop: no GLES 3 window: %s\n", SDL_GetError());
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // A screenshot run has nobody watching and need not wait for the display's refresh.
    SDL_GL_SetSwapInterval(o.screenshot.empty() ? 1 : 0);

    desktop::InputMapper input;
    // Done before any scene is built, as the size SDL gave may not be the size asked for.
    ApplySize(window, input);
    // Text events are wanted only while a field is being edited; this lets the UI switch them on
    // and off without knowing SDL.
    eng::ui::InputField::SetTextInputSwitch([](bool on) {
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    });
    // SDL may start with text input on, so it is turned off until a field asks for it.
    SDL_StopTextInput();

    // Needs the GL context made above to be current.
    eng::render::SetBackend(eng::render::MakeGlBackend());
    // a wrong choice of what to show ends the run with this code, after the window has gone
    int failure = 0;
    // Declared at this level so that its `installed` handle keeps the fixture's rows and models
    // alive for the whole loop.
    desktop::LevelScene levelScene;
    // When several modes are given the first match wins: fixture, page, showcase, then the game.
    if (o.fixture > 0) {
        levelScene = desktop::StartLevelScene(o.fixture, o.taps);
        if (levelScene.driver == nullptr) {
            std::fprintf(stderr, "game_desktop: no fixture level %d\n", o.fixture);
            // The loop is skipped while failure is set, so control goes straight to the shared
            // teardown at the end.
            failure = 2;
        }
    } else if (!o.page.empty()) {
        // one game page over the showcase scene, for looking at a page's layout in each language
        showcase::RegisterAll();
        showcase::BuildLevelScene();
        preview::RegisterGamePages();
        preview::SetLanguage(o.language);
        std::string error;
        if (preview::BuildGamePage(o.page, &error) == nullptr) {
            std::fprintf(stderr, "game_desktop: %s\n", error.c_str());
            failure = 2;
        }
    } else if (o.showcase) {
        showcase::RegisterAll();
        showcase::BuildLevelScene();
        std::string error;
        eng::GameObject* page = showcase::BuildPage(showcase::kShowcasePage, &error);
        // A missing showcase page is only reported and the run goes on, unlike a missing game
        // page, which ends it.
        if (page == nullptr) std::fprintf(stderr, "game_desktop: %s\n", error.c_str());
        if (o.blur) showcase::AddBlurredBackdrop(page);
    } else {
        // the SDK's answers come from the desktop host, its store beside the game's data
        auto sdk = eng::host::DesktopHostOptions::FromEnvironment();
        // Under dataDir, so a throwaway folder takes this store with it when it is removed.
        sdk.storePath = o.dataDir / "sdk_store.db";
        eng::host::Install(eng::host::MakeDesktopHost(std::move(sdk)));
        Orvane::InstallGame();
        if (o.playerLevel > 0) desktop::StartAsPlayerAt(o.playerLevel);
        if (o.level > 0) {
            // The callback captures failure by reference, so a bad level ends the run whenever it
            // is reported: before the loop, or at the check after a step.
            desktop::StartOnShippedLevel(o.level, [&failure, id = o.level] {
                std::fprintf(stderr, "game_desktop: no shipped level %d (the level table has %zu rows)\n", id,
                             Orvane::GlobalConfig::LevelCfgs().size());
                failure = 2;
            });
        }
        std::string error;
        // A store that won't open ends the run here with 1, before the loop, so the window and
        // context are taken down on the spot.
        if (!Orvane::StartGame(o.dataDir, &error)) {
            std::fprintf(stderr, "game_desktop: cannot open the store: %s\n", error.c_str());
            eng::render::SetBackend(nullptr);
            SDL_GL_DeleteContext(gl);
            SDL_DestroyWindow(window);
            SDL_Quit();
            return 1;
        }
    }

    bool running = true;
    int frame = 0;
    Uint64 freq = SDL_GetPerformanceFrequency();
    // Taken just before the loop, so the first measured step leaves out the time spent loading.
    Uint64 last = SDL_GetPerformanceCounter();
    while (running && failure == 0) {
        SDL_Event e;
        // The queue is emptied before the step, so everything that has arrived counts in this
        // frame.
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_QUIT) {
                running = false;
            } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
                // the phone's host going to the background: the game saves before it returns
                eng::SendApplicationFocus(false);
            } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
                eng::SendApplicationFocus(true);
            } else if (e.type == SDL_APP_TERMINATING) {
                running = false;
            } else if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The mapper lets go of its fingers first, then the game hears that focus
                        // is lost.
                        input.CancelAll();
                        eng::SendApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: eng::SendApplicationFocus(true); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: ApplySize(window, input); break;
                    default: break;
                }
            } else {
                // What the mapper does not recognise is dropped; its return value is not needed
                // here.
                input.Handle(e);
            }
        }
        // Once asked to quit, no further frame is stepped or drawn.
        if (!running) break;
        // Has to follow the events and come before the step: a wheel pinch or shake begun by this
        // frame's events counts its first frame here, and the mapper's counters are set with that
        // in mind.
        input.BeginFrame();
        Uint64 now = SDL_GetPerformanceCounter();
        // A screenshot run moves in fixed steps however long drawing takes, so three frames are
        // 0.05 seconds of game time. Otherwise it is real seconds: 16,000,000 ticks at
        // 1,000,000,000 a second give 0.016.
        float dt = o.screenshot.empty() ? static_cast<float>(now - last) / static_cast<float>(freq) : kFrame;
        last = now;
        eng::loop::Step(dt);
        ++frame;
        // a purchase to try the store's settings by hand, once start-up's store requests went
        if (o.buy > 0 && eng::Time::UnscaledTimeSinceStart() >= 3.0) {
            // The table may not be loaded, and a missing table is reported the same way as a
            // missing row.
            const auto& table = GameConfig::ConfigData::game_shop;
            if (const auto* row = table ? table->GetById(o.buy) : nullptr) {
                std::printf("game_desktop: buying shop row %d\n", o.buy);
                Orvane::ShopController::instance().Buy(*row, nullptr, "Desktop");
            } else {
                std::fprintf(stderr, "game_desktop: no shop row %d\n", o.buy);
                failure = 2;
            }
            // Cleared whether or not the row was found, so the purchase is tried once.
            o.buy = 0;
        }
        // Catches a failure set during the step or by the purchase, before a screenshot is taken
        // or the frame presented.
        if (failure != 0) break;
        if (!o.screenshot.empty() && frame == o.frames) {
            // Read before the swap, since the back buffer's contents are undefined after it.
            bool saved = SaveScreenshot(o.screenshot);
            if (!saved) std::fprintf(stderr, "game_desktop: could not write %s\n", o.screenshot.c_str());
            else std::printf("screenshot: %s after %d frames\n", o.screenshot.c_str(), frame);
            running = false;
            if (!saved) {
                // A picture that can't be written returns 1, so this path does its own teardown; a
                // saved one breaks out to the shared teardown below.
                eng::SendApplicationQuit();
                eng::render::SetBackend(nullptr);
                SDL_GL_DeleteContext(gl);
                SDL_DestroyWindow(window);
                SDL_Quit();
                return 1;
            }
            break;
        }
        SDL_GL_SwapWindow(window);
        // Checked after the swap, so a run of N frames presents all N.
        if (o.frames > 0 && frame >= o.frames) running = false;
        // pace to the target frame rate (vsync does most of it when the driver has it)
        int target = eng::Time::TargetFrameRate();
        // A target of zero or less means no pacing here.
        if (target > 0) {
            double budget = 1.0 / target;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            // Spent time is counted from before the step and includes any wait in the swap. At a
            // target of 60 the budget is about 16.67 ms; with 10 spent, the 6.67 left is cut to a
            // 6 ms delay, so the cut never adds time.
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    // closing the window quits through the app's quit callbacks
    eng::SendApplicationQuit();
    // The renderer goes while its context still exists, then the context, the window and SDL
    // itself.
    eng::render::SetBackend(nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    // Only a folder that ParseOptions made for this run is removed, not one the user named. With
    // the error_code overload a failed removal does not throw, and the exit code stands.
    if (o.freshData) {
        std::error_code ignored;
        std::filesystem::remove_all(o.dataDir, ignored);
    }
    return failure;
}
