/*
 * Plays a level's closing stage and calls back when its time is up. Both variants keep their
 * timers in the base class, so disabling the stage cancels the callback and any actions still
 * waiting.
 */
#include "puzzle/objects/win_stage.h"

#include "engine/anim/animation.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

void WinStage::PlayEnd(std::function<void()> done) {
    // the base stage only lets the next fixed step pass
    wait_ = eng::tween::DelayedCall(eng::Time::FixedDeltaTime(), std::move(done), false, this);
}

void WinStage::OnDisable() {
    wait_.Kill();
    for (auto& t : delayed_) t.Kill();
    delayed_.clear();
}

void WinStagePlayAnim::PlayEnd(std::function<void()> done) {
    auto* anim = GetGameObject()->GetComponent<eng::anim::Animation>();
    if (!anim) {
        if (done) done();
        return;
    }
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_ResetRotateModel);
    anim->Play(animStr);
    // Each timer holds its own copy of the event. An action later than playTime still fires after
    // done, unless the stage is disabled first.
    for (const DelayAction& action : delayActions) {
        delayed_.push_back(eng::tween::DelayedCall(action.DelayTime, [event = action.Action] { event.Invoke(); }, true, this));
    }
    wait_ = eng::tween::DelayedCall(playTime, std::move(done), false, this);
}

}  // namespace Orvane
