/*
 * Sells a single prop or box unlock and hands the result to the running game. InitEvent finds the
 * widgets and wires the buttons; InitView then fills vo from the payload, and the click handlers
 * work from it. A row from OfferOf supplies the texts, sprite and tracking names for the chosen
 * type. The ad button reaches GrantAndUse through the reward callback, the card button right after
 * spending a card. GrantAndUse speaks to the game through bus events and then closes the page.
 */
#include "puzzle/pages/ui_game_prop_page.h"

#include <string>

#include "data/items/item_controller.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/pages/child_lookup.h"
#include "puzzle/pages/page_reward.h"
#include "puzzle/pages/shop_page_ports.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;

// The defaults mean "nothing": id 0 gives empty text, and an empty icon leaves the sprite as it
// is.
struct Offer {
    int title = 0;
    int desc = 0;
    const char* icon = "";
    const char* scene = "";
    const char* adButton = "";
};

// BreakItem, for example, gives title 7004, description 7030 and scene "Prop_2". An unlisted type
// gets a blank Offer, so callers need no extra check.
Offer OfferOf(PropType type) {
    switch (type) {
        case PropType::AddSpareSlot:
            return {5003, 7029, "Items/icon_item_slot_big", "Prop_1", "Ad_prop_1"};
        case PropType::BreakItem:
            return {7004, 7030, "Items/icon_item_hammer_big", "Prop_2", "Ad_prop_2"};
        case PropType::ClearNail:
            return {7005, 7031, "Items/icon_item_magnet_big", "Prop_3", "Ad_prop_3"};
        case PropType::UnlockBox:
            return {5018, 5019, "Box/box_empty", "Box", "Ad_box"};
        default:
            return {};
    }
}

std::string Text(int id) { return id != 0 ? LanguageManager::GetLanguageTxt(id) : std::string(); }

}  // namespace

void UIGamePropPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    titleText = FindChildComponent<eng::ui::Text>(go, "Panel/TitleText");
    itemImg = FindChildComponent<eng::ui::Image>(go, "Panel/Item");
    adText = FindChildComponent<eng::ui::Text>(go, "Panel/BtnGroup/Ad/Text");
    descText = FindChildComponent<eng::ui::Text>(go, "Panel/Desc");
    numberText = FindChildComponent<eng::ui::Text>(go, "Panel/BtnGroup/AdCard/Number");
    closeBtn = FindChildComponent<AButton>(go, "Panel/CloseBtn");
    adCardBtn = FindChildComponent<AButton>(go, "Panel/BtnGroup/AdCard/Btn");
    adBtn = FindChildComponent<AButton>(go, "Panel/BtnGroup/Ad/Btn");
    if (closeBtn) closeBtn->SetClickCallback([this] { Close(); });
    if (adCardBtn) adCardBtn->SetClickCallback([this] { OnAdCardBtnClick(); });
    if (adBtn) adBtn->SetClickCallback([this] { OnAdBtnClick(); });
    // The card path can open the shop on top of this page, so a purchase there must reorder the
    // buttons while the page is still up.
    PubSubManager::instance().Register(Config::Shop_BuyCharge, *this, PlainHandler(this, &UIGamePropPage::SortCardGroup));
}

void UIGamePropPage::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast yields null on a type mismatch instead of throwing. That case
    // and a null shared_ptr both fall back to a default payload, so vo is set from here on.
    const auto* payload = std::any_cast<std::shared_ptr<UIGamePropPageVo>>(&Data());
    vo = payload != nullptr && *payload ? *payload : std::make_shared<UIGamePropPageVo>();
    const Offer offer = OfferOf(vo->propType);
    if (titleText) titleText->SetText(Text(offer.title));
    if (descText) descText->SetText(Text(offer.desc));
    if (itemImg && *offer.icon != '\0') itemImg->SetSpriteName(offer.icon);
    if (numberText) numberText->SetText("x1");
    if (adText) adText->SetText(Text(18));
    SortCardGroup();
    // Close publishes the event that has the banner considered again.
    NimbetSDK::instance().HideBanner();
}

void UIGamePropPage::Close() {
    UIBase::Close();
    PubSubManager::instance().Publish(Config::EventId_Game_CheckIsShowBanner);
}

eng::Transform* UIGamePropPage::CardGroup() const {
    // The wired button is "AdCard/Btn", so its parent is what stands beside "Ad" in BtnGroup.
    // Moving the button itself would change nothing in that order.
    return adCardBtn ? adCardBtn->GetTransform()->GetParent() : nullptr;
}

// A player who never paid sees the card offer first.
void UIGamePropPage::SortCardGroup() {
    if (eng::Transform* group = CardGroup()) group->SetSiblingIndex(PuzzlePorts::Get<PurchaseQueries>().HasPurchasedAnyItem() ? 1 : 0);
}

void UIGamePropPage::OnAdBtnClick() {
    if (!vo) return;
    // The reward can arrive after the page is gone, hence the weak handle instead of a captured
    // this.
    eng::Weak<UIGamePropPage> self(this);
    ShowPageReward(*this, OfferOf(vo->propType).adButton, [self] {
        if (self) self->GrantAndUse();
    });
}

void UIGamePropPage::OnAdCardBtnClick() {
    if (!vo) return;
    // Without a card nothing is granted. The page stays open under the shop with vo intact, so the
    // player can come back and try again.
    if (!ItemController::instance().UseItem(kItemUniversalCard, 1, OfferOf(vo->propType).scene)) {
        UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIShopPage));
        return;
    }
    GrantAndUse();
}

void UIGamePropPage::GrantAndUse() {
    const PropType type = vo->propType;
    const std::string scene = OfferOf(type).scene;
    auto& bus = PubSubManager::instance();
    if (type == PropType::AddSpareSlot || type == PropType::BreakItem || type == PropType::ClearNail) {
        const int itemId = vo->itemId;
        // The prop enters the inventory first and is taken out by the callback inside PropUseInfo.
        // Until the receiver runs that callback, the player keeps the prop.
        ItemController::instance().AddItem(itemId, 1, scene);
        if (ItemController::instance().GetItemCount(itemId) >= 1) {
            bus.Publish(Config::EventId_Game_ClickProp, type);
            // Captures copies of the id and scene and not the page, because Close runs below and
            // the callback may be called later.
            bus.Publish(Config::EventId_Game_UseProp, PropUseInfo{type, [itemId, scene] {
                                                                      ItemController::instance().UseItem(itemId, 1, scene);
                                                                      PubSubManager::instance().Publish(
                                                                          Config::EventId_Game_UpdateProp);
                                                                  }});
        }
    } else if (type == PropType::UnlockBox) {
        // Without an int in param there is no position to unlock; no event goes out, but the page
        // still closes.
        if (const int* lockId = std::any_cast<int>(&vo->param)) bus.Publish(Config::EventId_Game_SetMatchObjUnlock, *lockId);
    }
    Close();
}

}  // namespace Orvane
