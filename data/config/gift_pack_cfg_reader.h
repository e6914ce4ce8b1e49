#pragma once

#include <vector>

#include "data/config/shop_rows.h"
#include "data/config/table_reader.h"

// The in-game gift strips.
enum class UIGiftPackType {
    None = 0,
    AddHolePack = 1,
    BreakGlassPack = 2,
    ClearPack = 3,
    UnlockBoxPack = 4,
    RevivePack = 5,
    Win = 6
};

namespace GameConfig {

class Game_GiftPackCfgReader : public TConfig<Game_GiftPackCfg> {
    GAME_CONFIG_READER_BODY(Game_GiftPackCfg, game_giftpack)

public:
    // The packs a strip offers, in file order; a list of the caller's own, which it may
    // reorder. Empty, never null, when the strip has none.
    std::vector<Game_GiftPackCfg*> FindGiftPackByType(UIGiftPackType uiGiftPackType) {
        std::vector<Game_GiftPackCfg*> found;
        for (Game_GiftPackCfg& row : game_giftpack) {
            if (row.ShopType == static_cast<int>(uiGiftPackType)) found.push_back(&row);
        }
        return found;
    }
};

}  // namespace GameConfig
