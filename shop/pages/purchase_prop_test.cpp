/*
 * Drives the buy button against a simulated store and checks prices, repeated taps, cancelled
 * sheets, refused taps and template binding. A test starts the world first, with its own store
 * options where delay or outcome matters, then builds a button, binds a row and taps. Time moves
 * only when a test advances it, so the state between a tap and the store's answer can be checked.
 * Results are read from purchase tokens, held items and order counts.
 */
#include "shop/pages/purchase_prop.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registration.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_manager.h"
#include "shop/pages/shop_pages_registration.h"
#include "shop/purchase/purchase_test_world.h"

namespace Orvane {
namespace {

using DesktopPurchases = eng::host::DesktopHostOptions::Purchases;

class PurchasePropTest : public shop_testing::PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        // A fixed clock keeps the results the same whatever day the tests run.
        At(1710054000);
        // Text 303 is the only one known here. Language id 2 selects its third entry, "Locked",
        // which the refused-tap test expects.
        LanguageManager::SetTextLookup([](int id) -> std::optional<LanguageTexts> {
            if (id == 303) return LanguageTexts{"未解锁", "未解鎖", "Locked", "ロック中"};
            return std::nullopt;
        });
        LanguageManager::SetLanguageId(2);
        pages.Build();
        // The tip page needs a template before it can open, and a single Text is enough for these
        // checks.
        pages.WritePage(1004, R"({"name": "Text", "components": ["Text"]})");
        RegisterShopPageComponents();
    }
    // A button as card templates carry it: the button, its image and a price label below.
    PurchaseProp* MakeButton() {
        // PurchaseProp is added last because Bind looks for the AButton and the label only once;
        // parts added after it would not be found.
        auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("Purchase_Btn", pages.frame);
        go->AddComponent<eng::ui::Image>();
        go->AddComponent<AButton>();
        auto* label = eng::GameObject::CreateWith<eng::ui::RectTransform>("Number", go);
        label->AddComponent<eng::ui::Text>();
        return go->AddComponent<PurchaseProp>();
    }
    static std::string PriceOf(PurchaseProp* button) { return button->price->GetText(); }
    // A tap as the player makes it, past the button's debounce.
    void Tap(PurchaseProp* button) {
        button->btnBuy->TouchCallback();
        AdvanceTime(0.3f);
    }
    // A token is recorded before the store has answered, so this counts purchases started, while
    // Held shows what was delivered.
    static int Journalled() { return static_cast<int>(Record().purchaseTokens.size()); }

    testing::PageWorld pages;
};

TEST_F(PurchasePropTest, ThePriceIsTheTablesUntilTheStoreListsItsOwn) {
    Start();
    auto* button = MakeButton();
    button->SetData(&Row(5002), "Shop");
    EXPECT_EQ(PriceOf(button), "$1.99");
    Shop().shopPayList.push_back(ShopPayItem{"p5002", "HK$15.00", 15000000});
    // The label does not follow the store's list by itself; UpdateView has to ask for the price
    // again.
    button->UpdateView();
    EXPECT_EQ(PriceOf(button), "HK$15.00");
}

TEST_F(PurchasePropTest, OnePressIsOnePurchaseWhileTheStoresSheetIsOpen) {
    auto options = StoreOptions();
    // Three taps take 0.9 seconds, well inside the 2 second wait, so the second and third both
    // meet pending_.
    options.storeSeconds = 2.0f;
    Start(options);
    auto* button = MakeButton();
    button->SetData(&Row(5002), "Shop");
    Tap(button);
    EXPECT_TRUE(button->IsPending());
    Tap(button);
    Tap(button);
    EXPECT_EQ(Journalled(), 1);
    AdvanceTime(3.0f);
    EXPECT_FALSE(button->IsPending());
    // Each purchase of 5002 gives 220 of item 1, so the second one below brings it to 440.
    EXPECT_EQ(Held(1), 220);
    // answered: the next press is the next purchase
    Tap(button);
    AdvanceTime(3.0f);
    EXPECT_EQ(Held(1), 440);
    EXPECT_EQ(Shop().CheckOrderNum("5002"), 2);
}

TEST_F(PurchasePropTest, ACanceledSheetLetsTheButtonBuyAgain) {
    auto options = StoreOptions();
    options.purchases = DesktopPurchases::Cancel;
    Start(options);
    auto* button = MakeButton();
    button->SetData(&Row(5002), "Shop");
    Tap(button);
    AdvanceTime(1.0f);
    // The button stays enabled and keeps its row, so only Pay_PayFinish can have ended the wait: a
    // cancelled sheet must send it too.
    EXPECT_FALSE(button->IsPending());
    EXPECT_EQ(Held(1), 0);
}

