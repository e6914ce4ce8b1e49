// Cost of one fixed step of a level's physics: 40 plates hanging on hinges and 150
// kinematic nails, all under a model that turns every frame. The same bodies run in a
// bare Bullet world driven directly, in the same run, for the ratio of our layer's cost
// to Bullet's own (goal: at most 1.2). Steady steps must not touch the heap (Bullet's
// own allocations are counted too).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "alloc_counter.h"
#include "engine/loop/loop.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/worlds/worlds.h"

namespace {

using eng::testing::FreshWorld;

constexpr float kStep = 0.02f;
constexpr int kPlates = 40;
constexpr int kNails = 150;  // 40 of them hold a plate
constexpr float kTurnDegrees = 0.5f;
constexpr int kPlateLayer = 8;
constexpr int kNailLayer = 9;
// Full edge lengths. Bare halves them, because btBoxShape wants half extents: 0.5, 0.2 and 0.025.
constexpr glm::vec3 kPlateSize{1.0f, 0.4f, 0.05f};
constexpr float kNailRadius = 0.05f;

// Bullet allocates through its own hook; route it through the counted operator new.
void* CountedAlloc(size_t size) { return ::operator new(size); }
void CountedFree(void* p) { ::operator delete(p); }
// The hook is set while this file's globals are initialised, before a benchmark builds a Bullet
// object. Set later, a block taken from Bullet's default allocator would be given back through
// operator delete.
const bool kCountBullet = [] {
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    return true;
}();

// Where everything stands in the model's space: plates on a ring, each hung by its
// left edge; the other nails on a smaller ring, clear of the plates.
struct Layout {
    std::vector<glm::vec3> plates;
    std::vector<glm::vec3> nails;  // the first kPlates hold the plates
};

// Ours and Bare both start from this layout, so they carry the same bodies. A plate's centre is
// 0.45 to the right of its nail and 0.1 below it; with half extents of 0.5 and 0.2 the nail sits
// 0.05 in from the left edge and 0.1 under the top.
Layout MakeLayout() {
    Layout l;
    for (int i = 0; i < kPlates; ++i) {
        // 40 plates at 9 degrees close the circle. Plate 20, at 180 degrees, reaches furthest
        // inward: its nail is at x = -3, its centre at -2.55 and its right edge at -2.05, still
        // outside the inner ring's 1.5.
        float a = glm::radians(9.0f * static_cast<float>(i));
        glm::vec3 nail(3.0f * std::cos(a), 0.7f * static_cast<float>(i % 5), 3.0f * std::sin(a));
        l.nails.push_back(nail);
        l.plates.push_back(nail + glm::vec3(0.45f, -0.1f, 0.0f));
    }
    for (int i = kPlates; i < kNails; ++i) {
        // The index starts at 40, which only shifts the first angle: 110 steps of 360 / 110
        // degrees still cover the circle once.
        float a = glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(kNails - kPlates));
        l.nails.emplace_back(1.5f * std::cos(a), 0.3f * static_cast<float>(i % 10), 1.5f * std::sin(a));
    }
    return l;
}

// ---- our layer ----

struct Ours {
    eng::GameObject* model = nullptr;

    // Nails come before plates because each joint needs its nail's Rigidbody; nailBodies keeps the
    // layout's order, so index i finds the right one.
    Ours() {
        using namespace eng;
        FreshWorld();
        physics::IgnoreLayerCollision(kPlateLayer, kPlateLayer);
        Layout l = MakeLayout();
        model = GameObject::Create("Model");
        std::vector<physics::Rigidbody*> nailBodies;
        for (const glm::vec3& p : l.nails) {
            GameObject* nail = GameObject::Create("Nail", model);
            nail->SetLayer(kNailLayer);
            nail->GetTransform()->SetLocalPosition(p);
            nail->AddComponent<physics::SphereCollider>()->SetRadius(kNailRadius);
            auto* rb = nail->AddComponent<physics::Rigidbody>();
            rb->SetIsKinematic(true);
            nailBodies.push_back(rb);
        }
        for (int i = 0; i < kPlates; ++i) {
            GameObject* plate = GameObject::Create("Plate", model);
            plate->SetLayer(kPlateLayer);
            plate->GetTransform()->SetLocalPosition(l.plates[static_cast<size_t>(i)]);
            plate->AddComponent<physics::BoxCollider>()->SetSize(kPlateSize);
            auto* rb = plate->AddComponent<physics::Rigidbody>();
            rb->SetDrag(2.5f);
            auto* joint = plate->AddComponent<physics::HingeJoint>();
            joint->SetConnectedBody(nailBodies[static_cast<size_t>(i)]);
            // The nail's position in the plate's own space. Nothing is rotated yet, so a plain
            // difference will do: (-0.45, 0.1, 0) for every plate.
            joint->SetAnchor(l.nails[static_cast<size_t>(i)] - l.plates[static_cast<size_t>(i)]);
            joint->SetAxis({0, 0, 1});
            joint->SetAutoConfigureConnectedAnchor(false);
        }
    }
    ~Ours() { FreshWorld(); }
    Ours(const Ours&) = delete;
    Ours& operator=(const Ours&) = delete;

    // Nails and plates are children of the model, so one Rotate carries all 190 bodies. It comes
    // first so that the loop step already works with the new poses.
    void Step() {
        model->GetTransform()->Rotate({0, 1, 0}, kTurnDegrees);
        eng::loop::Step(kStep);
    }
};

// ---- bare Bullet, driven directly ----

