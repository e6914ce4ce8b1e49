#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/core/log.h"
#include "engine/core/number.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/net/http.h"
#include "engine/loop/loop.h"
#include "engine/storage/store.h"
#include "engine/system/paths.h"

// The headless runner: boots what exists of the game without a window, loads the
// player's records and the config tables, steps frames and saves on the way out.
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kConfigFrameLimit = 5000;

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
    // the engine log stays on, but only --log shows it on the terminal
    eng::log::SetStderr(options.log);

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    const std::string storePath = (options.dataDir / "prefs.db").string();
    if (auto status = eng::storage::OpenDefault(storePath); !status) {
        std::fprintf(stderr, "game_headless: cannot open %s: %s\n", storePath.c_str(), status.error.c_str());
        return 1;
    }

    // on the desktop the SDK's answers come from the desktop host, which keeps its store
    // orders beside the game's data but apart from it, as the phone's store does
    auto sdk = eng::host::DesktopHostOptions::FromEnvironment();
    sdk.storePath = options.dataDir / "sdk_store.db";
    eng::host::Install(eng::host::MakeDesktopHost(std::move(sdk)));

    auto& saves = DataSaveManager::instance();
    saves.LoadData();
    auto* player = saves.GetData<PlayerSaveData>();

    bool configReady = false;
    GameConfig::ConfigData::Step1([&] { configReady = true; });
    int frame = 0;
    for (; !configReady && frame < kConfigFrameLimit; ++frame) eng::loop::Step(kFrame);
    if (!configReady) {
        std::fprintf(stderr, "game_headless: config tables did not arrive\n");
        return 1;
    }
    for (int i = 0; i < options.frames; ++i) eng::loop::Step(kFrame);

    const bool saved = saves.SaveData();
    std::puts(fmt::format("records: {0} loaded, player level {1}", saves.allDatas().size(), player->level).c_str());
    std::puts(fmt::format("config: {0} tables in {1} frames, {2} levels, {3} texts", GameConfig::ConfigData::kTableCount,
                          frame, GameConfig::ConfigData::game_level->GetAll().size(),
                          GameConfig::ConfigData::game_language->GetAll().size())
                  .c_str());
    const std::string backend = eng::net::BackendBaseUrl();
    std::puts(fmt::format("backend: {0}", backend.empty() ? "none (GAME_BACKEND_URL unset)" : backend).c_str());
    std::puts(fmt::format("ran {0} frames; saved to {1}{2}", options.frames, storePath, saved ? "" : " (FAILED)").c_str());
    return saved ? 0 : 1;
}