TEST_F(PurchasePropTest, ACurrencyPackIsBoughtAtOnceAndNeverWaits) {
    Start();
    // The stock is given before the taps so that both purchases can go through.
    ItemController::instance().AddItem(1, 600, "test");
    auto* button = MakeButton();
    int bought = 0;
    button->SetSuccessCB([&](const GameConfig::Game_ShopCfg&) { ++bought; });
    button->SetData(&Row(5003), "Shop");
    Tap(button);
    EXPECT_FALSE(button->IsPending());
    Tap(button);
    // The second tap came with no time for a store answer in between, and each purchase ran the
    // callback and gave one of item 3.
    EXPECT_EQ(bought, 2);
    EXPECT_EQ(Held(3), 2);
}

TEST_F(PurchasePropTest, ARefusedTapBuysNothingAndSaysWhatTheCardAsks) {
    Start();
    // -1 is the button's default and 0 the edge of the "greater than 0" test in Buy; both refuse
    // silently.
    const struct {
        int tipsId;
        bool tipShown;
    } cases[] = {{303, true}, {-1, false}, {0, false}};
    for (const auto& c : cases) {
        auto* button = MakeButton();
        button->SetData(&Row(5002), "Shop");
        button->SetCanBuy(false);
        button->SetBuyFailTipsLanguageId(c.tipsId);
        Tap(button);
        EXPECT_EQ(Journalled(), 0) << c.tipsId;
        EXPECT_EQ(UIManager::instance().IsShowView(1004), c.tipShown) << c.tipsId;
        if (c.tipShown) {
            // The any is kept in a local because the any_cast below returns a pointer into it.
            const std::any shownText = UIManager::instance().GetUI(1004)->GetBackData();
            const auto* text = std::any_cast<std::string>(&shownText);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text, "Locked");
            // The case with a tip runs first, so its page must be closed or the next two cases
            // would still find it shown.
            UIManager::instance().CloseView(1004, false, PopupType::None);
            AdvanceTime(0.5f);
        }
    }
}

TEST_F(PurchasePropTest, AnUnboundButtonLogsAndBuysNothing) {
    Start();
    auto* button = MakeButton();
    button->SetData(nullptr, "Shop");
    EXPECT_TRUE(Log().Contains("Purchase_Btn no data"));
    Tap(button);
    EXPECT_TRUE(Log().Contains("无内购配置信息！！！"));
    EXPECT_EQ(Journalled(), 0);
    // a missing row keeps the binding it had
    button->SetData(&Row(5002), "Shop");
    button->SetData(nullptr, "Win_1");
    EXPECT_EQ(button->ShopId(), 5002);
    // The new scene is dropped along with the missing row, as SetData returns before it stores
    // either.
    EXPECT_EQ(button->tempScene, "Shop");
}

TEST_F(PurchasePropTest, ATemplateBoundButtonBindsItselfWhenEnabled) {
    Start();
    const struct {
        int goodsid;
        const char* scene;
        int bound;
    } cases[] = {{5002, "NoAds_4001", 5002}, {0, "NoAds_4001", 0}, {5002, "", 0}};
    for (const auto& c : cases) {
        auto* button = MakeButton();
        // Switching off and on again makes OnEnable run with the fields set; when the component
        // was added, goodsid was still 0 and nothing was bound.
        button->GetGameObject()->SetActive(false);
        button->goodsid = c.goodsid;
        button->scene = c.scene;
        button->GetGameObject()->SetActive(true);
        EXPECT_EQ(button->ShopId(), c.bound) << c.goodsid << " " << c.scene;
    }
}

TEST_F(PurchasePropTest, AButtonWithoutAPriceLabelStillBuys) {
    Start();
    // With no Text below it the price reference stays empty. UpdateView then returns early, and
    // Buy never looks at the label.
    auto* go = eng::GameObject::CreateWith<eng::ui::RectTransform>("Bare", pages.frame);
    go->AddComponent<eng::ui::Image>();
    go->AddComponent<AButton>();
    auto* button = go->AddComponent<PurchaseProp>();
    button->SetData(&Row(5002), "Shop");
    Tap(button);
    AdvanceTime(2.0f);
    EXPECT_EQ(Held(1), 220);
}

}  // namespace
}  // namespace Orvane
