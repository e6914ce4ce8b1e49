#pragma once

#include "engine/scene/component.h"

namespace Orvane {

// Base of the game's own scene components (pages, list widgets and cells, pop-up
// contents): one set-up hook when the component wakes, one tear-down hook when it
// goes, and on the way out everything it registered under its owner id is dropped.
class ABehaviour : public eng::Component {
public:
    ABehaviour(const ABehaviour&) = default;

    // Look up children and subscribe here. Overrides call the base.
    virtual void InitEvent() {}
    // Runs first when the component is destroyed. Overrides call the base.
    virtual void DestroyView();

protected:
    ABehaviour() = default;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Orvane
