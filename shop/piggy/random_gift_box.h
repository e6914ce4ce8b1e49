#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/config/shop_rows.h"
#include "engine/system/random.h"
#include "framework/core/singleton.h"

namespace Orvane {

// The pool behind the gift box that may fly across the game page: the offer pages of its
// table, each drawn once per pass through the pool and only while its own offer is on.
class RandomGiftBox : public Singleton<RandomGiftBox> {
public:
    RandomGiftBox();

    // Takes the table's rows in id order; the pool starts full.
    void Init();
    // Whether a page can be drawn now: refills an empty pool, then drops the pages whose
    // offer is off (they stay out until the next refill).
    bool IsHaveRandomGiftBox();
    // A page drawn uniformly from the pool, which it leaves; null when the pool is empty.
    const GameConfig::Game_RandomGiftBoxCfg* GetRandomGiftBox();
    static bool IsRandomGiftPackValid(const std::string& uiPageName);
    static void OpenRandomGiftPackPage(const std::string& uiPageName);

    // Tests replay the draws with a seed.
    void Seed(std::uint64_t seed) { random = eng::Random(seed); }
    std::vector<std::string> PoolPages() const;

private:
    std::vector<GameConfig::Game_RandomGiftBoxCfg> giftPacks;
    std::vector<GameConfig::Game_RandomGiftBoxCfg> availablePacks;
    eng::Random random;
};

}  // namespace Orvane
