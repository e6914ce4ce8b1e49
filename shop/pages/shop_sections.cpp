/*
 * Holds the fixed list of shop sections and runs them for a host. The host keeps the frames
 * returned by Build and passes them to Enter at a showing, which refreshes them and reports the
 * ids on show. A section's position in the table becomes the index that picks its template, title
 * and background, so the table and the frame template's lists must keep the same order.
 */
#include "shop/pages/shop_sections.h"

#include "data/sdk/game_track_event.h"
#include "engine/async/waits.h"
#include "engine/scene/world.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace Orvane::ShopSections {

const std::vector<Section>& Table() {
    // The third entry, for example, gets index 2 and puts ids 13001 to 13003 under title 7009.
    static const std::vector<Section> table = {
        {{0}, 7073},
        {{2001}, 2009},
        {{13001, 13002, 13003}, 7009},
        {{3002, 3003, 3004, 3005}, 2010},
        {{4003, 4002, 4001}, 2011},
        {{5001, 5002, 5003, 5004, 5005, 5006}, 7002},
    };
    return table;
}

std::vector<int> TitleIds() {
    std::vector<int> ids;
    for (const auto& s : Table()) ids.push_back(s.titleId);
    return ids;
}

Frames Build(const eng::GameObject& frameTemplate, eng::GameObject* content, eng::ui::ScrollRect* list,
             const std::string& scene) {
    Frames frames;
    if (content == nullptr) return frames;
    int index = 0;
    for (const auto& section : Table()) {
        eng::GameObject* copy = eng::Instantiate(frameTemplate, content);
        copy->SetActive(true);
        auto* frame = copy->GetComponent<ShopPartItemCell>();
        if (frame != nullptr) {
            ShopPartItemData data;
            data.Ids = section.ids;
            data.index = index;
            data.parentScrollRect = list;
            data.scene = scene;
            frame->SetData(data);
            frames.emplace_back(frame);
        }
        // Advances even when a copy has no ShopPartItemCell, so the sections after it keep their
        // own templates and titles.
        ++index;
    }
    return frames;
}

void Enter(const Frames& frames, const std::string& sceneVal, const std::string& trackScene) {
    std::vector<int> shown;
    for (const auto& frame : frames) {
        if (!frame) continue;
        if (frame->GetGameObject()->ActiveSelf()) {
            const auto ids = frame->GetActiveShopIds();
            shown.insert(shown.end(), ids.begin(), ids.end());
        }
        frame->OnShopPartItemRefreshUI(sceneVal);
    }
    GameTrackEvent::TrackEventPurchaseShow(shown, trackScene);
}

eng::Routine UpdateLayout(eng::Weak<eng::GameObject> host, bool includeInactive, std::function<void()> then) {
    co_await eng::WaitForFixedStep{};
    // Resolved after the wait, because the host may have been destroyed during it.
    eng::GameObject* go = host.Get();
    if (go == nullptr) co_return;
    eng::ui::ForceRebuildLayoutImmediate(eng::ui::AsRect(go->GetTransform()), includeInactive);
    if (then) then();
}

}  // namespace Orvane::ShopSections
