#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/runner.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_tree.h"

namespace eng::anim {

enum class SimulationSpace { Local = 0, World = 1 };

struct Burst {
    float time = 0.0f;  // seconds into each cycle of the system
    int count = 10;
};

// One live particle, as the renderer reads it. position and velocity are in the
// system's simulation space: local to its transform, or world.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;      // start size times size over life
    glm::vec4 color{1.0f};  // start colour times colour over life
    int frame = 0;          // texture-sheet frame, row-major from the top-left tile
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
};

// A simple CPU emitter that is its own renderer: it takes part in the UI draw order
// by its sorting order (ui::ISortingRenderer). Template class "ParticleSystem";
// fields in docs/anim.md. Steps in the update pass; nothing allocates once playing.
class ParticleSystem : public Component, public ui::ISortingRenderer, private detail::Ticker {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    // Starts emitting from the start of a cycle; a system already playing goes on.
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits count particles now (within the maximum).
    void Emit(int count);

    // Between Play and Stop; a system that does not loop stops by itself once its
    // duration is over and its last particle died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Playing or with particles left.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> Particles() const { return particles_; }
    // Seconds into the current cycle.
    float Time() const { return time_; }

    int SortingOrder() const override { return sortingOrder; }
    void SetSortingOrder(int order) override { sortingOrder = order; }

    // Template fields.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;  // plays on every activation, from a fresh start
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 down the simulation space's y
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};   // local axis of the emission cone
    float coneAngle = 25.0f;                 // degrees from the axis; 0 emits straight along it
    glm::vec2 sizeOverLifetime{1.0f, 1.0f};  // multiplier at birth and at death, linear between
    glm::vec4 colorOverLifetimeStart{1.0f};
    glm::vec4 colorOverLifetimeEnd{1.0f};
    int sheetColumns = 1;  // texture-sheet tiles across
    int sheetRows = 1;     // and down
    int sheetCycles = 1;   // times the sheet runs through over one life
    int sortingOrder = 0;
    bool unscaledTime = false;
    std::string material;
    std::uint32_t randomSeed = 0;  // 0: seeded from the component's id

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Tick(float dt, float unscaledDt) override;
    void PlaySelf();
    void StopSelf();
    void Age(float dt);
    void EmitBursts(float from, float to, bool includeEnd);
    void EmitOne();
    float Random01();
    void Reserve();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::uint32_t rng_ = 0;
};

}  // namespace eng::anim
