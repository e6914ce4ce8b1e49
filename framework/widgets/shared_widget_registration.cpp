/*
 * Enters the shared widgets in the component registry under string names, and lists the members
 * that templates can fill in. RegisterSharedWidgetComponents does it in one pass, class by class,
 * with a class's fields following its own registration. It keeps no state of its own; what it adds
 * lives in the registry and the field tables. Templates that use these names or fields depend on
 * it having run first.
 */
#include "framework/widgets/shared_widget_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "framework/widgets/animators.h"
#include "framework/widgets/bubble_item_reward.h"
#include "framework/widgets/currency_bar.h"
#include "framework/widgets/label_helpers.h"
#include "framework/widgets/mesh_range_util.h"
#include "framework/widgets/motion_widgets.h"
#include "framework/widgets/safe_area.h"
#include "framework/widgets/screen_blur_effect.h"
#include "framework/widgets/skin_frame_item.h"
#include "framework/widgets/ui_anim_page.h"
#include "framework/widgets/ui_fly.h"
#include "framework/widgets/ui_tips_page.h"

namespace Orvane {

void RegisterSharedWidgetComponents() {
    using eng::ComponentRegistry;
    using eng::tmpl::Fields;
    // The name is a string separate from the class, so renaming the class in code leaves the
    // registered name as it was, and changing the string breaks whatever looks the widget up by
    // it.
    ComponentRegistry::Register<UIFly>("UIFly");
    ENG_TEMPLATE_FIELD(UIFly, itemTemplate);
    ENG_TEMPLATE_FIELD(UIFly, startPoint);
    ENG_TEMPLATE_FIELD(UIFly, endPoint);
    ENG_TEMPLATE_FIELD(UIFly, randomDelta);
    ENG_TEMPLATE_FIELD(UIFly, maxCount);
    ENG_TEMPLATE_FIELD(UIFly, minDuration);
    ENG_TEMPLATE_FIELD(UIFly, maxDuration);
    // These five are registered by name alone; this function adds no fields for them.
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
    // Besides its fields, CurrencyBar exposes a method by name, so that a click can be tied to it
    // from data. The string and the member pointer are independent, and a rename has to keep the
    // string that callers use.
    ComponentRegistry::RegisterMethod<CurrencyBar>("OnBtnClick", &CurrencyBar::OnBtnClick);

    ComponentRegistry::Register<BubbleItemReward>("BubbleItemReward");
    // template is a C++ keyword and cannot name a member, so the member is template_ and the field
    // name is given by hand.
    Fields<BubbleItemReward>::Add("template", &BubbleItemReward::template_);
    ENG_TEMPLATE_FIELD(BubbleItemReward, content);

    ComponentRegistry::Register<UITipsPage>("UITipsPage");
    ComponentRegistry::Register<UITipsPage2>("UITipsPage2");
    ComponentRegistry::Register<UITipsConfirmPage>("UITipsConfirmPage");
    ComponentRegistry::Register<UITipsCollectionPage>("UITipsCollectionPage");
    ComponentRegistry::Register<UIAnimPage_1>("UIAnimPage_1");

    // No field is needed: SafeArea finds its rect itself in Awake.
    ComponentRegistry::Register<SafeArea>("SafeArea");

    ComponentRegistry::Register<PressEffect>("PressEffect");
    ComponentRegistry::Register<ShakeTips>("ShakeTips");
    ENG_TEMPLATE_FIELD(ShakeTips, autoPlay);
    ENG_TEMPLATE_FIELD(ShakeTips, scaleoffset);
    ENG_TEMPLATE_FIELD(ShakeTips, angleoffset);
    ENG_TEMPLATE_FIELD(ShakeTips, upTime);
    ENG_TEMPLATE_FIELD(ShakeTips, downTime);
    ENG_TEMPLATE_FIELD(ShakeTips, delayTime);
    ComponentRegistry::Register<UpDownYoyo>("UpDownYoyo");
    ENG_TEMPLATE_FIELD(UpDownYoyo, offset);
    ENG_TEMPLATE_FIELD(UpDownYoyo, upTime);
    ENG_TEMPLATE_FIELD(UpDownYoyo, downTime);
    ComponentRegistry::Register<UIRandomMovement>("UIRandomMovement");
    ENG_TEMPLATE_FIELD(UIRandomMovement, moveSpeed);
    ENG_TEMPLATE_FIELD(UIRandomMovement, minX);
    ENG_TEMPLATE_FIELD(UIRandomMovement, maxX);
    ENG_TEMPLATE_FIELD(UIRandomMovement, minY);
    ENG_TEMPLATE_FIELD(UIRandomMovement, maxY);
    ComponentRegistry::Register<Floating>("Floating");
    // The first entry is spelled std::pair because the type of the whole list is deduced from it;
    // the bare braces after it are converted to that type. The listed members must therefore share
    // one type, and a member of another type would not compile here and needs a line of its own.
    for (auto [name, member] : {std::pair{"wX", &Floating::wX},
                                {"wY", &Floating::wY},
                                {"wZ", &Floating::wZ},
                                {"aX", &Floating::aX},
                                {"aY", &Floating::aY},
                                {"aZ", &Floating::aZ},
                                {"range", &Floating::range},
                                {"wX2", &Floating::wX2},
                                {"wY2", &Floating::wY2},
                                {"wZ2", &Floating::wZ2},
                                {"aX2", &Floating::aX2},
                                {"aY2", &Floating::aY2},
                                {"aZ2", &Floating::aZ2}}) {
        // Adds the field under the string from the list, so nothing checks that it matches the
        // member; a slip in a pair would fill the wrong one.
        Fields<Floating>::Add(name, member);
    }
    ENG_TEMPLATE_FIELD(Floating, speeds);

    ComponentRegistry::Register<SpriteFrameItem>("SpriteFrameItem");
    ENG_TEMPLATE_FIELD(SpriteFrameItem, cutTime);
    ComponentRegistry::Register<ImageRoll>("ImageRoll");
    ENG_TEMPLATE_FIELD(ImageRoll, speed);
    ENG_TEMPLATE_FIELD(ImageRoll, axisX);
    ENG_TEMPLATE_FIELD(ImageRoll, axisY);
    ComponentRegistry::Register<MaterialOffsetAnimator>("MaterialOffsetAnimator");
    ENG_TEMPLATE_FIELD(MaterialOffsetAnimator, uvAnimationRate);
    ENG_TEMPLATE_FIELD(MaterialOffsetAnimator, textureName);
    ComponentRegistry::Register<UIWaveAnimation>("UIWaveAnimation");
    ENG_TEMPLATE_FIELD(UIWaveAnimation, _waveAmplitude);
    ENG_TEMPLATE_FIELD(UIWaveAnimation, _waveFrequency);
    ENG_TEMPLATE_FIELD(UIWaveAnimation, _waveSpeed);
    ComponentRegistry::Register<SkeletonAutoPlay>("SkeletonAutoPlay");
    ENG_TEMPLATE_FIELD(SkeletonAutoPlay, skeleton);
    ENG_TEMPLATE_FIELD(SkeletonAutoPlay, animStrs);
    ComponentRegistry::Register<EffectPlayeLoop>("EffectPlayeLoop");
    ENG_TEMPLATE_FIELD(EffectPlayeLoop, loopDelay);

    // These five settings are also the ones that the copy constructor carries over, so a new
    // setting has to be added in both places. The numbers are read when a request is sent, so a
    // change applies from the next request on. An empty blur_mat holds requests back until a name
    // is set.
    ComponentRegistry::Register<ScreenBlurEffect>("ScreenBlurEffect");
    ENG_TEMPLATE_FIELD(ScreenBlurEffect, blur_mat);
    ENG_TEMPLATE_FIELD(ScreenBlurEffect, blur_size);
    ENG_TEMPLATE_FIELD(ScreenBlurEffect, blur_iteration);
    ENG_TEMPLATE_FIELD(ScreenBlurEffect, blur_spread);
    ENG_TEMPLATE_FIELD(ScreenBlurEffect, blur_down_sample);

    ComponentRegistry::Register<SkinFrameItem>("SkinFrameItem");
    ENG_TEMPLATE_FIELD(SkinFrameItem, bgTrans);
    ENG_TEMPLATE_FIELD(SkinFrameItem, isOwn);

    ComponentRegistry::Register<OutlineSetter>("OutlineSetter");
    ENG_TEMPLATE_FIELD(OutlineSetter, useOutline);
    ENG_TEMPLATE_FIELD(OutlineSetter, outlineColorHex);
    ENG_TEMPLATE_FIELD(OutlineSetter, outlineThickness);
    ENG_TEMPLATE_FIELD(OutlineSetter, outlineDilate);
    ENG_TEMPLATE_FIELD(OutlineSetter, outlineSoftness);
    // LLabel and CameraHighlight are likewise registered by name, with no fields added here.
    ComponentRegistry::Register<LLabel>("LLabel");
    ComponentRegistry::Register<CameraHighlight>("CameraHighlight");
}

}  // namespace Orvane
