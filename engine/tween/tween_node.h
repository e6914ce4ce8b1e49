#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

// The tween pool behind the handles; seen by the makers in this folder only.
namespace eng::tween::detail {

enum class Interp : std::uint8_t {
    None,          // delayed calls and intervals: nothing to write
    Lerp,          // 1 to 4 floats
    Shortest,      // quaternion, the short way
    Euler,         // Euler degrees, beyond 360
    LocalAxisAdd,  // quaternion turned by Euler degrees about its own axes
    Path,          // Catmull-Rom through waypoints, from the start position
    Punch,         // oscillation around the start value, back to it at the end
};

struct SequenceItem {
    std::uint32_t child = 0;  // slot of a nested tween, 0 for a callback
    float start = 0.0f;
    std::function<void()> callback;
    bool done = false;  // in the current loop
};

struct Node {
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool alive = false;
    bool isSequence = false;
    bool nested = false;
    bool playing = true;
    bool captured = false;
    bool startFired = false;
    bool completeFired = false;
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool hasTarget = false;
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    bool endlessCut = false;  // an endless tween ended by Complete: a restart loops it for ever again
    float duration = 0.0f;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float position = 0.0f;  // since the delay, all loops

    const Object* targetKey = nullptr;
    std::weak_ptr<ObjectLife> targetLife;

    std::function<void()> onStart, onUpdate, onComplete;

    // Value tweens.
    Interp interp = Interp::None;
    std::function<glm::vec4()> getter;
    std::function<void(const glm::vec4&)> setter;
    glm::vec4 endValue{0.0f};
    glm::vec4 startValue{0.0f};
    glm::vec4 change{0.0f};
    std::vector<glm::vec3> waypoints;  // path: given points, then the sampled curve
    std::vector<glm::vec3> pathPoints;
    std::vector<float> pathLengths;
    int resolution = 10;
    int vibrato = 10;
    float elasticity = 1.0f;

    // Sequences.
    std::vector<SequenceItem> items;
    float lastInsert = 0.0f;
    int cycle = 0;
    float local = 0.0f;

    std::vector<TweenAwaiter*> waiters;
};

// A new top-level tween; the caller fills in the value part.
Node& NewNode(std::uint32_t* slot);
Node* Get(std::uint32_t slot, std::uint32_t generation);
void SetTarget(Node& node, const Object* target);

}  // namespace eng::tween::detail
