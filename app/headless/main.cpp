#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/startup_registration.h"
#include "engine/core/log.h"
#include "engine/core/number.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/net/http.h"
#include "engine/scene/world.h"
#include "engine/system/paths.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_manager.h"
#include "app/game/install_game.h"

// The headless runner: the game's own start-up, from the first scene to the first page,
// without a window; then a number of frames of play, and the quit that saves everything.
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// start-up bounds its own waits; this only stops a runner that would never end
constexpr int kStartFrameLimit = 60 * 60;

struct Options {
    int frames = 120;
    bool log = false;
    std::filesystem::path dataDir;
};

bool ParseOptions(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--log") {
            out.log = true;
        } else if (arg == "--headless") {
            // scripts/run passes it on; this runner is headless anyway
        } else if ((arg == "--frames" || arg == "--data") && i + 1 < argc) {
            std::string_view value = argv[++i];
            if (arg == "--data") {
                out.dataDir = value;
            } else if (auto n = eng::number::ParseInt(value); n && *n >= 0) {
                out.frames = *n;
            } else {
                std::fprintf(stderr, "game_headless: --frames takes a whole number\n");
                return false;
            }
        } else {
            std::fprintf(stderr, "usage: game_headless [--frames N] [--data DIR] [--log]\n");
            return false;
        }
    }
    if (out.dataDir.empty()) out.dataDir = eng::paths::Data();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    // headless runs are silent: the game still opens a device, SDL's dummy one
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // the engine log stays on, but only --log shows it on the terminal
    eng::log::SetStderr(options.log);

    // on the desktop the SDK's answers come from the desktop host, which keeps its store
    // orders beside the game's data but apart from it, as the phone's store does
    auto sdk = eng::host::DesktopHostOptions::FromEnvironment();
    sdk.storePath = options.dataDir / "sdk_store.db";
    eng::host::Install(eng::host::MakeDesktopHost(std::move(sdk)));

    Orvane::InstallGame();
    std::string error;
    if (!Orvane::StartGame(options.dataDir, &error)) {
        std::fprintf(stderr, "game_headless: cannot open the store: %s\n", error.c_str());
        return 1;
    }
    int frame = 0;
    for (; !Orvane::FirstPageShown() && frame < kStartFrameLimit; ++frame) eng::loop::Step(kFrame);
    if (!Orvane::FirstPageShown()) {
        std::fprintf(stderr, "game_headless: the first page did not open in %d frames\n", frame);
        return 1;
    }
    std::puts(fmt::format("start-up: first page after {0} frames", frame).c_str());
    for (int i = 0; i < options.frames; ++i) eng::loop::Step(kFrame);

    if (Orvane::LevelManager* driver = Orvane::LevelController::instance().GetLevelManager()) {
        std::puts(fmt::format("level: {0} in play, {1} nails", Orvane::LevelManager::PlayLevelId(),
                              driver->NailObjs().size())
                      .c_str());
    } else {
        std::puts("level: none in play");
    }
    auto& saves = DataSaveManager::instance();
    auto* player = saves.GetData<PlayerSaveData>();
    eng::SendApplicationQuit();
    std::puts(fmt::format("records: {0} loaded, player level {1}, uid {2}, login days {3}", saves.allDatas().size(),
                          player->level, player->uid, player->total_login_day)
                  .c_str());
    const std::string backend = eng::net::BackendBaseUrl();
    std::puts(fmt::format("backend: {0}", backend.empty() ? "none (GAME_BACKEND_URL unset)" : backend).c_str());
    std::puts(fmt::format("ran {0} frames after start-up; saved to {1}", options.frames,
                          (options.dataDir / "prefs.db").string())
                  .c_str());
    return 0;
}
