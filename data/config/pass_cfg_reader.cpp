#include "data/config/pass_cfg_reader.h"

#include <algorithm>

namespace GameConfig {

int Game_PassCfgReader::GetMaxLevelByTheme(int theme) {
    if (auto it = maxLevelDic_.find(theme); it != maxLevelDic_.end()) return it->second;
    int max = 0;
    for (const Game_PassCfg& row : game_pass) {
        if (row.ThemeId == theme) max = std::max(max, row.Level);
    }
    maxLevelDic_[theme] = max;
    return max;
}

void Game_PassCfgReader::LoadCfg() {
    if (isLoad_) return;
    isLoad_ = true;
    for (Game_PassCfg& row : game_pass) _cfgDic[{row.ThemeId, row.Level}] = &row;
}

Game_PassCfg* Game_PassCfgReader::GetCfgByThemIdAndLevel(int Theme, int Level) {
    LoadCfg();
    auto it = _cfgDic.find({Theme, Level});
    return it == _cfgDic.end() ? nullptr : it->second;
}

std::vector<Game_PassCfg*> Game_PassCfgReader::FindAllCffByTheme(int PpassTheme) {
    std::vector<Game_PassCfg*> rows;
    rows.reserve(30);
    for (Game_PassCfg& row : game_pass) {
        if (row.ThemeId == PpassTheme) rows.push_back(&row);
    }
    return rows;
}

}  // namespace GameConfig
