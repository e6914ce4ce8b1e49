#include "app/desktop/shipped_level.h"

#include <memory>
#include <utility>

#include "data/config/global_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/startup_ports.h"

namespace desktop {

bool IsShippedLevel(int id) {
    for (const auto* row : Orvane::GlobalConfig::LevelCfgs()) {
        if (row != nullptr && row->id == id) return true;
    }
    return false;
}

namespace {

// The level asked for, over the level start the game installed.
struct ShippedLevelStart : Orvane::LevelStarts {
    ShippedLevelStart(std::shared_ptr<Orvane::LevelStarts> start, int id, std::function<void()> missing)
        : start(std::move(start)), id(id), missing(std::move(missing)) {}
    void LevelStart(bool retryOrNext) override {
        if (!IsShippedLevel(id)) {
            if (missing) missing();
            return;
        }
        if (auto* player = DataSaveManager::instance().GetData<PlayerSaveData>()) player->level = id;
        start->LevelStart(retryOrNext);
    }
    std::shared_ptr<Orvane::LevelStarts> start;
    int id;
    std::function<void()> missing;
};

// A player past the home-building unlock level would start in the lobby: the level asked for
// is played all the same, and its game page reports the start-up's end.
struct LevelInsteadOfLobby : Orvane::LobbyOpening {
    void OpenLobby(std::function<void()> /*progressDone*/) override {
        Orvane::DataPorts::Get<Orvane::LevelStarts>().LevelStart(false);
    }
};

// The records are in by the time this runs, and the first page not chosen yet.
struct PlayerAtLevel : Orvane::LaunchOptions {
    PlayerAtLevel(std::shared_ptr<Orvane::LaunchOptions> next, int level) : next(std::move(next)), level(level) {}
    void BeforeFirstPage() override {
        next->BeforeFirstPage();
        if (auto* player = DataSaveManager::instance().GetData<PlayerSaveData>()) player->level = level;
    }
    std::shared_ptr<Orvane::LaunchOptions> next;
    int level;
};

}  // namespace

void StartOnShippedLevel(int id, std::function<void()> missing) {
    using Orvane::DataPorts;
    DataPorts::Install<Orvane::LevelStarts>(
        std::make_shared<ShippedLevelStart>(DataPorts::Shared<Orvane::LevelStarts>(), id, std::move(missing)));
    DataPorts::Install<Orvane::LobbyOpening>(std::make_shared<LevelInsteadOfLobby>());
}

void StartAsPlayerAt(int level) {
    using Orvane::DataPorts;
    DataPorts::Install<Orvane::LaunchOptions>(
        std::make_shared<PlayerAtLevel>(DataPorts::Shared<Orvane::LaunchOptions>(), level));
}

}  // namespace desktop
