#pragma once

// The shipped level tables read straight from assets/ into the game's config, for the
// tests that play or look at the shipped levels through the driver. Header only: tests use it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "tools/levelgen/level_files.h"

namespace levelgen {

template <typename Reader>
std::unique_ptr<Reader> ReadShippedTable(const std::string& file) {
    std::string text;
    EXPECT_TRUE(ReadText("assets/Adr/Config/" + file + ".json", text)) << file;
    return GameConfig::BuildReader<Reader>(text);
}

inline void InstallShippedLevelTables() {
    using namespace GameConfig;
    using Orvane::GlobalConfig;
    ConfigData::game_level = ReadShippedTable<Game_LevelCfgReader>("Game_LevelCfg");
    ConfigData::game_buildlevel = ReadShippedTable<Game_BuildLevelCfgReader>("Game_BuildLevelCfg");
    ConfigData::game_easterlevel = ReadShippedTable<Game_EasterLevelCfgReader>("Game_EasterLevelCfg");
    ConfigData::game_level_item = ReadShippedTable<Game_Level_ItemCfgReader>("Game_Level_ItemCfg");
    GlobalConfig::LevelCfgs() = ConfigData::game_level->GetAll();
    GlobalConfig::BuildLevelCfgs() = ConfigData::game_buildlevel->GetAll();
    GlobalConfig::EasterLevelCfgs() = ConfigData::game_easterlevel->GetAll();
}

inline void ClearShippedLevelTables() {
    using namespace GameConfig;
    using Orvane::GlobalConfig;
    GlobalConfig::LevelCfgs().clear();
    GlobalConfig::BuildLevelCfgs().clear();
    GlobalConfig::EasterLevelCfgs().clear();
    ConfigData::game_level.reset();
    ConfigData::game_buildlevel.reset();
    ConfigData::game_easterlevel.reset();
    ConfigData::game_level_item.reset();
}

}  // namespace levelgen
