/*
 * Receives block and unblock requests from the bus, counts them and switches the event system to
 * match. Start subscribes under the instance id, and OnDestroy uses the same id to unsubscribe.
 * Update cuts real time into one-second ticks for the failsafe, and both the failsafe and the last
 * unblock end in Free.
 */
#include "framework/ui/ui_root.h"

#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

eng::ui::Canvas* UIRoot::MainCanvas() {
    if (!mainCanvas) mainCanvas = GetComponent<eng::ui::Canvas>();
    return mainCanvas.Get();
}

eng::ui::UiCamera* UIRoot::UICamera() {
    eng::ui::Canvas* canvas = MainCanvas();
    return canvas != nullptr ? canvas->WorldCamera() : nullptr;
}

void UIRoot::Start() {
    auto& bus = PubSubManager::instance();
    bus.Register(GameGlobalEventConfig::EventId_ScreenBlock, GetInstanceId(),
                 PlainHandler(this, &UIRoot::OnRequestScreenBlock));
    bus.Register(GameGlobalEventConfig::EventId_ScreenUnblock, GetInstanceId(),
                 PlainHandler(this, &UIRoot::OnRequestScreenUnblock));
    eventSystem = GetComponentInChildren<eng::ui::EventSystem>(true);
}

void UIRoot::Update() {
    // whole seconds of real time: a time scale of 0 (a paused game) must not hold the block
    tickClock_ += eng::Time::UnscaledDeltaTime();
    // A loop, because one long frame can hold several ticks: 2.5 s gives two and keeps 0.5 for
    // later.
    while (tickClock_ >= 1.0f) {
        tickClock_ -= 1.0f;
        OnTimeUpdate();
    }
}

void UIRoot::OnDestroy() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void UIRoot::OnRequestScreenBlock() {
    if (!eventSystem) return;
    eventSystem->SetEnabled(false);
    ++blockNum;
}

void UIRoot::OnRequestScreenUnblock() {
    if (!eventSystem) return;
    // An unblock with no block outstanding takes the count to -1, and Free sets it back to 0.
    if (--blockNum <= 0) Free();
}

void UIRoot::OnTimeUpdate() {
    if (blockNum <= 0) return;
    // A further block does not restart this count; only Free does.
    timer += 1.0f;
    if (timer >= duration) Free();
}

void UIRoot::Free() {
    timer = 0.0f;
    blockNum = 0;
    if (eventSystem) eventSystem->SetEnabled(true);
}

}  // namespace Orvane
