/*
 * Draws offer pages from a pool and opens them. The configured rows supply page names, while
 * Pages() ties each known name to its validity check and its way of opening; a row with no entry
 * there is dropped when the pool is filtered. A round runs IsHaveRandomGiftBox, GetRandomGiftBox,
 * then OpenRandomGiftPackPage, and since the draw itself neither refills nor filters, the check
 * has to come first. The shop controller's isOpenRandomGift flag carries the box's part in the
 * opening.
 */
#include "shop/piggy/random_gift_box.h"

#include <algorithm>
#include <functional>

#include "data/config/config_data.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "lobby/home/lobby_ports.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;

constexpr int kStarterPack = 2001;
constexpr int kUpgradePack = 2002;
constexpr int kFromRandomGift = 2;

void Push(const char* page) { UIManager::instance().ShowView(UIConfig::GetId(page)); }

// One offer page the box may open: when it may, how it opens, and whether the page it opens
// reports the box as where it came from.
struct GiftPage {
    const char* name;
    std::function<bool()> valid;
    std::function<void()> open;
    bool fromBox;
};

// Built on the first call and then kept, so the pointers Find hands out stay good. The ports are
// fetched inside the lambdas, at each call, so one installed later or replaced is picked up.
const std::vector<GiftPage>& Pages() {
    static const std::vector<GiftPage> pages = {
        {"UICollectionPersonalGiftPackPage", [] { return LobbyPorts::Get<CollectionPersonalQueries>().IsShowGift(); },
         [] { LobbyPorts::Get<CollectionPersonalQueries>().OpenGiftPageUI(kFromRandomGift); }, true},
        {"UIGiftWinningStreakChargePage", [] { return LobbyPorts::Get<WinningStreakQueries>().IsShowChargeGiftEnter(); },
         [] { PubSubManager::instance().Publish(Ev::WinningStreakCharge_Openpage); }, true},
        {"UIShopPage", [] { return true; }, [] { Push("UIShopPage"); }, false},
        {"UIGiftUnlimitSupplyPage",
         [] { return LobbyPorts::Get<UnlimitSupplyQueries>().IsShowUnlimitSupplyEnter(); },
         [] { PubSubManager::instance().Publish(Ev::UnlimitSupple_Openpage); }, true},
        {"UICollectionRaceGiftPackPage1", [] { return LobbyPorts::Get<CollectionRaceQueries>().IsShowGift(); },
         [] { LobbyPorts::Get<CollectionRaceQueries>().OpenGiftPageUI(kFromRandomGift); }, true},
        {"UIGiftPackStarterPage", [] { return ShopController::instance().CheckGiftPackCanBuy(kStarterPack); },
         [] { Push("UIGiftPackStarterPage"); }, true},
        {"UIGiftSweetKitchenPage1",
         [] { return LobbyPorts::Get<SweetKitchenQueries>().IsShowSweetKitchenEnter(); },
         [] { PubSubManager::instance().Publish(Ev::SweetKitchen_Openpage); }, false},
        {"UIGiftRechargeRebatePage",
         [] { return LobbyPorts::Get<RechargeRebateQueries>().IsShowRechargeRebateEnter(); },
         [] { PubSubManager::instance().Publish(Ev::RechargeRebate_Openpage); }, false},
        {"UIGiftPackUpgradePage", [] { return ShopController::instance().CheckGiftPackCanBuy(kUpgradePack); },
         [] { Push("UIGiftPackUpgradePage"); }, true},
    };
    return pages;
}

const GiftPage* Find(const std::string& name) {
    const auto& pages = Pages();
    const auto it = std::find_if(pages.begin(), pages.end(), [&name](const GiftPage& p) { return name == p.name; });
    return it == pages.end() ? nullptr : &*it;
}

}  // namespace

RandomGiftBox::RandomGiftBox() : random(eng::random::NewSeed()) {}

// Copies the rows, so the pool does not depend on the table staying loaded. No offer is checked
// yet; that waits for IsHaveRandomGiftBox.
void RandomGiftBox::Init() {
    giftPacks.clear();
    if (auto& table = GameConfig::ConfigData::game_randomgiftbox) {
        for (const auto* row : table->GetAll()) giftPacks.push_back(*row);
    }
    availablePacks = giftPacks;
}

bool RandomGiftBox::IsHaveRandomGiftBox() {
    // The refill comes before the filter, so a pool drawn empty can answer true at once. If the
    // filter leaves nothing, the next call refills and asks every offer again.
    if (availablePacks.empty()) availablePacks = giftPacks;
    std::erase_if(availablePacks, [](const auto& row) { return !IsRandomGiftPackValid(row.UIPageName); });
    return !availablePacks.empty();
}

const GameConfig::Game_RandomGiftBoxCfg* RandomGiftBox::GetRandomGiftBox() {
    if (availablePacks.empty()) return nullptr;
    // The result is used as an index unchecked, so the upper bound must be exclusive: three rows
    // give 0, 1 or 2.
    const int index = random.Range(0, static_cast<int>(availablePacks.size()));
    // A copy, because the erase below would leave a reference into the pool pointing at another
    // row or past the end.
    const std::string page = availablePacks[static_cast<std::size_t>(index)].UIPageName;
    availablePacks.erase(availablePacks.begin() + index);
    // the row itself lives in the full table, which outlasts the pool
    const auto it = std::find_if(giftPacks.begin(), giftPacks.end(),
                                 [&page](const auto& row) { return row.UIPageName == page; });
    // The pointer is good until the next Init clears the table. Rows that share a page name all
    // come back as the first of them.
    return it == giftPacks.end() ? nullptr : &*it;
}

bool RandomGiftBox::IsRandomGiftPackValid(const std::string& uiPageName) {
    const GiftPage* page = Find(uiPageName);
    return page != nullptr && page->valid();
}

// Does not ask again whether the offer is on, so a page drawn while valid opens even if its offer
// has ended since.
void RandomGiftBox::OpenRandomGiftPackPage(const std::string& uiPageName) {
    auto& shop = ShopController::instance();
    // Raised before open() runs, so a page that reads the flag while opening finds it set. Nothing
    // here lowers it afterwards for a page marked fromBox.
    shop.isOpenRandomGift = true;
    const GiftPage* page = Find(uiPageName);
    if (page == nullptr) {
        shop.isOpenRandomGift = false;
        QuenraLogger::LogError("没有配置跳转礼包！！！");
    } else {
        if (!page->fromBox) shop.isOpenRandomGift = false;
        page->open();
    }
    QuenraLogger::LogWarning("展示随机礼包：" + uiPageName);
}

std::vector<std::string> RandomGiftBox::PoolPages() const {
    std::vector<std::string> names;
    for (const auto& row : availablePacks) names.push_back(row.UIPageName);
    return names;
}

}  // namespace Orvane
