#pragma once

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "lobby/home/tab_page.h"
#include "shop/pages/shop_sections.h"

namespace Orvane {

// The lobby's shop tab: the six sections, built when the lobby first loads the tab and
// refreshed each time it is shown.
class TabPageShop : public TabPage {
public:
    TabPageShop() = default;
    TabPageShop(const TabPageShop&) = default;

    void InitEvent() override;
    void OnTabPageShow() override;
    void OnTabPageHideFinish() override;

    const ShopSections::Frames& Frames() const { return itemCellList; }
    eng::ui::ScrollRect* List() const { return scrollRect.Get(); }

private:
    void UpdateLayout();

    eng::Weak<eng::GameObject> itemCellTemplate;
    eng::Weak<eng::GameObject> content;
    eng::Weak<eng::ui::ScrollRect> scrollRect;
    ShopSections::Frames itemCellList;
};

}  // namespace Orvane
