#include "events/seasonal/streak/streak_badges.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/lazy.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/template/template.h"
#include "engine/ui/graphic.h"
#include "events/seasonal/streak/streak_widgets.h"
#include "framework/assets/adr_res_manager.h"
#include "framework/core/quenra_logger.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/prop_item.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

// What waits for a slot's widget to arrive, by slot: the latest request only (the badge
// shows one state); a hand-out replaced meanwhile still hears it was not played.
template <typename W>
std::map<int, std::function<void(W*)>>& Waiting() {
    static eng::Lazy<std::map<int, std::function<void(W*)>>> waiting;
    return waiting.Get();
}

template <typename W>
std::function<void(W*)> Take(int slotId) {
    auto& waiting = Waiting<W>();
    const auto it = waiting.find(slotId);
    if (it == waiting.end()) return nullptr;
    auto fn = std::move(it->second);
    waiting.erase(it);
    return fn;
}

// The slot's placeholder art gives way to the widget.
void ClearPlaceholder(eng::GameObject* slot) {
    if (auto* img = slot->GetComponent<eng::ui::Image>()) img->SetEnabled(false);
    for (int i = 0; i < slot->GetTransform()->ChildCount(); ++i)
        slot->GetTransform()->GetChild(i)->GetGameObject()->SetActive(false);
}

// Runs `use` with the slot's widget, loading it into the slot first when it has none; with
// null when the widget cannot be had.
template <typename W>
void WithWidget(eng::GameObject* slot, const char* address, std::function<void(W*)> use) {
    if (slot == nullptr) {
        if (use) use(nullptr);
        return;
    }
    if (W* widget = slot->GetComponentInChildren<W>(true)) {
        if (use) use(widget);
        return;
    }
    const int id = slot->GetInstanceId();
    auto& waiting = Waiting<W>();
    if (auto it = waiting.find(id); it != waiting.end()) {
        auto replaced = std::exchange(it->second, std::move(use));
        if (replaced) replaced(nullptr);
        return;
    }
    waiting[id] = std::move(use);
    eng::Weak<eng::GameObject> weak(slot);
    const std::string key = address;
    AdrRes::AdrResManager::LoadAssetAsync(
        key,
        [weak, id, key](const std::shared_ptr<eng::assets::Asset>& asset) {
            auto fn = Take<W>(id);
            W* widget = nullptr;
            auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(asset);
            if (eng::GameObject* target = weak.Get(); target != nullptr && tmpl) {
                ClearPlaceholder(target);
                std::string error;
                if (eng::GameObject* made = tmpl->Instantiate(target, &error)) {
                    widget = made->GetComponent<W>();
                } else {
                    QuenraLogger::LogError("WinningStreak", key + ": " + error);
                }
            }
            AdrRes::AdrResManager::Release(key);
            if (fn) fn(widget);
        },
        [id](const std::string& address, const std::string& error) {
            QuenraLogger::LogError("WinningStreak", address + ": " + error);
            if (auto fn = Take<W>(id)) fn(nullptr);
        });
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
        std::vector<eng::Weak<PropItem>> buttons(props.begin(), props.end());
        WithWidget<GameWinningStreak>(slot, kGameWinningStreakTemplate,
                                      [lv, buttons, done = std::move(done)](GameWinningStreak* w) {
                                          if (w == nullptr) {
                                              if (done) done();  // the level must still take input
                                              return;
                                          }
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