struct Bare {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape plateShape{btVector3(kPlateSize.x, kPlateSize.y, kPlateSize.z) * 0.5f};
    btSphereShape nailShape{kNailRadius};
    std::vector<std::unique_ptr<btRigidBody>> nails;
    std::vector<btVector3> nailLocal;
    std::vector<std::unique_ptr<btRigidBody>> plates;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges;
    btQuaternion turn = btQuaternion::getIdentity();
    btQuaternion step{btVector3(0, 1, 0), glm::radians(kTurnDegrees)};

    Bare() {
        world.setGravity(btVector3(0, -9.81f, 0));
        Layout l = MakeLayout();
        const int plateGroup = 1 << kPlateLayer;
        const int nailGroup = 1 << kNailLayer;
        for (const glm::vec3& p : l.nails) {
            // Mass 0 and no motion state: Step writes the pose straight into the body, and Bullet
            // works out a kinematic body's velocity from how far it moved since the last step.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &nailShape);
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet stops updating a kinematic body's velocity once it sleeps, and a nail moves
            // every step, so sleep is ruled out.
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addRigidBody(body.get(), nailGroup, -1);
            nailLocal.emplace_back(p.x, p.y, p.z);
            nails.push_back(std::move(body));
        }
        // Bullet multiplies velocity by (1 - damping)^dt, whereas the wanted factor is 1 / (1 + dt
        // * drag) a step. Solving for the damping gives keep = 1.05^-50, about 0.087, hence a
        // damping of 0.913; over one step that leaves 0.087^0.02 = 1 / 1.05 of the speed. Spin
        // uses the same formula with 0.05.
        const float keep = std::pow(1.0f + kStep * 2.5f, -1.0f / kStep);
        for (int i = 0; i < kPlates; ++i) {
            const glm::vec3 p = l.plates[static_cast<size_t>(i)];
            btVector3 inertia;
            plateShape.calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &plateShape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            body->setDamping(1.0f - keep, 1.0f - std::pow(1.0f + kStep * 0.05f, -1.0f / kStep));
            body->setSleepingThresholds(0.05f, 0.05f);
            // Plate group 256 with mask ~256 rejects other plates, as IgnoreLayerCollision does in
            // Ours; a nail, group 512 with a full mask, is accepted from both sides.
            world.addRigidBody(body.get(), plateGroup, ~plateGroup);
            glm::vec3 anchor = l.nails[static_cast<size_t>(i)] - p;
            // btHingeConstraint turns about the z axis of its frames, so identity rotations give
            // the axis (0, 0, 1) set in Ours. frameB has no offset, which pins the hinge at the
            // nail's centre.
            btTransform frameA(btQuaternion::getIdentity(), btVector3(anchor.x, anchor.y, anchor.z));
            btTransform frameB = btTransform::getIdentity();
            auto hinge = std::make_unique<btHingeConstraint>(*body, *nails[static_cast<size_t>(i)], frameA, frameB, false);
            // true turns off contact between the plate and its own nail, which lies inside the
            // plate and would otherwise push against the hinge.
            world.addConstraint(hinge.get(), true);
            plates.push_back(std::move(body));
            hinges.push_back(std::move(hinge));
        }
    }

    void Step() {
        // Nails are placed from their start positions by the whole turn so far, so no error builds
        // up in their offsets. Plates have poses the solver changed, so they get just this step's
        // turn on top.
        turn = step * turn;
        btTransform model(turn);
        for (size_t i = 0; i < nails.size(); ++i) nails[i]->setWorldTransform(model * btTransform(btQuaternion::getIdentity(), nailLocal[i]));
        // the plates are children of the turning model too: turned with it before the step
        btTransform delta(step);
        for (auto& plate : plates) {
            btTransform t = delta * plate->getWorldTransform();
            plate->setWorldTransform(t);
            plate->setInterpolationWorldTransform(t);
            // Forced activation also clears the sleep timer, so the plates are simulated at every
            // step.
            plate->activate(true);
        }
        // With 0 substeps Bullet runs exactly one step of the given length and carries no time
        // over to the next call.
        world.stepSimulation(kStep, 0, kStep);
    }
};

// 3 simulated seconds, a turn of 75 degrees, in which buffers and caches can grow before
// allocations are counted.
constexpr int kWarmSteps = 150;

void PhysicsLayerStep(benchmark::State& state) {
    Ours ours;
    for (int i = 0; i < kWarmSteps; ++i) ours.Step();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) ours.Step();
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(PhysicsLayerStep)->Unit(benchmark::kMicrosecond);

void BareBulletStep(benchmark::State& state) {
    Bare bare;
    for (int i = 0; i < kWarmSteps; ++i) bare.Step();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) bare.Step();
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, timed apart: the ratio under the same conditions.
void LayerOverBareRatio(benchmark::State& state) {
    benchmark::DoNotOptimize(kCountBullet);
    Ours ours;
    Bare bare;
    for (int i = 0; i < kWarmSteps; ++i) {
        ours.Step();
        bare.Step();
    }
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        bare.Step();
        auto t2 = Clock::now();
        double a = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += a;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Only the layer's share becomes the benchmark's time, so the library picks the iteration
        // count from that; Bare's time appears in the counters alone.
        state.SetIterationTime(a);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = oursSeconds / n * 1e6;
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    // A ratio of the two sums, not a mean of ratios: 120 us against 100 us a step gives 1.2.
    state.counters["ratio"] = bareSeconds > 0.0 ? oursSeconds / bareSeconds : 0.0;
}
BENCHMARK(LayerOverBareRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
