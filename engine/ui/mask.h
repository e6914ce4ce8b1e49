#pragma once

#include "engine/scene/component.h"

namespace eng::ui {

// Clips everything below it (drawing and hits) to its own rect: scroll viewports,
// growing reveal masks.
class RectMask : public Component {
public:
    RectMask() = default;
    RectMask(const RectMask&) = default;
};

}  // namespace eng::ui
