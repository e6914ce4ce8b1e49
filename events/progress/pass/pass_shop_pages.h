#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/config/shop_rows.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "events/progress/pass/pass_page_vo.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/ui_anim_page.h"

// The pass shop page sells what still makes sense of the three pass products in the running
// cycle; after a purchase it shows the pass rewards, closes and opens the track page with the
// unlock. The tips page is the animated rules page.
namespace Orvane {

class UIPassShopPage : public UIBase {
public:
    UIPassShopPage() = default;
    UIPassShopPage(const UIPassShopPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void BuyPass();
    void BuyHeightPass();
    void BuyUpgratePass();
    void BuyFinish(const GameConfig::Game_ShopCfg& cfg);
    void AfterGetAawrd(int shopId);
    void RefreshShopUI();
    void RefreshUI();
    void OnLanguageUpdate();

protected:
    void OnDisable() override;

private:
    void Buy(int shopId);
    void Label(const char* name, const std::string& text);
    void Show(const char* name, bool on);

    eng::Weak<AButton> closeBtn;
    eng::Weak<eng::ui::Text> time_text;
    eng::Weak<AButton> buyBtn1;
    eng::Weak<AButton> buyBtn2;
    eng::Weak<AButton> buyBtn3;
    std::map<std::string, eng::Weak<eng::ui::Text>> textsCatch;
    std::shared_ptr<UIPassShopPageVo> vo;
    int timeTicket_ = 0;
};

class UIPassShopPage1 : public UIPassShopPage {
public:
    UIPassShopPage1() = default;
    UIPassShopPage1(const UIPassShopPage1&) = default;
};

class UIPassShopPage2 : public UIPassShopPage {
public:
    UIPassShopPage2() = default;
    UIPassShopPage2(const UIPassShopPage2&) = default;
};

class UIPassTipsPage : public UIAnimPage_1 {
public:
    UIPassTipsPage() = default;
    UIPassTipsPage(const UIPassTipsPage&) = default;

    // The title, four items, two arrows and the continue button's label, in that order.
    void UpdateTranform() override;
};

class UIPassTipsPage1 : public UIPassTipsPage {
public:
    UIPassTipsPage1() = default;
    UIPassTipsPage1(const UIPassTipsPage1&) = default;
};

class UIPassTipsPage2 : public UIPassTipsPage {
public:
    UIPassTipsPage2() = default;
    UIPassTipsPage2(const UIPassTipsPage2&) = default;
};

// The pass pages, rows and cells, for the page manager and templates.
void RegisterPassComponents();

}  // namespace Orvane
