/*
 * Ties the widget classes to the names that templates use for them, and exposes the members a
 * template may set. A class is registered under its string name, then its fields are added one by
 * one, so a new template-settable member needs a line here as well as in its class.
 */
#include "framework/widgets/widget_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/a_item_list.h"
#include "framework/widgets/a_text.h"
#include "framework/widgets/a_toggle.h"
#include "framework/widgets/a_virtual_scroll_view.h"
#include "framework/widgets/red_dot_manager.h"
#include "framework/widgets/red_point.h"
#include "framework/widgets/ui_popup_page.h"

namespace Orvane {

void RegisterWidgetComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<AButton>("AButton");
    ENG_TEMPLATE_FIELD(AButton, Sound);
    ENG_TEMPLATE_FIELD(AButton, EnableBreathingEffect);
    ENG_TEMPLATE_FIELD(AButton, EnableHoldToTrigger);
    ENG_TEMPLATE_FIELD(AButton, ScaleMultiplier);
    ENG_TEMPLATE_FIELD(AButton, BreathingSpeed);
    ComponentRegistry::Register<AToggle>("AToggle");
    ENG_TEMPLATE_FIELD(AToggle, Sound);
    ENG_TEMPLATE_FIELD(AToggle, HideGraphic);
    ENG_TEMPLATE_FIELD(AToggle, RepeatClick);
    ComponentRegistry::Register<AText>("AText");
    // The key follows the member's spelling, so templates have to write MaxWigth exactly so, as
    // the label template in widgets_test.cpp does.
    ENG_TEMPLATE_FIELD(AText, MaxWigth);
    ENG_TEMPLATE_FIELD(AText, Suffix);
    ComponentRegistry::Register<AItemList>("AItemList");
    ENG_TEMPLATE_FIELD(AItemList, itemGo);
    ComponentRegistry::Register<AVirtualScrollView>("AVirtualScrollView");
    ENG_TEMPLATE_FIELD(AVirtualScrollView, ItemRenderer);
    ComponentRegistry::Register<RedPoint::RedPointItem>("RedPointItem");
    // Here the key is a string apart from the member pointer, so renaming the member would leave
    // existing templates valid.
    eng::tmpl::Fields<RedPoint::RedPointItem>::Add("myKey", &RedPoint::RedPointItem::myKey);
    eng::tmpl::Fields<RedPoint::RedPointItem>::Add("myID", &RedPoint::RedPointItem::myID);
    ComponentRegistry::Register<ARedDot>("ARedDot");
    // These two are registered by name alone, with no template fields.
    ComponentRegistry::Register<UIPopupPage>("UIPopupPage");
    ComponentRegistry::Register<PopupTips>("PopupTips");
    ENG_TEMPLATE_FIELD(ARedDot, DotId);
}

}  // namespace Orvane
