// The autoplayer plays levels through the whole driver: the logic and physics cost of a
// frame, its heap allocations (Bullet's included: the physics module takes its blocks from
// operator new), the level's load time cold and warm, and how far the play gets: the
// simulated time to the win beside the lower bound the animations set (a box every 0.95 s
// per open position), or the boxes closed before a loss. Frames that handle a tap are
// counted apart from the rest of play (flights, swings, falls, landings, box changes, zooms).
//
// Levels: the largest generated level of the shipped tables (most nails, then most plates),
// played by its certified taps in throughput mode (a tap every 12 frames) and settled; and a
// bench level of ten plates and ten boxes.
//
// The physics of that level in its own hierarchy (nails and plates three or four levels below
// the turning model) is set beside a bare Bullet world holding copies of the very same bodies
// and hinges, stepped in the same run (goal: the layer at most 1.2 times bare Bullet).

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "alloc_counter.h"
#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/loop/loop.h"
#include "engine/loop/phase.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_internal.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/system/random.h"
#include "engine/testing/worlds/worlds.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/object_registration.h"
#include "puzzle/state/level_global.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"

namespace {

using Orvane::FixtureItem;
using Orvane::FixtureLevel;
using Orvane::LevelAutoPlayer;
using Clock = std::chrono::steady_clock;
using Ev = Orvane::GameGlobalEventConfig;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 180;
constexpr int kOpenPositions = 2;
constexpr double kSecondsPerBox = 0.95;
constexpr int kBenchColours = 10;
constexpr int kLargestLevel = 420;  // 51 nails on 21 plates, 17 boxes

// Ten plates of three nails, one colour each, side by side on one layer.
FixtureLevel BenchLevel() {
    FixtureLevel level;
    level.id = 1;
    for (int c = 1; c <= kBenchColours; ++c) {
        level.matchColors.push_back(c);
        level.matchIndexs.push_back(c);
        FixtureItem item;
        item.id = c;
        item.pos = {c % 2 == 0 ? 1.4f : -1.4f, 4.0f - 0.9f * static_cast<float>(c - 1)};
        item.size = {2.2f, 0.8f};
        item.nails = {{{-0.75f, 0.0f}, c}, {{0.0f, 0.0f}, c}, {{0.75f, 0.0f}, c}};
        level.items.push_back(item);
    }
    return level;
}

template <typename Reader>
std::unique_ptr<Reader> ReadTable(const std::string& file) {
    std::string text;
    levelgen::ReadText(std::string(LEVEL_BENCH_ROOT) + "/assets/Adr/Config/" + file + ".json", text);
    return GameConfig::BuildReader<Reader>(text);
}

// The shipped level tables and templates, as the game loads them.
struct GeneratedLevel {
    std::vector<int> taps;
    unsigned long long seed = 0;
    int boxes = 0;
};

bool InstallGeneratedLevel(int id, GeneratedLevel& out) {
    eng::assets::SetRoot(std::string(LEVEL_BENCH_ROOT) + "/assets");
    using namespace GameConfig;
    using Orvane::GlobalConfig;
    ConfigData::game_level = ReadTable<Game_LevelCfgReader>("Game_LevelCfg");
    ConfigData::game_level_item = ReadTable<Game_Level_ItemCfgReader>("Game_Level_ItemCfg");
    GlobalConfig::LevelCfgs() = ConfigData::game_level->GetAll();
    if (GlobalConfig::DefaultSpareSlotNum() <= 0) GlobalConfig::DefaultSpareSlotNum() = 5;
    if (GlobalConfig::MaxSpareSlotNum() <= 0) GlobalConfig::MaxSpareSlotNum() = 7;
    levelgen::Source source;
    std::string error;
    if (!levelgen::LoadSource(levelgen::SourcePath(LEVEL_BENCH_ROOT, {"normal", id}), source, &error)) return false;
    std::size_t k = 0;  // the first certified seed
    while (k < source.certificate.taps.size() && source.certificate.taps[k].empty()) ++k;
    if (k >= source.certificate.taps.size()) return false;
    out.taps = levelgen::DecodeTaps(source.certificate.taps[k], source.NailCount());
    out.seed = levelgen::ColourSeed(source.id, static_cast<int>(k));
    out.boxes = source.NailCount() / 3;
    return true;
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Play {
    LevelAutoPlayer::Policy policy = LevelAutoPlayer::Policy::Aggressive;
    int generatedLevel = 0;  // 0: the bench level
};

void PlayLevel(benchmark::State& state, const Play& play) {
    std::vector<double> frameMicros;
    std::vector<std::uint64_t> tapAllocs, playAllocs;
    double coldMs = 0, warmMs = 0, endSeconds = 0;
    int wins = 0, boxesClosed = 0, boxes = kBenchColours;
    for (auto _ : state) {
        eng::testing::FreshWorld();
        eng::log::SetEnabled(false);  // as on a player's phone, where the remote config leaves it off
        eng::scene::EnsureHooks();
        eng::physics::RegisterComponents();
        eng::render::RegisterRenderComponents();
        eng::rope::RegisterComponents();
        Orvane::RegisterObjectComponents();
        std::shared_ptr<void> installed;
        GeneratedLevel generated;
        if (play.generatedLevel > 0) {
            if (!InstallGeneratedLevel(play.generatedLevel, generated)) {
                state.SkipWithError("the level's source or tables did not load");
                return;
            }
            boxes = generated.boxes;
        } else {
            installed = Orvane::InstallFixtureLevels({BenchLevel()});
            for (int i = 0; i < 3 * kBenchColours; ++i) generated.taps.push_back(i);
        }
        const int levelId = play.generatedLevel > 0 ? play.generatedLevel : 1;
        Orvane::LevelManager* mgr = Orvane::BuildLevelDriver();
        auto* player = eng::GameObject::Create("AutoPlayer")->AddComponent<LevelAutoPlayer>();
        player->driver = mgr;
        player->policy = play.policy;
        wins = 0;
        boxesClosed = 0;
        auto& bus = Orvane::PubSubManager::instance();
        eng::Object counters;  // an id of its own, which no object leaving the bus shares
        bus.Register(Ev::EventId_Game_LevelWin, counters, Orvane::PlainHandler([&wins] { ++wins; }, &wins, 1));
        // the spare row stayed full through the loss re-check: the revive page would open
        int losses = 0;
        bus.Register(Ev::EventId_Game_LevelRevive, counters, Orvane::PlainHandler([&losses] { ++losses; }, &losses, 1));
        Orvane::LevelManager::SetLevelToPlay(levelId, LevelType::Normal);
        auto load = [&] {
            if (play.generatedLevel > 0) eng::random::Seed(generated.seed);
            auto t0 = Clock::now();
            mgr->LoadLevel(0);
            while (!mgr->LevelObj() || mgr->IsPause()) eng::loop::Step(kFrame);
            return Millis(Clock::now() - t0);
        };
        coldMs = load();
        warmMs = load();
        bus.Publish(Ev::EventId_Game_UIStageComplete);
        eng::loop::Step(kFrame);
        player->Play(generated.taps);
        const double start = eng::Time::TimeSinceStart();
        frameMicros.clear();
        tapAllocs.clear();
        playAllocs.clear();
        bool tapNext = false;  // the driver sees an injected touch on the frame after
        for (int frame = 0; frame < kMaxFrames && wins == 0 && losses == 0; ++frame) {
            const std::size_t inputs = player->InputLog().size();
            const std::uint64_t a0 = bench::AllocationCount();
            auto t0 = Clock::now();
            eng::loop::Step(kFrame);
            frameMicros.push_back(Millis(Clock::now() - t0) * 1000.0);
            (tapNext ? tapAllocs : playAllocs).push_back(bench::AllocationCount() - a0);
            // a press or a release; a drag's moves turn the model, which is play
            const auto& log = player->InputLog();
            tapNext = std::any_of(log.begin() + static_cast<std::ptrdiff_t>(inputs), log.end(),
                                  [](const LevelAutoPlayer::InputEvent& e) {
                                      return e.phase != LevelAutoPlayer::Phase::Move;
                                  });
        }
        endSeconds = eng::Time::TimeSinceStart() - start;
        boxesClosed = Orvane::LevelGlobal::CurrentMatchObjNum();
        bus.unRegister(counters.GetInstanceId());
        eng::testing::FreshWorld();
    }
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&sorted](double q) {
        return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    auto sum = [](const std::vector<std::uint64_t>& v) {
        std::uint64_t n = 0;
        for (std::uint64_t a : v) n += a;
        return static_cast<double>(n);
    };
    auto perFrame = [&sum](const std::vector<std::uint64_t>& v) {
        return v.empty() ? 0.0 : sum(v) / static_cast<double>(v.size());
    };
    const double frames = static_cast<double>(frameMicros.size());
    state.counters["frame_us_p50"] = at(0.5);
    state.counters["frame_us_p99"] = at(0.99);
    state.counters["frame_us_max"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["frames"] = frames;
    state.counters["allocs_per_frame"] = frames > 0 ? (sum(tapAllocs) + sum(playAllocs)) / frames : 0.0;
    state.counters["allocs_per_tap_frame"] = perFrame(tapAllocs);
    state.counters["allocs_per_play_frame"] = perFrame(playAllocs);
    state.counters["play_frames_with_alloc"] = static_cast<double>(
        std::count_if(playAllocs.begin(), playAllocs.end(), [](std::uint64_t a) { return a > 0; }));
    state.counters["load_ms_cold"] = coldMs;
    state.counters["load_ms_warm"] = warmMs;
    state.counters["boxes"] = boxes;
    state.counters["boxes_closed"] = boxesClosed;
    state.counters["won"] = wins > 0 ? 1 : 0;
    state.counters["play_s"] = endSeconds;
    state.counters["win_s_lower_bound"] = kSecondsPerBox * boxes / kOpenPositions;
}

// A bare Bullet world with a copy of every body, static collider and hinge of the layer's
// world: the same shapes (shared, read only), masses, inertia, damping, filters and frames,
// in the same order. Each step it turns everything under the model by the model's own turn,
// as the layer's transforms do: kinematic bodies are placed, dynamic ones teleported.
struct BareCopy {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> turned;  // the ones under the model
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;

    BareCopy(btDiscreteDynamicsWorld& from, const eng::Transform& model) {
        world.setGravity(from.getGravity());
        std::vector<std::pair<const btCollisionObject*, btRigidBody*>> map;
        const auto& array = from.getCollisionObjectArray();
        for (int i = 0; i < array.size(); ++i) {
            const btCollisionObject* src = array[i];
            const btBroadphaseProxy* proxy = src->getBroadphaseHandle();
            const int group = proxy != nullptr ? proxy->m_collisionFilterGroup : -1;
            const int mask = proxy != nullptr ? proxy->m_collisionFilterMask : -1;
            std::unique_ptr<btCollisionObject> copy;
            if (const btRigidBody* body = btRigidBody::upcast(src)) {
                const btScalar inv = body->getInvMass();
                btRigidBody::btRigidBodyConstructionInfo info(inv > 0 ? 1 / inv : 0, nullptr,
                                                              const_cast<btCollisionShape*>(body->getCollisionShape()),
                                                              body->getLocalInertia());
                auto rb = std::make_unique<btRigidBody>(info);
                rb->setFlags(body->getFlags());
                rb->setGravity(body->getGravity());
                rb->setDamping(body->getLinearDamping(), body->getAngularDamping());
                rb->setSleepingThresholds(body->getLinearSleepingThreshold(), body->getAngularSleepingThreshold());
                rb->setAngularFactor(body->getAngularFactor());
                rb->setLinearVelocity(body->getLinearVelocity());
                rb->setAngularVelocity(body->getAngularVelocity());
                map.emplace_back(src, rb.get());
                copy = std::move(rb);
            } else {
                copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(const_cast<btCollisionShape*>(src->getCollisionShape()));
            }
            copy->setCollisionFlags(src->getCollisionFlags());
            copy->setWorldTransform(src->getWorldTransform());
            copy->setInterpolationWorldTransform(src->getWorldTransform());
            copy->setFriction(src->getFriction());
            copy->setRestitution(src->getRestitution());
            copy->forceActivationState(src->getActivationState());
            if (auto* rb = btRigidBody::upcast(copy.get())) {
                world.addRigidBody(rb, group, mask);
            } else {
                world.addCollisionObject(copy.get(), group, mask);
            }
            const auto* actor = static_cast<const eng::physics::detail::Actor*>(src->getUserPointer());
            const eng::Transform* owner = actor != nullptr ? actor->Owner() : nullptr;
            if (owner != nullptr && owner->IsChildOf(&model)) turned.push_back(copy.get());
            objects.push_back(std::move(copy));
        }
        auto find = [&map](const btRigidBody& b) -> btRigidBody* {
            for (auto& [src, dst] : map) {
                if (src == &b) return dst;
            }
            return &btTypedConstraint::getFixedBody();
        };
        for (int i = 0; i < from.getNumConstraints(); ++i) {
            auto* hinge = dynamic_cast<btHingeConstraint*>(from.getConstraint(i));
            if (hinge == nullptr) continue;
            auto copy = std::make_unique<btHingeConstraint>(*find(hinge->getRigidBodyA()), *find(hinge->getRigidBodyB()),
                                                            hinge->getAFrame(), hinge->getBFrame(), false);
            copy->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit());
            world.addConstraint(copy.get(), true);
            hinges.push_back(std::move(copy));
        }
    }
    BareCopy(const BareCopy&) = delete;
    BareCopy& operator=(const BareCopy&) = delete;
    ~BareCopy() {
        for (auto& h : hinges) world.removeConstraint(h.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    void Step(const btTransform& turn) {
        for (btCollisionObject* o : turned) {
            btTransform t = turn * o->getWorldTransform();
            o->setWorldTransform(t);
            if (!o->isStaticOrKinematicObject()) {
                o->setInterpolationWorldTransform(t);
                o->activate(true);
            }
        }
        world.stepSimulation(eng::Time::kFixedDeltaTime, 0, eng::Time::kFixedDeltaTime);
    }
};

// The calling thread's CPU time, as a steady clock.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    [[maybe_unused]] static constexpr bool is_steady = true;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(static_cast<rep>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};

// The model's turn over one step, as a rigid move of the world.
btTransform WorldTurn(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    using eng::physics::detail::ToBt;
    const glm::quat r = q1 * glm::inverse(q0);
    return btTransform(ToBt(r), ToBt(p1 - r * p0));
}

void BM_LargestLevelPhysicsOverBare(benchmark::State& state) {
    constexpr float kTurnDegrees = 0.5f;
    constexpr int kSettleFrames = 120;
    eng::testing::FreshWorld();
    eng::log::SetEnabled(false);
    eng::scene::EnsureHooks();
    eng::physics::RegisterComponents();
    eng::render::RegisterRenderComponents();
    eng::rope::RegisterComponents();
    Orvane::RegisterObjectComponents();
    GeneratedLevel generated;
    if (!InstallGeneratedLevel(kLargestLevel, generated)) {
        state.SkipWithError("the level's source or tables did not load");
        return;
    }
    Orvane::LevelManager* mgr = Orvane::BuildLevelDriver();
    Orvane::LevelManager::SetLevelToPlay(kLargestLevel, LevelType::Normal);
    eng::random::Seed(generated.seed);
    mgr->LoadLevel(0);
    for (int i = 0; i < kSettleFrames * 10 && (!mgr->LevelObj() || mgr->IsPause()); ++i) eng::loop::Step(kFrame);
    eng::Transform* model = mgr->model;
    if (model == nullptr) {
        state.SkipWithError("the level has no model");
        return;
    }
    Orvane::PubSubManager::instance().Publish(Ev::EventId_Game_UIStageComplete);
    eng::loop::Step(kFrame);
    // a third of the way through, where plates hang on their last nails and others fall
    auto* player = eng::GameObject::Create("AutoPlayer")->AddComponent<LevelAutoPlayer>();
    player->driver = mgr;
    player->Play({generated.taps.begin(), generated.taps.begin() + static_cast<std::ptrdiff_t>(generated.taps.size() / 3)});
    for (int i = 0; i < kMaxFrames && !player->Done(); ++i) eng::loop::Step(kFrame);
    for (int i = 0; i < kSettleFrames; ++i) eng::loop::Step(eng::Time::kFixedDeltaTime);
    btDiscreteDynamicsWorld* layerWorld = eng::physics::detail::SyncForQuery();
    if (layerWorld == nullptr) {
        state.SkipWithError("the level made no physics world");
        return;
    }
    BareCopy bare(*layerWorld, *model);

    // the layer's own step, timed inside the loop's physics phase
    // thread CPU time on both sides, which the other work on a shared machine disturbs least
    using Clock = ThreadClock;
    Clock::time_point phaseStart;
    double layerSeconds = 0.0;
    int layerSteps = 0;
    const int before = eng::loop::AddHook(eng::Phase::Physics, [&phaseStart] { phaseStart = Clock::now(); }, -1000000);
    const int after = eng::loop::AddHook(eng::Phase::Physics, [&] {
        layerSeconds += std::chrono::duration<double>(Clock::now() - phaseStart).count();
        ++layerSteps;
    }, 1000000);
    double bareSeconds = 0.0;
    int bodies = 0;
    for (const auto& o : bare.objects) bodies += o->isStaticOrKinematicObject() ? 0 : 1;
    // the bare world takes as many steps as the layer took, the model's turn with the first
    btTransform pending = btTransform::getIdentity();
    for (auto _ : state) {
        const double layerBefore = layerSeconds;
        const int stepsBefore = layerSteps;
        const glm::vec3 p0 = model->Position();
        const glm::quat q0 = model->Rotation();
        model->Rotate({0, 1, 0}, kTurnDegrees);
        eng::loop::Step(eng::Time::kFixedDeltaTime);
        pending = WorldTurn(p0, q0, model->Position(), model->Rotation()) * pending;
        auto t0 = Clock::now();
        for (int i = stepsBefore; i < layerSteps; ++i) {
            bare.Step(pending);
            pending = btTransform::getIdentity();
        }
        bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(layerSeconds - layerBefore);
    }
    eng::loop::RemoveHook(before);
    eng::loop::RemoveHook(after);
    const auto n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layerSeconds / n * 1e6;
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["ratio"] = bareSeconds > 0.0 ? layerSeconds / bareSeconds : 0.0;
    state.counters["steps_per_frame"] = static_cast<double>(layerSteps) / n;
    state.counters["objects"] = static_cast<double>(bare.objects.size());
    state.counters["dynamic_bodies"] = bodies;
    state.counters["hinges"] = static_cast<double>(bare.hinges.size());
    eng::testing::FreshWorld();
}
BENCHMARK(BM_LargestLevelPhysicsOverBare)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LargestLevelThroughput(benchmark::State& state) {
    PlayLevel(state, {LevelAutoPlayer::Policy::Aggressive, kLargestLevel});
}
void BM_LargestLevelSettled(benchmark::State& state) {
    PlayLevel(state, {LevelAutoPlayer::Policy::Settled, kLargestLevel});
}
void BM_BenchLevelThroughput(benchmark::State& state) { PlayLevel(state, {LevelAutoPlayer::Policy::Aggressive, 0}); }
BENCHMARK(BM_LargestLevelThroughput)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestLevelSettled)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BenchLevelThroughput)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
