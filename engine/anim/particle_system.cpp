/*
 * Simulates particles on the CPU, from emission along a cone through ageing to removal. Play, Stop
 * and Clear fan out to the systems below when asked, and Join puts a system into the shared update
 * pass, which then calls Tick. Tick first ages the live particles, then uses up the start delay,
 * emits by rate and finally fires the bursts that the step passed. Rate, bursts and manual Emit
 * calls all end in EmitOne, which enforces the cap. playing_ and emitting_ are separate because a
 * finished system still has particles to age.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "engine/scene/transform.h"

namespace eng::anim {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kParticleCap = 100000;
}  // namespace

// Copies the template fields and nothing of the run: particles, clock, carry and random state
// start from their defaults. A new template field must be added to this list too, or copies
// silently fall back to its default.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      ui::ISortingRenderer(other),
      detail::Ticker(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startDelay(other.startDelay),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      simulationSpace(other.simulationSpace),
      maxParticles(other.maxParticles),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      direction(other.direction),
      coneAngle(other.coneAngle),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetimeStart(other.colorOverLifetimeStart),
      colorOverLifetimeEnd(other.colorOverLifetimeEnd),
      sheetColumns(other.sheetColumns),
      sheetRows(other.sheetRows),
      sheetCycles(other.sheetCycles),
      sortingOrder(other.sortingOrder),
      unscaledTime(other.unscaledTime),
      material(other.material),
      randomSeed(other.randomSeed) {}

void ParticleSystem::Reserve() {
    // A negative maximum counts as 0 and a huge one as kParticleCap. EmitOne uses the same clamp,
    // so its push_back stays within the reserved capacity.
    const auto cap = static_cast<size_t>(std::clamp(maxParticles, 0, kParticleCap));
    if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::Awake() {
    rng_ = randomSeed != 0 ? randomSeed : static_cast<std::uint32_t>(GetInstanceId()) * 2654435761u + 1u;
    // Xorshift can't leave zero: every later draw would be 0 as well.
    if (rng_ == 0) rng_ = 1;
}

void ParticleSystem::OnEnable() {
    Join(detail::Stage::Update);
    if (playOnAwake) {
        particles_.clear();
        // PlaySelf returns early on a playing system, so the flag has to drop first to get a fresh
        // start.
        playing_ = false;
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    Leave();
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::OnDestroy() {
    Leave();
}

template <typename Fn>
static void ForSystems(ParticleSystem& self, bool withChildren, Fn fn) {
    if (!withChildren || self.GetGameObject() == nullptr) return fn(self);
    for (ParticleSystem* p : self.GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}
void ParticleSystem::Stop(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& p) { p.StopSelf(); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
    // Joining comes before the playing_ test, so that calling Play on a running system still
    // restores the loop hooks. An inactive system just records that it plays; OnEnable joins it
    // later.
    if (IsActiveAndEnabled()) Join(detail::Stage::Update);
    if (playing_) return;
    Reserve();
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    delayLeft_ = std::max(0.0f, startDelay);
}

// The system stays in the update pass, so Tick goes on ageing the particles that are left.
void ParticleSystem::StopSelf() {
    playing_ = false;
    emitting_ = false;
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, repeatable from the seed
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(int count) {
    Reserve();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (particles_.size() >= static_cast<size_t>(std::clamp(maxParticles, 0, kParticleCap))) return;
    // a direction inside the cone: tilt off the axis, then spin round it
    glm::vec3 axis = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float tilt = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)) * Random01();
    const float spin = glm::two_pi<float>() * Random01();
    // The helper must not be near parallel to the axis, as their cross product would then have
    // almost no length to normalize. A mostly vertical axis therefore takes x instead of y.
    glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    glm::vec3 v = glm::cross(axis, u);
    glm::vec3 dir = axis * std::cos(tilt) + (u * std::cos(spin) + v * std::sin(spin)) * std::sin(tilt);

    Particle p;
    // Age divides by the lifetime, so zero and negative settings are raised to a tiny positive
    // one.
    p.lifetime = std::max(1e-4f, startLifetime);
    p.startSize = startSize;
    p.startColor = startColor;
    p.size = startSize * sizeOverLifetime.x;
    p.color = startColor * colorOverLifetimeStart;
    if (simulationSpace == SimulationSpace::World && GetTransform() != nullptr) {
        p.position = GetTransform()->Position();
        p.velocity = GetTransform()->TransformDirection(dir) * startSpeed;
    } else {
        p.velocity = dir * startSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Age(float dt) {
    // in wide arithmetic: template sizes must not overflow into a zero or negative tile count
    const double frames = std::min(static_cast<double>(std::max(1, sheetColumns)) * std::max(1, sheetRows),
                                   static_cast<double>(std::numeric_limits<int>::max()));
    const double cycles = std::max(1, sheetCycles);
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle instead of shifting the rest, so order is not
            // kept. The index stays put because the moved particle has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.size = p.startSize * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
        p.color =
            p.startColor * (colorOverLifetimeStart + (colorOverLifetimeEnd - colorOverLifetimeStart) * t);
        // A 4 by 2 sheet with 2 cycles at t = 0.75 gives 0.75 * 8 * 2 = 12, and 12 mod 8 is frame
        // 4.
        p.frame = static_cast<int>(std::fmod(std::floor(static_cast<double>(t) * frames * cycles), frames));
        ++i;
    }
}

void ParticleSystem::EmitBursts(float from, float to, bool includeEnd) {
    for (const Burst& b : bursts) {
        // The range is half open, so a burst on the border of two steps fires in the later one
        // only. includeEnd closes it at the end of a cycle, where no later step would reach that
        // time.
        if (b.time >= from && (b.time < to || (includeEnd && b.time <= to))) Emit(b.count);
    }
}

void ParticleSystem::Tick(float dt, float unscaledDt) {
    float step = unscaledTime ? unscaledDt : dt;
    // Ageing comes before emission, so particles born in this step are first aged in the next.
    Age(step);
    if (!emitting_) {
        if (playing_ && !looping && particles_.empty()) playing_ = false;
        return;
    }
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= step;
        if (delayLeft_ > 0.0f) return;
        // The part of the step beyond the delay still counts: 0.05 s left and a step of 0.08 s
        // emit for 0.03 s.
        step = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float len = std::max(duration, 1e-3f);
    float from = time_;
    float to = time_ + step;
    // a negative or unreadable rate emits nothing; more than the cap in one step cannot be emitted
    const float wanted = rateOverTime * step;
    if (wanted > 0.0f) emitCarry_ = std::min(emitCarry_ + wanted, static_cast<float>(kParticleCap));
    // The fraction is carried on: at rate 10 and steps of 0.25 s, 2.5 emits 2 and keeps 0.5, then
    // 3.0 emits 3.
    const int fromRate = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(fromRate);
    for (int i = 0; i < fromRate; ++i) EmitOne();
    int guard = 0;
    // With a length of 1, a time of 0.75 and a step of 0.5, the bursts in [0.75, 1] fire, then
    // those in [0, 0.25), and the clock ends at 0.25.
    while (to >= len) {
        EmitBursts(from, len, true);
        if (!looping) {
            time_ = len;
            emitting_ = false;
            // With particles left, playing_ stays set until a later Tick finds the list empty.
            if (particles_.empty()) playing_ = false;
            return;
        }
        from = 0.0f;
        to -= len;
        // Bounds the work of one step: after 101 cycles the remaining whole ones are dropped along
        // with their bursts.
        if (++guard > 100) to = std::fmod(to, len);
    }
    EmitBursts(from, to, false);
    time_ = to;
}

}  // namespace eng::anim
