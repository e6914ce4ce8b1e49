#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/template/persistent_event.h"
#include "engine/tween/tween.h"

namespace Orvane {

// The level-end stage a level model may carry; the driver plays it before it
// reports the win. `done` runs when it has played (not when it is destroyed first).
class WinStage : public eng::Component {
public:
    virtual void PlayEnd(std::function<void()> done);
    void OnDisable() override;

protected:
    eng::tween::Tween wait_;
    std::vector<eng::tween::Tween> delayed_;
};

// Something the stage does a while into its clip (a burst shown, a sound played): the
// template's calls, made `DelayTime` real seconds after the clip starts.
struct DelayAction {
    float DelayTime = 0.0f;
    eng::PersistentEvent Action;
};

// A stage that turns the model back to its start angle and plays a clip of the clip
// player on its object for a time; without a clip player it is over at once.
class WinStagePlayAnim : public WinStage {
public:
    std::string animStr;
    float playTime = 1.0f;
    std::vector<DelayAction> delayActions;

    void PlayEnd(std::function<void()> done) override;
};

}  // namespace Orvane
