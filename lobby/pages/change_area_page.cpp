/*
 * Fills a picker with one row per area and closes it shortly after the area changes. A click on a
 * row hands its id to RankingController, which holds the chosen area. The page listens for the
 * change event, then has its rows compare their ids with that area again and starts a short timer
 * that ends in Close.
 */
#include "lobby/pages/change_area_page.h"

#include <any>
#include <string>

#include "data/config/config_data.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/template/fields.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "lobby/pages/page_widgets.h"
#include "lobby/pages/ranking_controller.h"

namespace Orvane {

// ---- row ----

void ChangeAreaItem::RegisterFields() {
    // Registered handles are the ones RemapFields can redirect in a copy; btn is not among them
    // because InitEvent looks it up on the row's own object.
    ENG_TEMPLATE_FIELD(ChangeAreaItem, onObj);
    ENG_TEMPLATE_FIELD(ChangeAreaItem, offObj);
    ENG_TEMPLATE_FIELD(ChangeAreaItem, text1);
    ENG_TEMPLATE_FIELD(ChangeAreaItem, text2);
}

// each copy of the row template reaches its own widgets
void ChangeAreaItem::OnCloned(const eng::ObjectRemap& remap) { eng::tmpl::RemapFields(*this, remap); }

void ChangeAreaItem::InitEvent() {
    ABehaviour::InitEvent();
    btn = GetComponent<AButton>();
    if (auto* b = btn.Get()) b->SetClickCallback([this] { OnClick(); });
}

void ChangeAreaItem::Init(int areaId, const std::string& name) {
    // The id must be set before UpdateUI, which compares it with the owner's area.
    id = areaId;
    if (auto* t = text1.Get()) t->SetText(name);
    if (auto* t = text2.Get()) t->SetText(name);
    UpdateUI();
}

void ChangeAreaItem::UpdateUI() {
    const bool own = id == RankingController::instance().GetOwnerAreaId();
    page_widgets::Show(onObj.Get(), own);
    page_widgets::Show(offObj.Get(), !own);
}

void ChangeAreaItem::OnClick() {
    // Clicking the area already chosen sets nothing.
    if (id != RankingController::instance().GetOwnerAreaId()) RankingController::instance().SetOWnerAreaId(id);
}

// ---- page ----

void UIHomeChangeAreaPage::InitEvent() {
    UIBase::InitEvent();
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Home_ChangeArea, *this,
                                       PayloadHandler([this](const std::any&) { ChangeArea(); }, this, 1));
    eng::GameObject* root = GetGameObject();
    maskBtn = page_widgets::ButtonAt(root, "Mask");
    closeBtn = page_widgets::ButtonAt(root, "Panel/CloseBtn");
    itemObj = root->FindChild("Panel/Scroll View/Viewport/Content/Item");
    for (auto* b : {maskBtn.Get(), closeBtn.Get()})
        if (b != nullptr) b->SetClickCallback([this] { Close(); });
    if (UiData) UiData->IsDestroy = true;
    eng::GameObject* item = itemObj.Get();
    // Without a template the page gets no rows, but the close buttons are already wired by now.
    if (item == nullptr) return;
    // The template itself stays hidden, and each copy is switched on separately.
    item->SetActive(false);
    for (const auto* row : RankingController::AreaRows()) {
        eng::GameObject* copy = eng::Instantiate(*item, item->GetTransform()->GetParent()->GetGameObject());
        copy->SetActive(true);
        auto* area = copy->GetComponent<ChangeAreaItem>();
        if (area == nullptr) continue;
        area->Init(row->id, LanguageManager::GetLanguageTxt(row->language_id));
        list.push_back(area);
    }
}

void UIHomeChangeAreaPage::ChangeArea() {
    for (ChangeAreaItem* area : list) area->UpdateUI();
    // real time; owned by the page, so a picker the player closed first never hears it
    delayedClose.Kill();
    // A second event replaces the pending timer, so the wait starts over: events at 0 and 0.06
    // seconds close the page at about 0.16, once.
    delayedClose = eng::tween::DelayedCall(kCloseDelaySeconds, [this] { Close(); }, true, this);
}

void UIHomeChangeAreaPage::DestroyView() {
    // The timer's callback captures this page, so it is stopped before the view is torn down.
    delayedClose.Kill();
    UIBase::DestroyView();
}

}  // namespace Orvane
