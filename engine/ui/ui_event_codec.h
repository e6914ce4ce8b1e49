#pragma once

#include "engine/template/fields.h"
#include "engine/ui/ui_event.h"

// A control's event is written in templates as a persistent event. Include this
// wherever fields of UiEvent type are registered.
namespace eng::tmpl {
template <typename... A>
struct Codec<ui::UiEvent<A...>, void> {
    static constexpr bool kHasRefs = true;
    static void Read(const Json& v, ui::UiEvent<A...>& out, ReadContext& ctx) {
        detail::ReadEvent(v, out.Persistent(), ctx);
    }
    static void Remap(ui::UiEvent<A...>& v, const ObjectRemap& remap) { v.Remap(remap); }
};
}  // namespace eng::tmpl
