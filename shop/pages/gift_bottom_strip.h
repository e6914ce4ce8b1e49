#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "puzzle/pages/event_page_ports.h"

namespace Orvane {

// The level pages' bottom strip: the slot gets its container (the gift-pack type its page's
// scene stands for, unless its template set one) and shows the shared strip.
struct LiveGiftBottomStrip : GiftBottomStrip {
    void Init(eng::GameObject* slot, const std::string& scene) override;
    void Remove(eng::GameObject* slot) override;
};

}  // namespace Orvane
