/*
 * Lets the level pages show streak badges through the WinningStreakBadges interface without
 * knowing the streak widgets. Each call names a slot, a template and a widget type, and the work
 * runs in a callback once the slot's widget is at hand. The class holds no state, so everything a
 * callback needs is captured by value.
 */
#include "events/seasonal/streak/streak_badges.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "events/seasonal/streak/streak_widgets.h"
#include "framework/widgets/slot_widget.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/prop_item.h"

namespace Orvane {
namespace {

// The callback may receive null when there is no widget, so each use checks it before touching it.
template <typename W>
void WithWidget(eng::GameObject* slot, const char* address, std::function<void(W*)> use) {
    slot_widget::With<W>(slot, address, "WinningStreak", std::move(use));
}

class LiveStreakBadges final : public WinningStreakBadges {
public:
    void BadgeInit(eng::GameObject* slot, int lv) override {
        WithWidget<ItemWinningStreak>(slot, kItemWinningStreakTemplate, [lv](ItemWinningStreak* w) {
            if (w) w->Init(lv);
        });
    }
    void BadgePlayAdd(eng::GameObject* slot, int lastLv, int targetLv) override {
        WithWidget<ItemWinningStreak>(slot, kItemWinningStreakTemplate, [lastLv, targetLv](ItemWinningStreak* w) {
            if (w) w->PlayAdd(lastLv, targetLv);
        });
    }
    void BadgePlayBreak(eng::GameObject* slot, int lastLv, int orderInLayer) override {
        WithWidget<ItemWinningStreak>(slot, kItemWinningStreakTemplate, [lastLv, orderInLayer](ItemWinningStreak* w) {
            if (w) w->PlayBreak(lastLv, orderInLayer);
        });
    }
    void PlayWinningStreak(eng::GameObject* slot, int lv, const std::vector<PropItem*>& props,
                           std::function<void()> done) override {
        // Held weakly because a button may be destroyed before the callback runs.
        std::vector<eng::Weak<PropItem>> buttons(props.begin(), props.end());
        WithWidget<GameWinningStreak>(slot, kGameWinningStreakTemplate,
                                      [lv, buttons, done = std::move(done)](GameWinningStreak* w) {
                                          if (w == nullptr) {
                                              if (done) done();  // the level must still take input
                                              return;
                                          }
                                          // Buttons that are gone are left out: of three with one
                                          // destroyed, Play gets two, in their old order. Play
                                          // then takes over done, so it is not called here as
                                          // well.
                                          std::vector<PropItem*> alive;
                                          for (const auto& b : buttons) {
                                              if (auto* p = b.Get()) alive.push_back(p);
                                          }
                                          w->Play(lv, alive, done);
                                      });
    }
};

}  // namespace

std::shared_ptr<WinningStreakBadges> MakeStreakBadges() { return std::make_shared<LiveStreakBadges>(); }

}  // namespace Orvane
