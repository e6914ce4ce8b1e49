#include "shop/pages/shop_pages_install.h"

#include <functional>
#include <memory>
#include <utility>

#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/pages/shop_page_ports.h"
#include "puzzle/state/puzzle_ports.h"
#include "shop/pages/gift_bottom_strip.h"
#include "shop/pages/offer_pages.h"
#include "shop/pages/shop_pages_registration.h"
#include "shop/purchase/shop_install.h"

namespace Orvane {
namespace {

// The win and fail pages offer no-ads before an interstitial. Without a page manager the
// flow goes on at once, as if the offer was closed, so it never waits on a page that cannot show.
struct LiveNoAdsOffer : NoAdsOffer {
    void Open(std::function<void()> closeAction) override {
        const int id = UIConfig::GetId(UIConfig::UIGiftPackNoAdPage);
        if (id == 0 || !UIManager::instance().IsInited()) {
            if (closeAction) closeAction();
            return;
        }
        auto vo = std::make_shared<UIGiftPackNoAdPageVo>();
        vo->closeAction = std::move(closeAction);
        UIManager::instance().PushView(id, vo);
    }
};

}  // namespace

void InstallShopPages() {
    RegisterShopPageComponents();
    PuzzlePorts::Install<GiftBottomStrip>(std::make_shared<LiveGiftBottomStrip>());
    PuzzlePorts::Install<NoAdsOffer>(std::make_shared<LiveNoAdsOffer>());
    // the starter and upgrade pages are registered now, so the lobby may offer them
    LobbyPorts::Install<ShopQueries>(MakeShopQueries(true));
}

}  // namespace Orvane
