/*
 * Ties the UI component types to their registry names and exposes UIRoot's duration, but none of
 * its running state, as a template field.
 */
#include "framework/ui/ui_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_root.h"

namespace Orvane {

void RegisterUIComponents() {
    eng::ComponentRegistry::Register<UIBase>("UIBase");
    eng::ComponentRegistry::Register<UIRoot>("UIRoot");
    ENG_TEMPLATE_FIELD(UIRoot, duration);
}

}  // namespace Orvane
