#include "shop/pages/offer_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/time/event_calendar.h"
#include "framework/ui/ui_manager.h"
#include "lobby/home/lobby_ports.h"
#include "lobby/home/open_page.h"
#include "puzzle/pages/shop_page_ports.h"
#include "shop/pages/shop_pages_install.h"
#include "shop/purchase/shop_install.h"
#include "shop/pages/shop_pages_test_world.h"

namespace Orvane {
namespace {

using namespace shop_pages_testing;

constexpr int kStarter = 4005;
constexpr int kNoAdOffer = 4006;
constexpr int kNoAdPack = 4009;
constexpr int kUpgrade = 4012;

class OfferPagesTest : public ShopPagesWorld {
protected:
    void SetUp() override {
        ShopPagesWorld::SetUp();
        auto options = StoreOptions();
        options.storeSeconds = 1.5f;
        Start(options);
        AdvanceTime(3.0f);
    }
    UIBase* Open(int id, std::any vo = {}) {
        UIManager::instance().PushView(id, std::move(vo));
        StepUntil([id] { return UIManager::instance().IsShowView(id); }, 120);
        AdvanceTime(0.5f);
        return UIManager::instance().GetUI(id);
    }
    static bool Shown(int id) { return UIManager::instance().IsShowView(id); }
    static AButton* Button(UIBase* page, const char* path) {
        eng::GameObject* go = page->GetGameObject()->FindChild(path);
        return go != nullptr ? go->GetComponent<AButton>() : nullptr;
    }
    // Presses as an impatient player does while the store's sheet is open.
    void PressThrice(AButton* button) {
        for (int i = 0; i < 3; ++i) {
            button->TouchCallback();
            AdvanceTime(0.3f);
        }
        AdvanceTime(2.0f);
    }
    static int Tokens() { return static_cast<int>(Record().purchaseTokens.size()); }
};

// Every offer button, pressed again and again while the store answers, buys its pack once.
TEST_F(OfferPagesTest, EachOfferButtonLeadsToOnePurchase) {
    const struct {
        int page;
        const char* button;
        const char* order;
    } cases[] = {{kStarter, "Panel/Btn", "2001"},
                 {kNoAdOffer, "Panel/BtnGroup/BtnBuy", "4003"},
                 {kNoAdPack, "Panel/Purchase_Btn", "4001"}};
    int tokens = 0;
    for (const auto& c : cases) {
        UIBase* page = Open(c.page, c.page == kNoAdOffer ? std::any(std::make_shared<UIGiftPackNoAdPageVo>()) : std::any());
        ASSERT_NE(page, nullptr) << c.page;
        AButton* button = Button(page, c.button);
        ASSERT_NE(button, nullptr) << c.page;
        PressThrice(button);
        EXPECT_EQ(Tokens(), ++tokens) << c.page;
        EXPECT_EQ(Shop().CheckOrderNum(c.order), 1) << c.page;
        AdvanceTime(2.0f);
    }
}

TEST_F(OfferPagesTest, TheNoAdsOfferGoesOnWithTheOpenersFlowOnceAndNotAfterABuy) {
    int goneOn = 0;
    auto vo = std::make_shared<UIGiftPackNoAdPageVo>();
    vo->closeAction = [&] { ++goneOn; };
    UIBase* page = Open(kNoAdOffer, vo);
    ASSERT_NE(page, nullptr);
    Button(page, "Panel/BtnGroup/BtnCancel")->TouchCallback();
    AdvanceTime(0.5f);
    EXPECT_FALSE(Shown(kNoAdOffer));
    EXPECT_EQ(goneOn, 1);
    // bought: the page closes at the booking and the opener stays where it was (4003 is one
    // subscription of its group, so once held it is no longer for sale)
    auto second = std::make_shared<UIGiftPackNoAdPageVo>();
    second->closeAction = [&] { ++goneOn; };
    page = Open(kNoAdOffer, second);
    Button(page, "Panel/BtnGroup/BtnBuy")->TouchCallback();
    AdvanceTime(3.0f);
    EXPECT_EQ(Shop().CheckOrderNum("4003"), 1);
    EXPECT_FALSE(Shown(kNoAdOffer));
    EXPECT_EQ(goneOn, 1);
}

TEST_F(OfferPagesTest, TheStarterPageShowsTwiceThePriceAsTheListPrice) {
    UIBase* page = Open(kStarter);
    ASSERT_NE(page, nullptr);
    auto* origin = page->GetGameObject()->FindChild("Panel/OriginPrice")->GetComponent<eng::ui::Text>();
    EXPECT_EQ(origin->GetText(), "5.98");
    auto* price = page->GetGameObject()->FindChild("Panel/Btn/Number")->GetComponent<eng::ui::Text>();
    EXPECT_FALSE(price->GetText().empty());
    ASSERT_FALSE(shown->empty());
    EXPECT_EQ(shown->back().scene, "StarterPack");
}

TEST_F(OfferPagesTest, ALockedUpgradePackSaysWhyAndBuysNothing) {
    Record().orderList["2001"] = 1;
    Player().level = 1;
    Shop().UpdateUpgradeShops();
    UIBase* page = Open(kUpgrade);
    ASSERT_NE(page, nullptr);
    auto* upgrade = dynamic_cast<UIGiftPackUpgradePage*>(page);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(upgrade->IsUnLock());
    EXPECT_TRUE(page->GetGameObject()->FindChild("Panel/Btn/Lock")->ActiveSelf());
    EXPECT_TRUE(page->GetGameObject()->FindChild("Panel/LockTips")->ActiveSelf());
    Button(page, "Panel/Btn")->TouchCallback();
    AdvanceTime(2.0f);
    EXPECT_EQ(Tokens(), 0);
    EXPECT_TRUE(Shown(1004));
}

TEST_F(OfferPagesTest, TheUpgradePageClosesAtOnceWithoutAPackToOffer) {
    for (const auto* row : GameConfig::ConfigData::game_shop->GetAllNoSort())
        if (row->id >= 2002 && row->id <= 2999) Record().orderList[std::to_string(row->id)] = 1;
    Shop().UpdateUpgradeShops();
    UIManager::instance().PushView(kUpgrade);
    AdvanceTime(1.0f);
    EXPECT_FALSE(Shown(kUpgrade));
}

TEST_F(OfferPagesTest, BuyingNoAdsOnTheLobbysOfferSwingsTheHammerThenClosesAndRunsOnClosed) {
    int closed = 0;
    auto vo = std::make_shared<UIVo>();
    vo->OnClosed = [&] { ++closed; };
    UIBase* page = Open(kNoAdPack, vo);
    ASSERT_NE(page, nullptr);
    AButton* buy = Button(page, "Panel/Purchase_Btn");
    buy->TouchCallback();
    // the store answers after its delay, counted from when the page's loads let the sheet open
    ASSERT_TRUE(StepUntil([] { return Shop().CheckOrderNum("4001") == 1; }, 60 * 5));
    EXPECT_FALSE(buy->IsInteractable());
    AdvanceTime(1.5f);
    EXPECT_FALSE(Shown(kNoAdPack));
    EXPECT_EQ(closed, 1);
}

// The lobby's starter and upgrade offers follow the shop once the pages are in: the starter
// pack until it is bought on its page, then the upgrade pack from the next midnight on.
TEST_F(OfferPagesTest, TheLobbyOffersTheStarterPackThenTheUpgradePackOnceThePagesAreIn) {
    InstallShop();
    EXPECT_FALSE(LobbyPorts::Get<ShopQueries>().IsShowStarterGiftPack()) << "no pages yet";
    InstallShopPages();
    auto& lobby = LobbyPorts::Get<ShopQueries>();
    EXPECT_TRUE(lobby.IsShowStarterGiftPack());
    EXPECT_FALSE(lobby.IsShowUpgradeGiftPack());

    OpenPageByName("UIGiftPackStarterPage");
    ASSERT_TRUE(StepUntil([] { return Shown(kStarter); }, 120));
    AdvanceTime(0.5f);
    Button(UIManager::instance().GetUI(kStarter), "Panel/Btn")->TouchCallback();
    ASSERT_TRUE(StepUntil([] { return Shop().CheckOrderNum("2001") == 1; }, 60 * 5));
    EXPECT_FALSE(lobby.IsShowStarterGiftPack());
    EXPECT_FALSE(lobby.IsShowUpgradeGiftPack()) << "the upgrade pack waits for the next midnight";
    using Quenra::UI::Util::EventCalendar;
    At(EventCalendar::NextLocalMidnight(EventCalendar::Now()));
    EXPECT_TRUE(lobby.IsShowUpgradeGiftPack());
    OpenPageByName("UIGiftPackUpgradePage");
    EXPECT_TRUE(StepUntil([] { return Shown(kUpgrade); }, 120));

    Player().level = 1;  // below the starter unlock neither is offered
    EXPECT_FALSE(lobby.IsShowUpgradeGiftPack());
}

// The win and fail pages' offer before an interstitial is the no-ads offer page once the
// pages are in: the flow goes on when the player closes it, once.
TEST_F(OfferPagesTest, TheLevelPagesNoAdsOfferOpensThePageAndGoesOnWhenItCloses) {
    InstallShopPages();
    int goneOn = 0;
    PuzzlePorts::Get<NoAdsOffer>().Open([&goneOn] { ++goneOn; });
    ASSERT_TRUE(StepUntil([] { return Shown(kNoAdOffer); }, 120));
    EXPECT_EQ(goneOn, 0) << "the flow waits for the page";
    AdvanceTime(0.5f);
    Button(UIManager::instance().GetUI(kNoAdOffer), "Panel/CloseBtn")->TouchCallback();
    AdvanceTime(0.5f);
    EXPECT_FALSE(Shown(kNoAdOffer));
    EXPECT_EQ(goneOn, 1);
}

}  // namespace
}  // namespace Orvane
