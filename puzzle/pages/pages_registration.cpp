/*
 * Ties the page and widget classes to the string names templates refer to, and exposes the few
 * members that templates fill in. It has to run before a template using these names is
 * instantiated.
 */
#include "puzzle/pages/pages_registration.h"

#include "engine/anim/registration.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "puzzle/pages/game_layer_item.h"
#include "puzzle/pages/prop_item.h"
#include "puzzle/pages/ui_game_fail_page.h"
#include "puzzle/pages/ui_game_page.h"
#include "puzzle/pages/ui_game_pause_page.h"
#include "puzzle/pages/ui_game_prop_page.h"
#include "puzzle/pages/ui_game_revive_page.h"
#include "puzzle/pages/ui_game_start_page.h"
#include "puzzle/pages/ui_game_win_page.h"

namespace Orvane {

void RegisterGamePageComponents() {
    using eng::ComponentRegistry;
    eng::anim::RegisterComponents();  // the pages' own clips: the prop highlight, the win's confetti
    ComponentRegistry::Register<UIGamePage>("UIGamePage");
    ComponentRegistry::Register<UIGamePausePage>("UIGamePausePage");
    ComponentRegistry::Register<UIGameRevivePage>("UIGameRevivePage");
    ComponentRegistry::Register<UIGameFailPage>("UIGameFailPage");
    ComponentRegistry::Register<UIGameFailPage_WinningStreak>("UIGameFailPage_WinningStreak");
    ComponentRegistry::Register<UIGamePropPage>("UIGamePropPage");
    ComponentRegistry::Register<UIGameWinPage>("UIGameWinPage");
    ComponentRegistry::Register<UIGameStartPage>("UIGameStartPage");
    ComponentRegistry::Register<GameLayerItem>("GameLayerItem");
    ComponentRegistry::Register<GameLayerItemChild>("GameLayerItemChild");
    ComponentRegistry::Register<PropItem>("PropItem");
    // PropItem's item id, free state and name text all follow from propType, so each prop button
    // in a template needs its own value.
    ENG_TEMPLATE_FIELD(PropItem, propType);
    ComponentRegistry::Register<TitleLevel>("TitleLevel");
    // TitleLevel uses a level's difficulty as the index into diffSps, so the order of the sprites
    // in the template matters: the first is for difficulty 0.
    ENG_TEMPLATE_FIELD(TitleLevel, diffSps);
    ENG_TEMPLATE_FIELD(TitleLevel, img);
    ComponentRegistry::Register<MatchLockItem>("MatchLockItem");
    ENG_TEMPLATE_FIELD(MatchLockItem, type);
    ComponentRegistry::Register<GameBottomPropTips>("GameBottomPropTips");
    ENG_TEMPLATE_FIELD(GameBottomPropTips, propType);
}

}  // namespace Orvane
