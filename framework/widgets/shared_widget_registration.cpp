#include "framework/widgets/shared_widget_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "framework/widgets/bubble_item_reward.h"
#include "framework/widgets/currency_bar.h"
#include "framework/widgets/safe_area.h"
#include "framework/widgets/ui_anim_page.h"
#include "framework/widgets/ui_fly.h"
#include "framework/widgets/ui_tips_page.h"

namespace Orvane {

void RegisterSharedWidgetComponents() {
    using eng::ComponentRegistry;
    using eng::tmpl::Fields;
    ComponentRegistry::Register<UIFly>("UIFly");
    ENG_TEMPLATE_FIELD(UIFly, itemTemplate);
    ENG_TEMPLATE_FIELD(UIFly, startPoint);
    ENG_TEMPLATE_FIELD(UIFly, endPoint);
    ENG_TEMPLATE_FIELD(UIFly, randomDelta);
    ENG_TEMPLATE_FIELD(UIFly, maxCount);
    ENG_TEMPLATE_FIELD(UIFly, minDuration);
    ENG_TEMPLATE_FIELD(UIFly, maxDuration);
    ComponentRegistry::Register<UIFlyGolde>("UIFlyGolde");
    ComponentRegistry::Register<UIFlyGoldPage>("UIFlyGoldPage");
    ComponentRegistry::Register<UIFlyGoldPage2>("UIFlyGoldPage2");
    ComponentRegistry::Register<CoinAniItem>("CoinAniItem");
    ComponentRegistry::Register<CoinAniItem2>("CoinAniItem2");

    ComponentRegistry::Register<CurrencyBar>("CurrencyBar");
    ENG_TEMPLATE_FIELD(CurrencyBar, ItemId);
    ENG_TEMPLATE_FIELD(CurrencyBar, _currencyText);
    ENG_TEMPLATE_FIELD(CurrencyBar, buttonClickId);
    ENG_TEMPLATE_FIELD(CurrencyBar, isEnableUpdate);
    ComponentRegistry::RegisterMethod<CurrencyBar>("OnBtnClick", &CurrencyBar::OnBtnClick);

    ComponentRegistry::Register<BubbleItemReward>("BubbleItemReward");
    Fields<BubbleItemReward>::Add("template", &BubbleItemReward::template_);
    ENG_TEMPLATE_FIELD(BubbleItemReward, content);

    ComponentRegistry::Register<UITipsPage>("UITipsPage");
    ComponentRegistry::Register<UITipsPage2>("UITipsPage2");
    ComponentRegistry::Register<UITipsConfirmPage>("UITipsConfirmPage");
    ComponentRegistry::Register<UITipsCollectionPage>("UITipsCollectionPage");
    ComponentRegistry::Register<UIAnimPage_1>("UIAnimPage_1");

    ComponentRegistry::Register<SafeArea>("SafeArea");
}

}  // namespace Orvane
