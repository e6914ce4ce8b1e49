/*
 * Joins the event bus to the purchase SDK. One handler set up by init() takes a shop row and
 * starts a payment or a subscription with the SDK; the other takes the SDK's answer and passes a
 * successful one to ShopController. Granting and record keeping are left to the shop, and a failed
 * answer ends here with a log line.
 */
#include "shop/purchase/pay_controller.h"

#include <any>

#include <fmt/format.h>

#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/purchase_texts.h"
#include "engine/core/object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "shop/purchase/purchase_numbers.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_ids.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
using Config = GameGlobalEventConfig;

}  // namespace

PayController::PayController() : ownerId_(eng::NextObjectId()) {}

PayController::~PayController() {
    // Both handlers capture this, so they must leave the bus before the object is gone. The check
    // skips the step when the bus has no instance.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(ownerId_);
}

void PayController::init() {
    QuenraLogger::Log("[PayController][init]");
    // A repeated init() stops here, so the two handlers are registered a single time.
    if (subscribed_) return;
    subscribed_ = true;
    auto& bus = PubSubManager::instance();
    bus.Register(Config::Pay_ToPay, ownerId_, PayloadHandler(
                                                  [this](const std::any& p) {
                                                      // The pointer form of any_cast yields null for a
                                                      // payload of another type, so such an event is
                                                      // dropped instead of throwing.
                                                      if (const auto* row = std::any_cast<GameConfig::Game_ShopCfg>(&p))
                                                          toPay(*row);
                                                  },
                                                  this, 1));
    bus.Register(Config::Pay_PayFinish, ownerId_, PayloadHandler(
                                                      [this](const std::any& p) {
                                                          if (const auto* call = std::any_cast<EventCall>(&p))
                                                              onPayFinish(*call);
                                                      },
                                                      this, 2));
}

void PayController::toPay(const GameConfig::Game_ShopCfg& data) {
    QuenraLogger::Log(fmt::format("[PayType]{0}", data.PayType));
    // A row with a PayType other than these two makes no SDK call.
    if (data.PayType == static_cast<int>(ShopPayType::Subscribe)) {
        NimbetSDK::instance().toSubscribe(data.IAPId);
    } else if (data.PayType == static_cast<int>(ShopPayType::Pay)) {
        NimbetSDK::instance().toPay(data.IAPId);
    }
}

void PayController::onPayFinish(const EventCall& call) {
    const auto* info = std::any_cast<PayInfo>(&call.data);
    // A success code without a PayInfo counts as a failure too, so info can be dereferenced below.
    if (call.code != EventCall::kSuccess || info == nullptr) {
        QuenraLogger::LogWarning("购买失败：" + call.msg);
        return;
    }
    // the token masked and the purchase text left out: both name the order
    QuenraLogger::LogWarning(fmt::format("购买成功：{0}  数量: {1}  Token: {2}", info->productId,
                                         PurchaseNumbers::Units(info->quantity), SDK::MaskToken(info->purchaseToken)));
    ShopController::instance().OnStorePurchase(*info);
}

}  // namespace Orvane
