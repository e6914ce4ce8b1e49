/*
 * Binds the lobby's page, tab and pager classes to the string names that templates list under
 * "components", then lets the two button groups add theirs.
 */
#include "lobby/home/lobby_registration.h"

#include "engine/scene/component_registry.h"
#include "lobby/home/event_buttons.h"
#include "lobby/home/fixed_buttons.h"
#include "lobby/home/hor_scroller_rect.h"
#include "lobby/home/tab_page.h"
#include "lobby/home/ui_lobby_page.h"

namespace Orvane {

void RegisterLobbyComponents() {
    using eng::ComponentRegistry;
    // The string, not the C++ type, is what a template refers to.
    ComponentRegistry::Register<UILobbyPage>("UILobbyPage");
    ComponentRegistry::Register<TabPage>("TabPage");
    ComponentRegistry::Register<HorScrollerRect>("HorScrollerRect");
    RegisterFixedButtonComponents();
    RegisterEventButtonComponents();
}

}  // namespace Orvane
