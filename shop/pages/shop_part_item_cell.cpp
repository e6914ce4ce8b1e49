/*
 * Fills one frame of the shop with a title and a section, and passes later language changes and
 * refreshes on to that section. SetData picks the section's template by index, copies it into the
 * slot and hands it the ids, the frame object and the scene. Until SetData has run, refreshes and
 * language changes are ignored.
 */
#include "shop/pages/shop_part_item_cell.h"

#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "shop/pages/shop_sections.h"

namespace Orvane {

void ShopPartItemCell::InitEvent() {
    ABehaviour::InitEvent();
    // SetTitle looks titles up by index in this list, so without InitEvent it finds no entry and
    // leaves the text as it is.
    shopTitle = ShopSections::TitleIds();
    eng::GameObject* go = GetGameObject();
    if (!titleText) {
        if (auto* t = go->FindChild("Title/txtTitle")) titleText = t->GetComponent<eng::ui::Text>();
    }
    if (!title_Bg) {
        if (auto* t = go->FindChild("Title/bg")) title_Bg = t->GetComponent<eng::ui::Image>();
    }
}

void ShopPartItemCell::SetData(const ShopPartItemData& itemData) {
    data = itemData;
    GetGameObject()->SetActive(true);
    // A negative index becomes a huge unsigned value, so the size checks below reject it too.
    const auto index = static_cast<std::size_t>(data.index);
    eng::GameObject* slot = Content.Get();
    // An occupied slot is left alone: a second SetData replaces the stored data and title but
    // makes no second section.
    if (slot != nullptr && slot->ChildCount() == 0 && index < Templates.size() && Templates[index]) {
        eng::GameObject* copy = eng::Instantiate(*Templates[index].Get(), slot);
        copy->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        copy->SetActive(true);
        if (auto* section = copy->GetComponent<ShopPartItem>()) {
            section->SetData(data.Ids, GetGameObject(), data.scene);
            section->SetExScrollRect(data.parentScrollRect.Get());
            shopPartItemList.emplace_back(section);
        }
    }
    SetTitle();
    isSetData = true;
    languageId = LanguageManager::LanguageId();
}

void ShopPartItemCell::SetTitle() {
    const auto index = static_cast<std::size_t>(data.index);
    // An index without a background name has its title bar switched off.
    if (index < bgs.size() && !bgs[index].empty()) {
        if (auto* t = titleText.Get(); t != nullptr && index < shopTitle.size()) {
            t->SetText(LanguageManager::GetLanguageTxt(shopTitle[index]));
        }
        if (auto* bg = title_Bg.Get()) bg->SetSpriteName(bgs[index]);
    } else if (auto* bg = title_Bg.Get()) {
        if (auto* bar = bg->GetGameObject()->Parent()) bar->SetActive(false);
    }
}

void ShopPartItemCell::OnEnable() {
    // A disabled frame is not registered for the language event, so the stored id is compared here
    // to catch up on a change made meanwhile.
    if (isSetData && languageId != LanguageManager::LanguageId()) {
        languageId = LanguageManager::LanguageId();
        UpdateLanguage();
    }
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Language_Update, *this,
                                       PlainHandler(this, &ShopPartItemCell::UpdateLanguage));
}

void ShopPartItemCell::OnDisable() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void ShopPartItemCell::UpdateLanguage() {
    if (!isSetData) return;
    languageId = LanguageManager::LanguageId();
    const auto index = static_cast<std::size_t>(data.index);
    if (auto* t = titleText.Get(); t != nullptr && index < shopTitle.size()) {
        t->SetText(LanguageManager::GetLanguageTxt(shopTitle[index]));
    }
    for (auto& section : shopPartItemList) {
        if (section) section->UpdateLanguage();
    }
}

void ShopPartItemCell::OnShopPartItemRefreshUI(const std::string& sceneVal) {
    if (!isSetData) return;
    for (auto& section : shopPartItemList) {
        if (!section) continue;
        section->UpdateShopPartScene(sceneVal);
        section->RefreshUI();
    }
}

std::vector<int> ShopPartItemCell::GetActiveShopIds() const {
    // ActiveSelf reads the frame's own switch, so a shown frame under a hidden tab still counts.
    if (!GetGameObject()->ActiveSelf() || !isSetData) return {};
    return data.Ids;
}

}  // namespace Orvane
