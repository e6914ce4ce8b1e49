/*
 * Ties the home scene's component classes to the names their templates use and lists which members
 * of each a template may fill in. Everything goes into the engine's static registries, so the one
 * function here has to run before a home template is instantiated. The strings must match the
 * template data: renaming a class in code alone leaves its string, and so the templates, as they
 * were.
 */
#include "lobby/build/build_home_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "lobby/build/build_home_area.h"
#include "lobby/build/build_home_item.h"
#include "lobby/build/build_home_manager.h"
#include "lobby/build/fs_build_home_item.h"
#include "lobby/build/tab_page_home.h"
#include "lobby/build/ui_home_show_page.h"

namespace Orvane {

void RegisterHomeBuildComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<BuildHomeFragment>("BuildHomeFragment");
    ENG_TEMPLATE_FIELD(BuildHomeFragment, FillBegin);
    ENG_TEMPLATE_FIELD(BuildHomeFragment, FillEnd);
    ENG_TEMPLATE_FIELD(BuildHomeFragment, BorderColor);
    ENG_TEMPLATE_FIELD(BuildHomeFragment, BorderWidth);
    ComponentRegistry::Register<BuildHomeArea>("BuildHomeArea");
    // The template key is DissolveDirection while the member is DissolveAxis, so the pair is
    // written out by hand instead of through the macro, which takes a single name.
    eng::tmpl::Fields<BuildHomeArea>::Add("DissolveDirection", &BuildHomeArea::DissolveAxis);
    ENG_TEMPLATE_FIELD(BuildHomeArea, jumpHeight);
    ENG_TEMPLATE_FIELD(BuildHomeArea, jumpDuration);
    ENG_TEMPLATE_FIELD(BuildHomeArea, scaleDuration);
    ENG_TEMPLATE_FIELD(BuildHomeArea, bounceIntensity);
    ComponentRegistry::Register<BuildHomeItem>("BuildHomeItem");
    ENG_TEMPLATE_FIELD(BuildHomeItem, BlackCoefficient);
    ENG_TEMPLATE_FIELD(BuildHomeItem, AutoRotateSpeed);
    ComponentRegistry::Register<BuildHomeManager>("BuildHomeManager");
    ENG_TEMPLATE_FIELD(BuildHomeManager, duration);
    ENG_TEMPLATE_FIELD(BuildHomeManager, maxOffsetY);
    ENG_TEMPLATE_FIELD(BuildHomeManager, maxOffsetX);
    ENG_TEMPLATE_FIELD(BuildHomeManager, midHeight);
    ENG_TEMPLATE_FIELD(BuildHomeManager, gN);
    ComponentRegistry::Register<BuildHomeCoin>("BuildHomeCoin");
    ComponentRegistry::Register<TabPageHome>("TabPageHome");
    ComponentRegistry::Register<UIHomeShowPage>("UIHomeShowPage");
    ComponentRegistry::Register<FSBuildHomeScroller>("FSBuildHomeScroller");
    FSBuildHomeScroller::RegisterFields();
    ComponentRegistry::Register<FSBuildHomeItem>("FSBuildHomeItem");
    ENG_TEMPLATE_FIELD(FSBuildHomeItem, buildType);
    ComponentRegistry::Register<FSBuildLimitHomeItem>("FSBuildLimitHomeItem");
    // buildType is declared in FSBuildHomeItem, so its address is a pointer to a base member even
    // when it is meant for the derived class. The cast turns it into a pointer to a member of
    // FSBuildLimitHomeItem, whose field list is separate from that of its base.
    eng::tmpl::Fields<FSBuildLimitHomeItem>::Add("buildType", static_cast<int FSBuildLimitHomeItem::*>(&FSBuildHomeItem::buildType));
}

}  // namespace Orvane
