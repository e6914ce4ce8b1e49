/*
 * Keeps a label in step with the held count of one item while the bar is enabled. A message naming
 * the item leads to UpdateNum, which either sets _curNum at once or lets a tween move it; ShowNum
 * is what puts it in the label. The subscription is filed under the instance id, which OnDisable
 * uses to drop it.
 */
#include "framework/widgets/currency_bar.h"

#include <string>

#include "engine/template/fields.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/widget_ports.h"

namespace Orvane {

void CurrencyBar::OnCloned(const eng::ObjectRemap& remap) {
    eng::tmpl::RemapFields(*this, remap);
}

void CurrencyBar::OnEnable() {
    PubSubManager::instance().Register(GameGlobalEventConfig::EventID_Item_UpdateNum, GetInstanceId(),
                                       PayloadHandler(this, &CurrencyBar::OnUpdateNum));
    if (isEnableUpdate) UpdateNum(false);
}

void CurrencyBar::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    // Completing comes first so that _curNum lands on its target; a killed tween could no longer
    // get there.
    _tweener.Complete();
    _tweener.Kill(false);
    _tweener = {};
}

void CurrencyBar::ShowNum() {
    if (auto* label = _currencyText.Get()) label->SetText(std::to_string(_curNum));
}

void CurrencyBar::UpdateNum(bool anim) {
    const int count = WidgetPorts::Get<ItemShelf>().ItemCount(ItemId);
    if (!anim) {
        _curNum = count;
        ShowNum();
        return;
    }
    // Stops the old count where it is: if a run from 100 to 200 has reached 150, a new target of
    // 300 is counted to from 150.
    _tweener.Kill(false);
    eng::Weak<CurrencyBar> self(this);
    _tweener = eng::tween::To<int>(
                   [self] {
                       auto* bar = self.Get();
                       return bar != nullptr ? bar->_curNum : 0;
                   },
                   [self](int v) {
                       if (auto* bar = self.Get()) bar->_curNum = v;
                   },
                   count, 1.0f, this)
                   .OnUpdate([self] {
                       if (auto* bar = self.Get()) bar->ShowNum();
                   });
}

void CurrencyBar::SetNum(int num) {
    _curNum = num;
    ShowNum();
}

void CurrencyBar::ActiveAddObj(bool active) {
    eng::GameObject* add = GetGameObject()->FindChild("Add");
    if (add == nullptr) return;
    add->SetActive(active);
    // Clicking follows the "Add" child; without that child canClick keeps its value.
    canClick = active;
}

void CurrencyBar::OnBtnClick() {
    if (!canClick) return;
    // Ids 1 and 2 both lead to the shop page, and other ids do nothing.
    if (buttonClickId != 1 && buttonClickId != 2) return;
    if (WidgetPorts::Get<LobbyTabs>().CurrentTabIndex() == 0) return;
    UIManager::instance().PushView(UIConfig::GetId("UIShopPage"));
}

void CurrencyBar::OnUpdateNum(const std::any& obj) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    const int* id = std::any_cast<int>(&obj);
    if (id != nullptr && *id == ItemId) UpdateNum(true);
}

}  // namespace Orvane
