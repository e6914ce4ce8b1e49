#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/lazy.h"

namespace eng {

// The default a port answers with before anything is installed: `Port::Null` when the port
// names one (an abstract port), else the port itself, whose own bodies answer "closed".
template <typename Port>
struct NullPortOf {
    using Type = Port;
};
template <typename Port>
    requires requires { typename Port::Null; }
struct NullPortOf<Port> {
    using Type = typename Port::Null;
};

// One typed locator per layer: `Layer` is a tag type, so two layers never share a slot.
//
//   struct PassQueries { virtual ~PassQueries() = default; virtual bool IsOpen() const { return false; } };
//   using PuzzlePorts = eng::Locator<struct PuzzleLayer>;
//   PuzzlePorts::Install<PassQueries>(std::make_shared<LivePass>());  // the feature, at registration
//   PuzzlePorts::Get<PassQueries>().IsOpen();                           // the layer that asked for it
//
// Get never answers null: before an Install (and after the teardown) it answers the null
// object. A port is installed whole; installing again replaces it.
template <typename Layer>
class Locator {
public:
    template <typename Port>
    static Port& Get() {
        Slot<Port>& slot = SlotOf<Port>();
        if (slot.installed) return *slot.installed;
        if (!slot.null) slot.null = std::make_shared<typename NullPortOf<Port>::Type>();
        return *slot.null;
    }

    // The port in force, shared: a launch option or a test that wraps a whole port keeps the
    // one it wraps alive after installing itself over it.
    template <typename Port>
    static std::shared_ptr<Port> Shared() {
        Get<Port>();
        Slot<Port>& slot = SlotOf<Port>();
        return slot.installed ? slot.installed : slot.null;
    }

    template <typename Port, typename Impl>
        requires std::is_base_of_v<Port, Impl>
    static void Install(std::shared_ptr<Impl> impl) {
        SlotOf<Port>().installed = std::move(impl);
    }

    // Back to the null object, e.g. when the feature that installed the port goes away.
    template <typename Port>
    static void Uninstall() {
        SlotOf<Port>().installed.reset();
    }

    template <typename Port>
    static bool Installed() {
        Slot<Port>* slot = Holder<Port>().Peek();
        return slot != nullptr && slot->installed != nullptr;
    }

private:
    template <typename Port>
    struct Slot {
        std::shared_ptr<Port> installed;
        std::shared_ptr<Port> null;
    };

    template <typename Port>
    static Lazy<Slot<Port>>& Holder() {
        static Lazy<Slot<Port>> slot;
        return slot;
    }
    template <typename Port>
    static Slot<Port>& SlotOf() {
        return Holder<Port>().Get();
    }
};

}  // namespace eng
