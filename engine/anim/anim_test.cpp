/*
 * Steps small scenes through frames of 0.05 s and checks what clips, animators, skeletons,
 * particles and trails leave behind: poses, event calls, counts and draw order. The fixture
 * registers the components by name, objects come from template JSON or are put together in code,
 * and StepFrames then moves time on. The expected numbers follow from frames times the step, so a
 * change to the step, a clip's keys or a frame count means working them out again.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/registration.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/trail_renderer.h"
#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/registration.h"

namespace eng::anim {
namespace {

// Records the calls an animation event makes on its object.
class EventProbe : public Component {
public:
    void PageFin() { calls.push_back({"PageFin", Time::TimeSinceStart()}); }
    void Say(const std::string& what) { calls.push_back({"Say:" + what, Time::TimeSinceStart()}); }
    struct Call {
        std::string what;
        double at;
    };
    std::vector<Call> calls;
};

// Registers the component types and the probe's methods, because templates name components and
// clip events name methods as text.
class AnimTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::RegisterComponents();
        RegisterComponents();
        ComponentRegistry::Register<EventProbe>("EventProbe");
        ComponentRegistry::RegisterMethod<EventProbe>("PageFin", &EventProbe::PageFin);
        ComponentRegistry::RegisterMethod<EventProbe>("Say", &EventProbe::Say);
    }

    // Uses EXPECT and returns null on failure, since gtest's ASSERT macros only work in functions
    // returning void. Tests therefore assert the result before using it.
    GameObject* Build(const std::string& json) {
        std::string error;
        auto t = tmpl::Template::Parse(json, &error);
        EXPECT_NE(t, nullptr) << error;
        if (t == nullptr) return nullptr;
        GameObject* o = t->Instantiate(nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }

    // Seconds per frame: 20 frames make 1 s.
    static constexpr float kStep = 0.05f;
};

// An open clip moving "Panel" up and fading the page, with PageFin at its end.
const char* kPage = R"({"name": "Page", "components": ["EventProbe", "CanvasGroup", {"Animation": {
    "clip": "Open",
    "clips": [{"name": "Open", "curves": [
        {"path": "Panel", "property": "localPosition.y", "keys": [[0, -100], [0.5, 0]]},
        {"path": "", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.5, 1]]}],
      "events": [{"time": 0.25, "function": "Say", "arg": "half"}, {"time": 0.5, "function": "PageFin"}]},
      {"name": "Spin", "loop": true, "length": 1, "curves": [
        {"path": "Panel", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 360]]}]}]}}],
    "children": [{"name": "Panel"}]})";

TEST_F(AnimTest, ClipEventsCallTheirMethodsByNameAtTheirTimes) {
    GameObject* page = Build(kPage);
    ASSERT_NE(page, nullptr);
    auto* probe = page->GetComponent<EventProbe>();
    StepFrames(20, kStep);  // 1 s: the open clip (0.5 s) played automatically on enable
    // Exactly two: the half second after the clip's end must not fire its events again.
    ASSERT_EQ(probe->calls.size(), 2u);
    EXPECT_EQ(probe->calls[0].what, "Say:half");
    // An event is noticed at a frame step, so its time may be off by up to one frame; the small
    // extra absorbs rounding.
    EXPECT_NEAR(probe->calls[0].at, 0.25, kStep + 1e-4);
    EXPECT_EQ(probe->calls[1].what, "PageFin");
    EXPECT_NEAR(probe->calls[1].at, 0.5, kStep + 1e-4);
    EXPECT_FALSE(page->GetComponent<Animation>()->IsPlaying());
    // a clip played once holds its last frame
    EXPECT_FLOAT_EQ(page->FindChild("Panel")->GetTransform()->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(page->GetComponent<ui::CanvasGroup>()->Alpha(), 1.0f);
}

TEST_F(AnimTest, RewindAndSamplePutsTheObjectBackAtFrameZero) {
    GameObject* page = Build(kPage);
    ASSERT_NE(page, nullptr);
    auto* anim = page->GetComponent<Animation>();
    StepFrames(20, kStep);
    Transform* panel = page->FindChild("Panel")->GetTransform();
    ASSERT_FLOAT_EQ(panel->LocalPosition().y, 0.0f);

    // Rewind and Sample together must restore the first keys at once, with no frame stepped
    // between them and the checks.
    anim->Rewind("Open");
    anim->Sample();
    EXPECT_FLOAT_EQ(panel->LocalPosition().y, -100.0f);
    EXPECT_FLOAT_EQ(page->GetComponent<ui::CanvasGroup>()->Alpha(), 0.0f);
    anim->State("Open")->SetEnabled(false);
    EXPECT_FALSE(anim->IsPlaying());
    StepFrames(2, kStep);  // a disabled state does not move
    EXPECT_FLOAT_EQ(panel->LocalPosition().y, -100.0f);

    ASSERT_TRUE(anim->Play("Open"));  // plays again from the start
    StepFrames(5, kStep);
    // 0.25 s of a 0.5 s move from -100 to 0 is half way, -50.
    EXPECT_NEAR(panel->LocalPosition().y, -50.0f, 1e-3f);
}

TEST_F(AnimTest, ALoopingClipWrapsAndAnotherPlayStopsTheFirst) {
    GameObject* page = Build(kPage);
    ASSERT_NE(page, nullptr);
    auto* anim = page->GetComponent<Animation>();
    ASSERT_TRUE(anim->Play("Spin"));
    // Checked before a frame is stepped: Play itself has to stop the clip that began on enable.
    EXPECT_FALSE(anim->IsPlaying("Open"));
    StepFrames(25, kStep);  // 1.25 s into a 1 s loop
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_NEAR(anim->State("Spin")->Time(), 0.25f, 1e-4f);
    // The time wraps from 1.25 to 0.25, a quarter of the 360 degree turn.
    EXPECT_NEAR(page->FindChild("Panel")->GetTransform()->LocalEulerAngles().z, 90.0f, 1e-2f);
}

TEST_F(AnimTest, ADisabledPlayerPausesAndPlaysItsDefaultClipAgainOnEnable) {
    GameObject* page = Build(kPage);
    ASSERT_NE(page, nullptr);
    auto* anim = page->GetComponent<Animation>();
    auto* probe = page->GetComponent<EventProbe>();
    // Stops at 0.1 s, ahead of the first event at 0.25 s, so the probe stays empty unless the
    // disabled player keeps running.
    StepFrames(2, kStep);
    anim->SetEnabled(false);
    StepFrames(20, kStep);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_NEAR(anim->State("Open")->Time(), 0.1f, 1e-4f);
    anim->SetEnabled(true);  // plays automatically again, from the start
    EXPECT_FLOAT_EQ(anim->State("Open")->Time(), 0.0f);
    // 0.55 s from the new start passes both events once.
    StepFrames(11, kStep);
    ASSERT_EQ(probe->calls.size(), 2u);
}

// The event at 0.25 s destroys the page from inside its own player's update. The player must then
// touch neither the curves nor the later PageFin event, as all of them belong to a dead object.
TEST_F(AnimTest, AnEventThatDestroysItsObjectEndsThePass) {
    GameObject* page = Build(kPage);
    ASSERT_NE(page, nullptr);
    struct Killer : Component {
        void Say(const std::string&) { DestroyImmediate(GetGameObject()); }
    };
    ComponentRegistry::Register<Killer>("Killer");
    ComponentRegistry::RegisterMethod<Killer>("Say", &Killer::Say);
    // The page's EventProbe has a Say method as well, so the event must reach this second
    // component and not stop at the first one that knows the name.
    page->AddComponent<Killer>();
    StepFrames(20, kStep);
    EXPECT_EQ(Find("Page"), nullptr);
}

// PageFin runs while Open is finishing. The end of Open must not stop the clip that its own last
// event has just started.
TEST_F(AnimTest, AnEventMayPlayTheNextClip) {
    GameObject* page = Build(kPage);
    ASSERT_NE(page, nullptr);
    struct Chain : Component {
        void PageFin() { GetComponent<Animation>()->Play("Spin"); }
    };
    ComponentRegistry::Register<Chain>("Chain");
    ComponentRegistry::RegisterMethod<Chain>("PageFin", &Chain::PageFin);
    page->AddComponent<Chain>();
    auto* anim = page->GetComponent<Animation>();
    StepFrames(10, kStep);  // Open ends at 0.5 s and its last event starts Spin
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_FALSE(anim->IsPlaying("Open"));
    StepFrames(2, kStep);
    // Two frames after the switch give 0.1 s, so Spin counts from zero and inherits no time from
    // Open.
    EXPECT_NEAR(anim->State("Spin")->Time(), 0.1f, 1e-4f);
}

TEST_F(AnimTest, AnAnimatorPlaysAStateByName) {
    GameObject* o = Build(R"({"name": "Slot", "components": [{"Animator": {
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Light", "clip": "light_clip", "speed": 2}],
        "clips": [{"name": "Idle", "curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 1]]}]},
                  {"name": "light_clip", "curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 3]]}]}]}}]})");
    ASSERT_NE(o, nullptr);
    // States and clips have separate names: the state Light plays light_clip, and Play and
    // CurrentState deal in state names.
    auto* animator = o->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    ASSERT_TRUE(animator->Play("Light"));
    StepFrames(5, kStep);  // 0.25 s at speed 2: half way
    EXPECT_EQ(animator->CurrentState(), "Light");
    // 0.25 s at speed 2 is 0.5 s into the clip, half way from 1 to 3.
    EXPECT_NEAR(o->GetTransform()->LocalScale().x, 2.0f, 1e-4f);
    // An unknown state is refused and leaves the current one playing.
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_EQ(animator->CurrentState(), "Light");
}

TEST_F(AnimTest, AClipOnUnscaledTimeRunsWhileTheGameIsPaused) {
    GameObject* page = Build(kPage);
    ASSERT_NE(page, nullptr);
    auto* anim = page->GetComponent<Animation>();
    // With a scale of zero the frames still run but scaled time stands still, so the clip stays at
    // 0. After the switch to unscaled time four frames bring it to 0.2 s.
    Time::SetTimeScale(0.0f);
    StepFrames(4, kStep);
    EXPECT_FLOAT_EQ(anim->State("Open")->Time(), 0.0f);
    anim->SetUnscaledTime(true);
    StepFrames(4, kStep);
    EXPECT_NEAR(anim->State("Open")->Time(), 0.2f, 1e-4f);
}

TEST_F(AnimTest, PlayingAfterALoopResetStepsAgain) {
    GameObject* page = Build(kPage);
    ASSERT_NE(page, nullptr);
    auto* anim = page->GetComponent<Animation>();
    StepFrames(2, kStep);
    loop::Reset();  // drops every hook
    // Play has to hook the player into the loop again. A player that only remembered having hooked
    // itself once would leave Spin at 0.
    ASSERT_TRUE(anim->Play("Spin"));
    StepFrames(4, kStep);
    EXPECT_NEAR(anim->State("Spin")->Time(), 0.2f, 1e-4f);
}

// ---- skeletons

const char* kSkeletonData = R"({"animations": [
    {"name": "anim_Unlock", "duration": 1.0, "frames": ["lock_0", "lock_1", "lock_2", "lock_3"]},
    {"name": "idle", "duration": 0.5, "loop": true,
     "parts": [{"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 90]]}]}]})";

// Built inactive so that the data and the Arm child, which the idle animation turns by path, are
// in place before the skeleton is enabled.
GameObject* MakeSkeleton() {
    auto* o = GameObject::CreateInactive("Lock");
    GameObject::Create("Arm", o);
    auto* sk = o->AddComponent<SkeletonAnimation>();
    sk->Initialize(SkeletonData::Parse(kSkeletonData));
    o->SetActive(true);
    return o;
}

TEST_F(AnimTest, ASkeletonCompletesAtItsDurationOverTheTimeScale) {
    auto* sk = MakeSkeleton()->GetComponent<SkeletonAnimation>();
    int stateCompletions = 0;
    // Completion is watched in two ways: this listener hears every animation on the state, while
    // the entry's own handler below hears just that one play.
    sk->AnimationState().AddComplete([&](TrackEntry& e) {
        EXPECT_EQ(e.AnimationName(), "anim_Unlock");
        ++stateCompletions;
    });
    sk->SetTimeScale(2.0f);
    auto entry = sk->AnimationState().SetAnimation(0, "anim_Unlock", false);
    ASSERT_NE(entry, nullptr);
    // Negative means not completed yet.
    double completedAt = -1.0;
    entry->OnComplete([&](TrackEntry&) { completedAt = Time::TimeSinceStart(); });
    const double start = Time::TimeSinceStart();

    StepFrames(9, kStep);  // 0.45 s: not yet
    EXPECT_LT(completedAt, 0.0);
    // 0.45 s at scale 2 is 0.9 s into the animation. Four frames over 1 s last 0.25 s each, so 0.9
    // falls in the fourth, lock_3.
    EXPECT_EQ(sk->AnimationState().CurrentFrameName(), "lock_3");
    StepFrames(2, kStep);
    // A duration of 1 s over a time scale of 2 gives 0.5 s, seen up to a frame late.
    EXPECT_NEAR(completedAt - start, 0.5, kStep + 1e-4);
    StepFrames(20, kStep);  // played once: it fires once and holds its last frame
    EXPECT_EQ(stateCompletions, 1);
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_EQ(sk->AnimationState().CurrentFrame(), 3);
}

TEST_F(AnimTest, ALoopingSkeletonCompletesEveryLoopAndTheSetupPoseResetsItsParts) {
    GameObject* o = MakeSkeleton();
    auto* sk = o->GetComponent<SkeletonAnimation>();
    int completions = 0;
    sk->AnimationState().AddComplete([&](TrackEntry&) { ++completions; });
    sk->AnimationState().SetAnimation(0, "idle", true);
    StepFrames(25, kStep);  // 1.25 s of a 0.5 s loop
    // 1.25 s is two and a half loops: two completions, with the arm half way to 90 degrees.
    EXPECT_EQ(completions, 2);
    Transform* arm = o->FindChild("Arm")->GetTransform();
    EXPECT_NEAR(arm->LocalEulerAngles().z, 45.0f, 1e-2f);
    // Clearing the tracks ends the completions, and the setup pose then turns the arm back to the
    // 0 degrees it was created with.
    sk->AnimationState().ClearTracks();
    sk->SetToSetupPose();
    EXPECT_NEAR(arm->LocalEulerAngles().z, 0.0f, 1e-3f);
    StepFrames(20, kStep);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(sk->AnimationState().SetAnimation(0, "missing", false), nullptr);
}

TEST_F(AnimTest, AThrowingCompletionHandlerIsLoggedAndTheOthersStillRun) {
    auto* sk = MakeSkeleton()->GetComponent<SkeletonAnimation>();
    int after = 0;
    // Added first so that its exception comes before the counting listener's turn.
    sk->AnimationState().AddComplete([](TrackEntry&) { throw std::runtime_error("boom"); });
    sk->AnimationState().AddComplete([&](TrackEntry&) { ++after; });
    sk->AnimationState().SetAnimation(0, "anim_Unlock", false);
    // One frame more than the 1 s duration needs, so rounding in the summed steps cannot delay the
    // completion past the check.
    StepFrames(21, kStep);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Log().Contains("skeleton completion failed: boom"));
}

// The handler replaces the track's current entry while that entry's completion is still being
// delivered. The new animation has to survive the rest of that pass.
TEST_F(AnimTest, ACompletionHandlerMayStartTheNextAnimation) {
    auto* sk = MakeSkeleton()->GetComponent<SkeletonAnimation>();
    std::vector<std::string> started;
    sk->AnimationState().AddComplete([&](TrackEntry& e) {
        // Without the name check, completions of the looping idle would start it over again.
        if (e.AnimationName() == "anim_Unlock") {
            sk->AnimationState().SetAnimation(0, "idle", true);
            started.emplace_back("idle");
        }
    });
    sk->AnimationState().SetAnimation(0, "anim_Unlock", false);
    StepFrames(21, kStep);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(sk->AnimationState().GetCurrent(0)->AnimationName(), "idle");
}

// Each case adds listeners A, B and C and records who is called in two successive loops. Removal
// during a pass must not shift a neighbour out of its turn, and a listener removed before its turn
// is not called: when A removes C, the first pass already reads AB.
TEST_F(AnimTest, ACompletionListenerRemovedDuringACompletionSkipsNoOtherListener) {
    struct Case {
        const char* name;
        int remover, removed;      // listener indexes: the one that removes, the one removed
        const char* first;         // called at the first completion
        const char* second;        // and at the next loop's
    };
    const Case cases[] = {
        {"one removing itself", 0, 0, "ABC", "BC"},
        {"one removing an earlier one", 1, 0, "ABC", "BC"},
        {"one removing a later one", 0, 2, "AB", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sk = MakeSkeleton()->GetComponent<SkeletonAnimation>();
        SkeletonState& state = sk->AnimationState();
        std::string called;
        int ids[3] = {};
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the loop variable is gone when the listener
            // runs; the rest outlives the stepped frames and is captured by reference.
            ids[i] = state.AddComplete([&, i](TrackEntry&) {
                called += static_cast<char>('A' + i);
                // A remover that is still listening runs again in the second loop and passes an id
                // already removed, which must change nothing.
                if (i == c.remover) state.RemoveComplete(ids[c.removed]);
            });
        }
        state.SetAnimation(0, "idle", true);
        StepFrames(11, kStep);  // 0.55 s of a 0.5 s loop
        EXPECT_EQ(called, c.first);
        called.clear();
        // From 0.55 s to 1.05 s crosses the loop's end at 1 s once.
        StepFrames(10, kStep);
        EXPECT_EQ(called, c.second);
        // The listeners refer to this round's locals, so the skeleton is destroyed and a frame
        // stepped before the next round.
        Destroy(sk->GetGameObject());
        StepFrames(1, kStep);
    }
}

// One 0.05 s frame spans about 50000 loops of 1e-6 s and 5e10 loops of 1e-12 s. Calling the
// listeners for each would stall the frame, and the larger count does not fit a 32-bit int, so
// completions must be capped.
TEST_F(AnimTest, ALoopFarShorterThanAFrameCompletesABoundedNumberOfTimesAFrame) {
    const float durations[] = {1e-12f, 1e-6f};
    for (float duration : durations) {
        SCOPED_TRACE(duration);
        auto* o = GameObject::CreateInactive("Blink");
        auto* sk = o->AddComponent<SkeletonAnimation>();
        sk->animations = {SkeletonAnimationData{"blink", duration, true, {}, {}}};
        o->SetActive(true);
        int completions = 0;
        sk->AnimationState().AddComplete([&](TrackEntry&) { ++completions; });
        sk->AnimationState().SetAnimation(0, "blink", true);
        StepFrames(1, kStep);
        EXPECT_GE(completions, 1);
        EXPECT_LE(completions, 1000);
        Destroy(o);
        StepFrames(1, kStep);
    }
}

TEST_F(AnimTest, ASkeletonGraphicShowsItsFramesAsItsSpriteAndLoadsItsDataByAddress) {
    // no data file at the address: logged, and the inline animations stand in
    GameObject* o = Build(R"({"name": "Gift", "rect": {}, "components": [{"SkeletonGraphic": {
        "skeletonDataAsset": "Assets/Adr/Missing/gift.json",
        "startingAnimation": "fly", "startingLoop": true,
        "animations": [{"name": "fly", "duration": 0.2, "frames": ["gift_a", "gift_b"]}]}}]})");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(Log().Contains("gift.json"));
    auto* g = o->GetComponent<SkeletonGraphic>();
    // The first frame has to be showing before any time passes.
    ASSERT_NE(g->GetSprite(), nullptr);
    EXPECT_EQ(g->GetSprite()->name, "gift_a");
    StepFrames(3, kStep);
    // Two frames over 0.2 s last 0.1 s each, so 0.15 s shows the second.
    EXPECT_EQ(g->GetSprite()->name, "gift_b");
}

TEST_F(AnimTest, SkeletonDataIsReadFromItsFileOncePerAddress) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("anim_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Spine");
    std::ofstream(root / "Spine" / "lock.json") << kSkeletonData;
    assets::SetRoot(root);
    auto data = SkeletonData::Load("Assets/Spine/lock.json");
    ASSERT_NE(data, nullptr);
    // The same pointer, not merely equal data: the second load must come from what the first one
    // kept.
    EXPECT_EQ(data, SkeletonData::Load("Assets/Spine/lock.json"));
    ASSERT_NE(data->FindAnimation("anim_Unlock"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("anim_Unlock")->duration, 1.0f);

    // A duration of the wrong type must fail the whole load, with an error that names the field.
    std::ofstream(root / "Spine" / "bad.json") << R"({"animations": [{"duration": "long"}]})";
    std::string error;
    EXPECT_EQ(SkeletonData::Load("Assets/Spine/bad.json", &error), nullptr);
    EXPECT_NE(error.find("duration"), std::string::npos) << error;
    std::filesystem::remove_all(root);
}

// ---- particles and trails

GameObject* MakeBurst(float lifetime) {
    // The settings go in while the object is inactive, because activating it starts the system.
    auto* o = GameObject::CreateInactive("Fx");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0.0f;
    // Thirty at time 0, with a rate of zero, so the burst alone decides the count.
    ps->bursts = {{0.0f, 30}};
    ps->startLifetime = lifetime;
    ps->startSpeed = 2.0f;
    ps->startSize = 4.0f;
    // Size and alpha both run from full to nothing over a particle's life, so one fraction gives
    // both expected values.
    ps->sizeOverLifetime = {1.0f, 0.0f};
    ps->colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    ps->sheetColumns = 2;
    ps->sheetRows = 2;
    o->SetActive(true);
    return o;
}

TEST_F(AnimTest, ABurstEmitsItsCountAndItsParticlesDieAfterTheirLifetime) {
    auto* ps = MakeBurst(1.5f)->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());  // play on enable
    StepFrames(1, kStep);
    ASSERT_EQ(ps->ParticleCount(), 30);
    // The first step emitted the particles at age 0, so these 14 steps make them 0.7 s old.
    StepFrames(14, kStep);  // 0.7 s old: half way through life
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.age, 0.7f, 1e-4f);
    // Speed 2 for 0.7 s gives a distance of 1.4 in whatever direction the particle was sent.
    EXPECT_NEAR(glm::length(p.position), 1.4f, 1e-3f);
    EXPECT_NEAR(p.size, 4.0f * (1.0f - 0.7f / 1.5f), 1e-3f);
    EXPECT_NEAR(p.color.a, 1.0f - 0.7f / 1.5f, 1e-3f);
    // 0.7 of 1.5 s is 0.467 of the life; times the 4 tiles of the 2 by 2 sheet that is 1.87, so
    // tile 1.
    EXPECT_EQ(p.frame, 1);
    StepFrames(15, kStep);  // 1.45 s
    EXPECT_EQ(ps->ParticleCount(), 30);
    // Emission ended with the 1 s duration, yet the system counts as playing while particles are
    // alive.
    EXPECT_TRUE(ps->IsPlaying());
    StepFrames(2, kStep);  // 1.55 s: all gone, and a system that does not loop is done
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    // Another 2 s, long enough to show a burst if the system started over.
    StepFrames(40, kStep);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(AnimTest, ReactivatingASystemPlaysItAgainFromAFreshStart) {
    GameObject* o = MakeBurst(0.3f);
    auto* ps = o->GetComponent<ParticleSystem>();
    StepFrames(20, kStep);
    // The particles lived 0.3 s, so after 1 s none are left and the count below can only come from
    // a new burst.
    ASSERT_FALSE(ps->IsAlive());
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    StepFrames(1, kStep);
    EXPECT_EQ(ps->ParticleCount(), 30);
    // stopping keeps what is alive; clearing removes it
    ps->Stop();
    // Stop ends playing at once even with particles alive, unlike running past the duration.
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(AnimTest, ARateEmitsOverTimeUpToTheMaximumAndPlayReachesChildren) {
    auto* root = GameObject::CreateInactive("Fx");
    auto* child = GameObject::Create("Spark", root);
    auto* a = root->AddComponent<ParticleSystem>();
    auto* b = child->AddComponent<ParticleSystem>();
    for (auto* ps : {a, b}) {
        // Off for both, so that the child can only be playing because Play on the root reached it.
        ps->playOnAwake = false;
        ps->rateOverTime = 20.0f;
        ps->maxParticles = 15;
    }
    root->SetActive(true);
    a->Play();
    EXPECT_TRUE(b->IsPlaying());
    StepFrames(10, kStep);  // 0.5 s at 20 a second
    EXPECT_EQ(a->ParticleCount(), 10);
    StepFrames(20, kStep);
    // By 1.5 s the rate would have asked for 30, so the maximum of 15 decides.
    EXPECT_EQ(b->ParticleCount(), 15);
}

// Rates and sheet sizes come from templates and can be anything. The count has to be limited
// before it becomes an integer, as converting an infinite or not-a-number float to int is
// undefined in C++.
TEST_F(AnimTest, OutlandishTemplateValuesKeepTheEmitterWithinItsLimits) {
    struct Case {
        const char* name;
        float rate;
        int columns, rows, cycles;
        int expected;  // particles after one frame; -1: any count within the maximum
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"a rate beyond any count fills up to the maximum", 1e12f, 1, 1, 1, 100},
        {"an endless rate fills up to the maximum", std::numeric_limits<float>::infinity(), 1, 1, 1, 100},
        {"a negative rate emits nothing", -50.0f, 1, 1, 1, 0},
        {"a rate that is not a number emits nothing", nan, 1, 1, 1, 0},
        {"a sheet of more tiles than an int holds", 1000.0f, 65536, 65536, 1, -1},
        {"more sheet cycles than an int holds", 1000.0f, 2, 2, 2000000000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* o = GameObject::CreateInactive("Fx");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->maxParticles = 100;
        ps->rateOverTime = c.rate;
        ps->sheetColumns = c.columns;
        ps->sheetRows = c.rows;
        ps->sheetCycles = c.cycles;
        o->SetActive(true);
        StepFrames(1, kStep);
        if (c.expected >= 0) {
            EXPECT_EQ(ps->ParticleCount(), c.expected);
        }
        // More frames let particles grow older, so that tiles other than the first are picked. At
        // 1000 a second each frame asks for 50, which also runs into the maximum.
        StepFrames(5, kStep);
        EXPECT_LE(ps->ParticleCount(), 100);
        // Widened before multiplying: 65536 times 65536 is 4294967296, more than a 32-bit int
        // holds.
        const long long tiles = static_cast<long long>(c.columns) * c.rows;
        for (const Particle& p : ps->Particles()) {
            ASSERT_GE(p.frame, 0);
            ASSERT_LT(p.frame, tiles);
        }
        Destroy(o);
        StepFrames(1, kStep);
    }
}

TEST_F(AnimTest, ParticlesAndTrailsTakePartInTheUiDrawOrder) {
    GameObject* canvas = Build(R"({"name": "Canvas", "rect": {}, "components": ["Canvas"], "children": [
        {"name": "Back", "rect": {}, "components": ["Image"]},
        {"name": "Fx", "rect": {}, "components": [{"ParticleSystem": {"sortingOrder": 5}}]},
        {"name": "Trail", "rect": {}, "components": [{"TrailRenderer": {"sortingOrder": -5}}]}]})");
    ASSERT_NE(canvas, nullptr);
    std::vector<ui::DrawItem> items;
    std::vector<ui::UiElement> scratch;
    ui::BuildDrawList(items, scratch);
    // The canvas object has nothing to draw itself, so only its three children are listed.
    ASSERT_EQ(items.size(), 3u);
    // The trail is last in the tree but its order of -5 puts it first. The plain image lies
    // between it and the particles at 5.
    EXPECT_EQ(items[0].renderer, canvas->FindChild("Trail")->GetComponent<TrailRenderer>());
    EXPECT_EQ(items[1].graphic, canvas->FindChild("Back")->GetComponent<ui::Image>());
    EXPECT_EQ(items[2].renderer, canvas->FindChild("Fx")->GetComponent<ParticleSystem>());
}

TEST_F(AnimTest, ATrailKeepsAFadingStripOfRecentPositions) {
    auto* o = GameObject::Create("Nail");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.2f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        // Each move of 1 exceeds the minimum distance of 0.5, so every frame adds a point.
        o->GetTransform()->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        StepFrames(1, kStep);
    }
    // points live 0.2 s: the last four frames' positions, oldest first
    ASSERT_EQ(trail->PositionCount(), 4);
    // The points at 6, 7, 8 and 9 are 0.15, 0.1, 0.05 and 0 s old; the one at 5 has reached 0.2 s
    // and is gone.
    EXPECT_FLOAT_EQ(trail->Points()[0].position.x, 6.0f);
    EXPECT_FLOAT_EQ(trail->Points()[3].position.x, 9.0f);
    // Alpha falls in a straight line with age: 0.15 of 0.2 s leaves 0.25.
    EXPECT_FLOAT_EQ(trail->ColorAt(trail->Points()[0].age).a, 1.0f - 0.15f / 0.2f);
    StepFrames(1, kStep);  // standing still adds nothing
    // The point at 6 reaches 0.2 s and drops out, leaving three.
    EXPECT_EQ(trail->PositionCount(), 3);
}

}  // namespace
}  // namespace eng::anim
