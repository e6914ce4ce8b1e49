/*
 * Gives a lobby tab the lobby page's sorting order and applies it again to the canvases and
 * renderers nested in the tab on each depth change.
 */
#include "lobby/home/tab_page.h"

#include "engine/scene/game_object.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {

void TabPage::InitEvent() {
    // Without a UI manager or a lobby page the order keeps its former value, 0 at first.
    if (!UIManager::HasInstance()) return;
    if (const UIBase* lobby = UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UILobbyPage)))
        sortingOrder_ = lobby->SortingOrder();
}

void TabPage::OnTabPageShow() { GetGameObject()->SetActive(true); }

void TabPage::OnDepthChanged() {
    depth_.Rebase(*GetGameObject(), sortingOrder_, nullptr, DepthCache::Kind::CanvasesAndRenderers);
}

void TabPage::OnDestroy() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
    eng::Component::OnDestroy();
}

}  // namespace Orvane
