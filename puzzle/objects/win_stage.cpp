#include "puzzle/objects/win_stage.h"

#include "engine/loop/time.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

void WinStage::PlayEnd(std::function<void()> done) {
    // the base stage only lets the next fixed step pass
    wait_ = eng::tween::DelayedCall(eng::Time::FixedDeltaTime(), std::move(done), false, this);
}

void WinStagePlayAnim::PlayEnd(std::function<void()> done) {
    if (!hasAnim) {
        if (done) done();
        return;
    }
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_ResetRotateModel);
    wait_ = eng::tween::DelayedCall(playTime, std::move(done), false, this);
}

}  // namespace Orvane
