#pragma once

#include <functional>
#include <string>

#include "data/config/shop_rows.h"

namespace Orvane {

// What a feature applies of its own when one of its shop rows is paid (a pass unlocked, a
// piggy bank broken, levels opened): one handler per range of shop ids, registered by the
// feature's controller at start-up. The shop calls it exactly once per purchase token,
// whichever way the purchase reached it (the live answer, an unacknowledged order, a
// restore), inside the commit that grants and books the purchase, so it must only change
// records and the inventory; showing pages is for the page's own callback. A row without a
// handler has nothing of a feature to apply.
class ShopCompletions {
public:
    using Handler = std::function<void(const GameConfig::Game_ShopCfg& row, const std::string& token)>;
    // Whether the purchase can be completed now; one that cannot is neither granted, booked
    // nor acknowledged, so the store lists it again at the next start.
    using Ready = std::function<bool(const GameConfig::Game_ShopCfg& row, const std::string& token)>;

    // Shop ids first to last, both included. A range that overlaps one registered before
    // is refused (logged): two features must not both complete one row.
    static bool Register(int firstId, int lastId, Handler handler, Ready ready = {});
    // Runs the row's handler, if any; a handler that throws is logged and the grant goes on.
    static void Complete(const GameConfig::Game_ShopCfg& row, const std::string& token);
    static bool Has(int shopId);
    // True for a row without a handler or without a readiness check.
    static bool IsReady(const GameConfig::Game_ShopCfg& row, const std::string& token);
};

}  // namespace Orvane
