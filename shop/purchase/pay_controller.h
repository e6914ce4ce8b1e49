#pragma once

#include "data/config/shop_rows.h"
#include "data/sdk/sdk_records.h"
#include "framework/core/singleton.h"

namespace Orvane {

// The store exchange: sends a store row to the SDK ("Pay_ToPay") and hands a paid answer
// ("Pay_PayFinish") to the shop, which grants it once per purchase token.
class PayController : public Singleton<PayController> {
public:
    PayController();
    ~PayController();

    void init();
    void toPay(const GameConfig::Game_ShopCfg& data);
    void onPayFinish(const EventCall& call);

private:
    int ownerId_;
    bool subscribed_ = false;
};

}  // namespace Orvane
