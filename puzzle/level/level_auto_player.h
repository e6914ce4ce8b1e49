#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace Orvane {

class LevelManager;
class NailObj;

// Plays the level in the driver by synthesised screen taps through its camera,
// for tests, benchmarks and balance. Taps are nail indexes: items in model
// order, nails in each item's order. Settled: each tap once nothing moves;
// aggressive: a tap every 12 frames, whatever flies. A nail that no ray from
// the screen reaches first is brought round by one-finger drags that turn the
// model, as a player would.
class LevelAutoPlayer : public eng::Component {
public:
    enum class Policy { Settled, Aggressive };
    static constexpr int kAggressiveFrames = 12;

    enum class Phase : std::uint8_t { Down, Move, Up };
    struct InputEvent {
        std::int64_t frame = 0;
        Phase phase = Phase::Down;
        glm::vec2 position{0.0f};
    };
    // Drag steps in pixels a frame: coarse ones above the driver's carry-on
    // threshold (a drag ends with a resting frame that stops the turn where it
    // is), fine ones within kFineTurnDegrees of facing the camera and beyond.
    static constexpr float kDragPixels = 40.0f;
    static constexpr float kFineDragPixels = 8.0f;
    static constexpr float kFineTurnDegrees = 12.0f;
    static constexpr int kMaxMovesPerTarget = 900;

    LevelManager* driver = nullptr;
    Policy policy = Policy::Settled;

    void Play(std::vector<int> taps);
    // Replays a recorded input log instead of choosing taps.
    void Replay(std::vector<InputEvent> log);
    void Update() override;

    bool Done() const {
        return next_ >= taps_.size() && replayAt_ >= replay_.size() && !pendingUp_ && drag_.stage == DragStage::None;
    }
    // Drags played so far (each one press, moves, a resting frame and the release).
    int Drags() const { return drags_; }
    const std::vector<InputEvent>& InputLog() const { return inputLog_; }
    // Every change of a nail's state and of the box row, with its frame.
    const std::string& EventLog() const { return eventLog_; }
    std::uint64_t EventLogHash() const;

private:
    enum class DragStage : std::uint8_t { None, Moving, Rest };
    struct Drag {
        DragStage stage = DragStage::None;
        float direction = 1.0f;  // the finger's: +1 right, -1 left
        int moves = 0;
        bool passedFacing = false;  // turned beyond the angle where the nail faces the camera
        glm::vec2 at{0.0f};
    };

    bool NothingMoves() const;
    void Inject(Phase phase, glm::vec2 at);
    void Watch();
    // The nail of the next tap, if it is in the level.
    NailObj* Target() const;
    // Whether the ray through the screen point meets the nail before anything else.
    bool Shows(const NailObj& nail, glm::vec2 at) const;
    // Where a tap reaches the nail: a screen point whose ray meets the nail before anything else.
    bool TapPoint(const NailObj& nail, glm::vec2& at) const;
    // Degrees about the vertical that would turn the nail to face the camera.
    float FacingTurn(const NailObj& nail) const;
    void StartDrag(const NailObj& nail, bool carryOn);
    void StepDrag(const NailObj* nail);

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
    Drag drag_;
    int drags_ = 0;
    int targetMoves_ = 0;  // drag moves spent on the current target
    bool turnOn_ = false;  // the last drag ran out of moves before the nail came into reach
    std::int64_t startFrame_ = 0;
    std::string eventLog_;
    std::vector<int> lastStates_;
    std::vector<int> lastBoxes_;
};

}  // namespace Orvane
