#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace Orvane {

class LevelManager;

// Plays the level in the driver by synthesised screen taps through its camera,
// for tests, benchmarks and balance. Taps are nail indexes: items in model
// order, nails in each item's order. Settled: each tap once nothing moves;
// aggressive: a tap every 12 frames, whatever flies.
class LevelAutoPlayer : public eng::Component {
public:
    enum class Policy { Settled, Aggressive };
    static constexpr int kAggressiveFrames = 12;

    struct InputEvent {
        std::int64_t frame = 0;
        bool down = false;
        glm::vec2 position{0.0f};
    };

    LevelManager* driver = nullptr;
    Policy policy = Policy::Settled;

    void Play(std::vector<int> taps);
    // Replays a recorded input log instead of choosing taps.
    void Replay(std::vector<InputEvent> log);
    void Update() override;

    bool Done() const { return next_ >= taps_.size() && replayAt_ >= replay_.size() && !pendingUp_; }
    const std::vector<InputEvent>& InputLog() const { return inputLog_; }
    // Every change of a nail's state and of the box row, with its frame.
    const std::string& EventLog() const { return eventLog_; }
    std::uint64_t EventLogHash() const;

private:
    bool NothingMoves() const;
    void Inject(bool down, glm::vec2 at);
    void Watch();

    std::vector<int> taps_;
    std::size_t next_ = 0;
    std::vector<InputEvent> replay_;
    std::size_t replayAt_ = 0;
    std::vector<InputEvent> inputLog_;
    bool pendingUp_ = false;
    glm::vec2 upAt_{0.0f};
    int quietFrames_ = 0;
    int tries_ = 0;
    int sinceTap_ = 0;
    std::int64_t startFrame_ = 0;
    std::string eventLog_;
    std::vector<int> lastStates_;
    std::vector<int> lastBoxes_;
};

}  // namespace Orvane
