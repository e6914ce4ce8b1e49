#pragma once

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/config/progress_event_rows.h"
#include "data/config/table_reader.h"

namespace GameConfig {

// The season-pass table, answered by theme.
class Game_PassCfgReader : public TConfig<Game_PassCfg> {
    GAME_CONFIG_READER_BODY(Game_PassCfg, game_pass)

public:
    // The highest Level among the theme's rows; 0 for a theme without rows. Cached per theme.
    int GetMaxLevelByTheme(int theme);
    // Null for a pair the table does not hold. Of two rows with one pair the later wins.
    Game_PassCfg* GetCfgByThemIdAndLevel(int Theme, int Level);
    // The theme's rows in file order; empty when there is none.
    std::vector<Game_PassCfg*> FindAllCffByTheme(int PpassTheme);

private:
    void LoadCfg();

    std::unordered_map<int, int> maxLevelDic_;
    std::map<std::pair<int, int>, Game_PassCfg*> _cfgDic;
    bool isLoad_ = false;
};

}  // namespace GameConfig
