#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace Orvane {

// The level-end stage a level model may carry; the driver plays it before it
// reports the win. `done` runs when it has played (not when it is destroyed first).
class WinStage : public eng::Component {
public:
    virtual void PlayEnd(std::function<void()> done);
    void OnDisable() override { wait_.Kill(); }

protected:
    eng::tween::Tween wait_;
};

// A stage that turns the model back to its start angle and plays a clip for a time.
class WinStagePlayAnim : public WinStage {
public:
    std::string animStr;
    float playTime = 1.0f;
    bool hasAnim = true;  // without a clip player the stage is over at once

    void PlayEnd(std::function<void()> done) override;
};

}  // namespace Orvane
