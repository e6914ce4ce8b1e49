// One frame of animation: 200 clip players each looping a clip that moves, turns,
// scales and fades a child, and 20 particle systems each holding 200 live particles
// (as many born as die every frame). Allocations are counted over steady-state
// frames; the case with 0 of each shows what the loop and the scene allocate alone.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "engine/anim/animation.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/registration.h"
#include "engine/loop/loop.h"
#include "engine/scene/game_object.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/registration.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void FreshWorld() {
    eng::testing::FreshWorld();
    eng::ui::RegisterComponents();
    eng::anim::RegisterComponents();
}

eng::anim::AnimationClip Bob() {
    eng::anim::AnimationClip clip;
    clip.name = "Bob";
    clip.loop = true;
    clip.curves = {
        {"Icon", "localPosition.y", {{0.0f, 0.0f}, {0.5f, 30.0f}, {1.0f, 0.0f}}, {}},
        {"Icon", "localEulerAngles.z", {{0.0f, 0.0f}, {1.0f, 360.0f}}, {}},
        {"Icon", "localScale.x", {{0.0f, 1.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}}, {}},
        {"Icon", "color.a", {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}}, {}},
    };
    return clip;
}

void ClipsAndParticles(benchmark::State& state) {
    FreshWorld();
    eng::GameObject::Create("Idle");
    const auto players = state.range(0);
    const auto systems = state.range(1);
    for (int64_t i = 0; i < players; ++i) {
        auto* root = eng::GameObject::CreateInactive("Item");
        eng::GameObject::Create("Icon", root)->AddComponent<eng::ui::Image>();
        auto* anim = root->AddComponent<eng::anim::Animation>();
        anim->AddClip(Bob());
        anim->SetDefaultClip("Bob");
        root->SetActive(true);
    }
    for (int64_t i = 0; i < systems; ++i) {
        auto* o = eng::GameObject::CreateInactive("Fx");
        auto* ps = o->AddComponent<eng::anim::ParticleSystem>();
        ps->maxParticles = 200;
        ps->rateOverTime = 400.0f;
        ps->startLifetime = 1.0f;
        ps->gravityModifier = 0.5f;
        ps->sizeOverLifetime = {1.0f, 0.0f};
        ps->colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
        ps->sheetColumns = 4;
        ps->sheetRows = 2;
        o->SetActive(true);
    }
    for (int i = 0; i < 120; ++i) eng::loop::Step(kFrame);  // systems fill up to their maximum
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) eng::loop::Step(kFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    FreshWorld();
}
BENCHMARK(ClipsAndParticles)->Args({0, 0})->Args({200, 20});

}  // namespace
