#pragma once

#include "engine/scene/component.h"

namespace Orvane {

// Drives the bus: one delivery pass per frame. Lives on an object kept across
// scene loads, made by the bus itself, so the bus delivers from the first frame.
class PubSubRunner : public eng::Component {
protected:
    void Update() override;
};

// Marks the request registry's object; it has nothing to do each frame.
class CallSubRunner : public eng::Component {};

}  // namespace Orvane
