#pragma once

#include "data/config/seasonal_event_rows.h"
#include "framework/ui/ui_data.h"

namespace Orvane {

// The Easter level the level page shows.
struct UIEasterLevelPageVo : UIVo {
    int levelId = 1;
};

// The exchange row the exchange tip confirms.
struct UIEasterExchangeTipVo {
    const GameConfig::Game_EasterExchangCfg* exchangeCfg = nullptr;
};

}  // namespace Orvane
