#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "shop/pages/shop_part_item_cell.h"

// The shop's six sections as both hosts (the lobby's shop tab and the shop page) show them.
namespace Orvane::ShopSections {

struct Section {
    std::vector<int> ids;
    int titleId = 0;
};

// Index = place from the top: festival, starter and upgrade packs, limited packs, horizontal
// packs, no-ads subscriptions, other packs.
const std::vector<Section>& Table();
std::vector<int> TitleIds();

using Frames = std::vector<eng::Weak<ShopPartItemCell>>;

// One frame per section under `content`, copied from `frameTemplate`.
Frames Build(const eng::GameObject& frameTemplate, eng::GameObject* content, eng::ui::ScrollRect* list,
             const std::string& scene);
// The refresh of every frame at a showing: each frame shown just before its refresh adds its
// ids to "Purchase_show", sent once for the host under `trackScene`.
void Enter(const Frames& frames, const std::string& sceneVal, const std::string& trackScene);
// After the next physics step, lays the host out again (the festival section may have left),
// then runs `then` while the host lives.
eng::Routine UpdateLayout(eng::Weak<eng::GameObject> host, bool includeInactive, std::function<void()> then = {});

}  // namespace Orvane::ShopSections
