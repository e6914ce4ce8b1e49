/*
 * Drives UI and 3D widgets through a simulated game loop and checks the resulting poses, shown
 * images, materials and captured textures. The time-driven tests build an object, move the clock
 * with StepFrames or AdvanceTime and compare the state. Several objects stay inactive while their
 * components receive settings, so that the enable hook runs with those settings in place. The
 * avatar fixture answers pass questions from its own fields, and a changed field shows up once
 * Raise, SetFrame or an enable makes the widget read it again. The blur fixture prepares the
 * render hook and the screen size before it adds the effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/registration.h"
#include "engine/render/material.h"
#include "engine/render/render.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/system/screen.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/widgets/animators.h"
#include "framework/widgets/label_helpers.h"
#include "framework/widgets/mesh_range_util.h"
#include "framework/widgets/motion_widgets.h"
#include "framework/widgets/screen_blur_effect.h"
#include "framework/widgets/skin_frame_item.h"
#include "framework/widgets/pass_purchase_listeners.h"
#include "framework/widgets/widget_ports.h"

namespace Orvane {
namespace {

using eng::GameObject;

class LooksTest : public eng::testing::AppFixture {};

TEST_F(LooksTest, ARepeatedPunchStartsFromRestAndEndsAtRest) {
    GameObject* go = GameObject::Create("Counter");
    go->GetTransform()->SetLocalScale(glm::vec3(2.0f));
    auto* press = go->AddComponent<PressEffect>();
    // Start has to run first, because it records the scale of 2 as the rest pose. Without this
    // frame the punch would reset the object to the default scale of 1.
    StepFrames(1);
    press->Effect4();
    AdvanceTime(0.1f);
    EXPECT_NE(go->GetTransform()->LocalScale(), glm::vec3(2.0f));
    // The second call lands 0.1 s into a 0.4 s punch. Effect4 kills that tween and restores the
    // rest pose before it punches again, so swollen scales never add up.
    press->Effect4();
    EXPECT_EQ(go->GetTransform()->LocalScale(), glm::vec3(2.0f)) << "back at rest before the second punch";
    AdvanceTime(0.5f);
    EXPECT_EQ(go->GetTransform()->LocalScale(), glm::vec3(2.0f));
}

TEST_F(LooksTest, AShakeWithoutAutoPlayWaitsAndStaysPausedAcrossAnEnable) {
    GameObject* go = GameObject::Create("Gift");
    auto* shake = go->AddComponent<ShakeTips>();
    shake->autoPlay = false;
    go->SetActive(false);
    go->SetActive(true);
    AdvanceTime(0.5f);
    EXPECT_EQ(go->GetTransform()->LocalScale(), glm::vec3(1.0f));
    shake->Play();
    // With the default times the scale holds for 0.3 s and then swells until 0.6 s, so 0.5 s lands
    // in the middle of the swell.
    AdvanceTime(0.5f);
    const glm::vec3 swelling = go->GetTransform()->LocalScale();
    EXPECT_GT(swelling.x, 1.0f);
    go->SetActive(false);
    go->SetActive(true);
    AdvanceTime(0.3f);
    EXPECT_EQ(go->GetTransform()->LocalScale(), swelling)
        << "paused by the disable, not resumed by the enable";
    shake->Play();
    // One cycle is 4 * 0.3 + 2.0 = 3.2 s, so the wiggle is back at the phase where it was paused.
    // The swell aims at 0.2 above rest, which the tolerance of 0.25 covers.
    AdvanceTime(3.2f);  // a whole cycle ends back at the rest scale after its pause
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.0f, 0.25f);
}

TEST_F(LooksTest, TheBobRunsBetweenItsAnchoredYAndThirtyAbove) {
    GameObject* go = GameObject::CreateWith<eng::ui::RectTransform>("Arrow");
    auto* rect = go->GetComponent<eng::ui::RectTransform>();
    // The position must be set before the enable, since the bob takes its base y from the rect
    // when it first builds its sequence.
    rect->SetAnchoredPosition({0, 100});
    go->SetActive(false);
    go->AddComponent<UpDownYoyo>();
    go->SetActive(true);
    float low = 1e9f;
    float high = -1e9f;
    // The sampling has to cover a full cycle of 0.5 s up and 0.5 s down. A frame need not fall
    // exactly on a turning point, hence the tolerance of half a unit.
    for (int i = 0; i < 150; ++i) {
        StepFrames(1);
        low = std::min(low, rect->AnchoredPosition().y);
        high = std::max(high, rect->AnchoredPosition().y);
    }
    EXPECT_NEAR(low, 100.0f, 0.5f);
    EXPECT_NEAR(high, 130.0f, 0.5f);
}

TEST_F(LooksTest, TheDriftAlternatesBetweenCornerZeroAndAnother) {
    GameObject* go = GameObject::CreateWith<eng::ui::RectTransform>("Cloud");
    auto* drift = go->AddComponent<UIRandomMovement>();
    StepFrames(1);
    const int first = drift->Index();
    // The index starts at 0 and the first leg picks a corner other than 0, so any value from 1 up
    // is right.
    EXPECT_GE(first, 1);
    AdvanceTime(6.0f);
    std::vector<int> seen;
    for (int i = 0; i < 2000 && seen.size() < 3; ++i) {
        StepFrames(1);
        // Only changes of the index are recorded: the first entry must differ from the first
        // corner, and later ones from the entry before. A leg lasts many frames and would
        // otherwise fill the list with repeats.
        if (seen.empty() ? drift->Index() != first : drift->Index() != seen.back())
            seen.push_back(drift->Index());
    }
    ASSERT_GE(seen.size(), 2u);
    // In each neighbouring pair exactly one entry is corner 0. A run such as 0, 2, 0 passes, while
    // 1, 2 would fail.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_TRUE((seen[i] == 0) != (seen[i + 1] == 0));
    drift->StopMove();
    const glm::vec2 at = go->GetComponent<eng::ui::RectTransform>()->AnchoredPosition();
    AdvanceTime(1.0f);
    EXPECT_EQ(go->GetComponent<eng::ui::RectTransform>()->AnchoredPosition(), at);
}

TEST_F(LooksTest, TheFlipBookShowsEachImageForItsTurnInALoop) {
    GameObject* go = GameObject::Create("Flip");
    std::vector<eng::ui::Image*> images;
    for (int i = 0; i < 3; ++i)
        images.push_back(
            GameObject::CreateWith<eng::ui::RectTransform>("F", go)->AddComponent<eng::ui::Image>());
    auto* flip = go->AddComponent<SpriteFrameItem>();
    // Gives the index of the single enabled image, or -1 when none or several are enabled, so an
    // overlap of two images fails the order check too.
    auto shown = [&] {
        int on = -1;
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            if (images[static_cast<std::size_t>(i)]->Enabled()) {
                on = i;
                ++count;
            }
        }
        return count == 1 ? on : -1;
    };
    StepFrames(1, 0.05f);
    EXPECT_EQ(flip->Shown(), -1);
    std::vector<int> order;
    for (int tick = 0; tick < 4; ++tick) {
        // Four frames of 0.05 s make 0.2 s, the turn of one image. The single frame stepped
        // beforehand keeps the samples away from the moment of the switch.
        StepFrames(4, 0.05f);
        order.push_back(shown());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(LooksTest, TheTextureOffsetWrapsPastOneOnlyForPositiveRates) {
    eng::render::RegisterRenderComponents();
    GameObject* go = GameObject::Create("Belt");
    auto* rd = go->AddComponent<eng::render::MeshRenderer>();
    auto shared = std::make_shared<eng::render::Material>();
    rd->SetSharedMaterial(shared);
    auto* anim = go->AddComponent<MaterialOffsetAnimator>();
    for (int i = 0; i < 150; ++i) {
        StepFrames(1);
        ASSERT_LE(anim->Offset().x, 1.0f);
    }
    // Materials gives the renderer's own copies, and the animated offset must arrive there, not in
    // the material that other renderers may share.
    EXPECT_EQ(rd->Materials().front()->GetTextureOffset("_MainTex"), anim->Offset());
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), glm::vec2(0.0f)) << "the shared material is untouched";
    anim->uvAnimationRate = {-1, 0};
    AdvanceTime(3.0f);
    // The offset is at most 1 when the rate turns negative. Passing below -1 shows that nothing
    // wraps it on the way down.
    EXPECT_LT(anim->Offset().x, -1.0f);
}

TEST_F(LooksTest, TheWaveBendsVerticesBySine) {
    GameObject* go = GameObject::Create("Wave");
    auto* wave = go->AddComponent<UIWaveAnimation>();
    // The second x is half of pi, where the sine is 1. At time 0 that vertex rises by the full
    // amplitude of 5, from 10 to 15, and the vertex at x = 0 stays put.
    std::vector<glm::vec2> v{{0, 0}, {1.5707963f, 10}};
    wave->ModifyMesh(v, 0.0);
    EXPECT_NEAR(v[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(v[1].y, 15.0f, 1e-4f);
}

TEST_F(LooksTest, ThePlayListPlaysEachNameOnceLoopsTheLastAndStartsOverOnEnable) {
    eng::anim::RegisterComponents();
    GameObject* go = GameObject::CreateWith<eng::ui::RectTransform>("Hero");
    // Inactive until the skeleton data and the name list are set, because the enable starts the
    // first animation.
    go->SetActive(false);
    auto* sk = go->AddComponent<eng::anim::SkeletonGraphic>();
    sk->Initialize(eng::anim::SkeletonData::Parse(R"({"animations": [
        {"name": "A", "duration": 0.5}, {"name": "B", "duration": 0.5}, {"name": "C", "duration": 0.5}]})"));
    auto* play = go->AddComponent<SkeletonAutoPlay>();
    play->skeleton = eng::Weak<eng::anim::SkeletonGraphic>(sk);
    play->animStrs = {"A", "B", "C"};
    go->SetActive(true);
    auto current = [&] { return sk->AnimationState().GetCurrent(0); };
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->AnimationName(), "A");
    EXPECT_FALSE(current()->Loop());
    // Each animation lasts 0.5 s. At 0.6 s A has ended and B runs; at 1.1 s B has ended too and C,
    // the last name, loops.
    AdvanceTime(0.6f);
    EXPECT_EQ(current()->AnimationName(), "B");
    EXPECT_FALSE(current()->Loop());
    AdvanceTime(0.5f);
    EXPECT_EQ(current()->AnimationName(), "C");
    EXPECT_TRUE(current()->Loop());
    AdvanceTime(1.5f);
    EXPECT_EQ(current()->AnimationName(), "C");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(current()->AnimationName(), "A");
}

// ---- avatar frame ----

class SkinFrameTest : public eng::testing::AppFixture {
protected:
    // Reads the fixture's fields at the time of each call, so a test changes the pass state by
    // plain assignment. It holds a reference to the fixture and must not be called once the test
    // object is gone.
    struct TestPass : PassLooks {
        explicit TestPass(const SkinFrameTest& t) : t(t) {}
        int PassTheme() const override { return t.theme; }
        bool IsByPassAndActivatePass() const override { return t.pass; }
        bool IsByPassHeightAndActivatePass() const override { return t.higher; }
        const SkinFrameTest& t;
    };

    void SetUp() override {
        AppFixture::SetUp();
        WidgetPorts::Install<PassLooks>(std::make_shared<TestPass>(*this));
        // The root starts inactive so that the item is not enabled before its three frames, with
        // two theme children each, are in bgTrans.
        root = GameObject::CreateInactive("Avatar");
        item = root->AddComponent<SkinFrameItem>();
        for (int f = 0; f < 3; ++f) {
            GameObject* frame = GameObject::Create("Frame", root);
            for (int k = 0; k < 2; ++k) GameObject::Create("Theme", frame);
            item->bgTrans.emplace_back(frame->GetTransform());
        }
    }
    // Gives the index of the one active frame, -1 when none is active and -2 when several are. It
    // reads each frame's own flag, so the answer also holds while the root is inactive.
    int ShownFrame() const {
        int shown = -1;
        for (int f = 0; f < 3; ++f) {
            if (item->bgTrans[static_cast<std::size_t>(f)].Get()->GetGameObject()->ActiveSelf())
                shown = shown == -1 ? f : -2;
        }
        return shown;
    }
    // Needs exactly one shown frame, since -1 or -2 from ShownFrame is no valid index into
    // bgTrans.
    bool ThemeShown(int k) const {
        return item->bgTrans[static_cast<std::size_t>(ShownFrame())]
            .Get()
            ->GetChild(k)
            ->GetGameObject()
            ->ActiveSelf();
    }

    int theme = 1;
    bool pass = false;
    bool higher = false;
    GameObject* root = nullptr;
    SkinFrameItem* item = nullptr;
};

TEST_F(SkinFrameTest, TheOwnFrameFollowsEachPassStateAndChangesOnPurchase) {
    root->SetActive(true);
    EXPECT_EQ(ShownFrame(), 0);
    EXPECT_TRUE(ThemeShown(0));
    EXPECT_FALSE(ThemeShown(1));
    pass = true;
    // Assigning the field changes nothing on screen; the raise makes the item ask the port again.
    PassPurchaseListeners::Raise();
    EXPECT_EQ(ShownFrame(), 1);
    higher = true;
    // Theme 2 shows child 1, as theme 1 showed child 0. Theme 0, tried at the end, matches neither
    // child and hides both.
    theme = 2;
    PassPurchaseListeners::Raise();
    EXPECT_EQ(ShownFrame(), 2);
    EXPECT_FALSE(ThemeShown(0));
    EXPECT_TRUE(ThemeShown(1));
    pass = higher = false;
    PassPurchaseListeners::Raise();
    EXPECT_EQ(ShownFrame(), 0) << "no active pass, whatever was bought";
    theme = 0;
    item->SetFrame(1);
    EXPECT_FALSE(ThemeShown(0));
    EXPECT_FALSE(ThemeShown(1));
}

TEST_F(SkinFrameTest, IndicesAreClampedAndARivalKeepsItsFrame) {
    item->isOwn = false;
    root->SetActive(true);
    item->SetFrame(5);
    EXPECT_EQ(ShownFrame(), 2);
    item->SetFrame(-1);
    EXPECT_EQ(ShownFrame(), 0);
    item->SetFrame(1);
    // This state would give an own frame index 2, so staying at 1 shows that the raise does not
    // touch a frame that is not the player's own.
    pass = higher = true;
    PassPurchaseListeners::Raise();
    EXPECT_EQ(ShownFrame(), 1);
    root->SetActive(false);
    // Turning isOwn back on rules out the other reason for ignoring the raise, which leaves the
    // disable as the cause.
    item->isOwn = true;
    PassPurchaseListeners::Raise();
    EXPECT_EQ(ShownFrame(), 1) << "a disabled frame has left the list";
}

// ---- blurred capture ----

class BlurTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::render::EnsureHooked();
        // The size sets the expected capture: a quarter of 720 is a width of 180.
        eng::screen::SetSize(720, 1280);
        blur = GameObject::Create("Camera")->AddComponent<ScreenBlurEffect>();
    }
    ScreenBlurEffect* blur = nullptr;
};

TEST_F(BlurTest, TwoRequestsMakeOneQuarterSizeCaptureForTheSecondCallback) {
    EXPECT_FALSE(blur->Enabled()) << "idle until asked";
    std::shared_ptr<eng::render::RenderTexture> first, second;
    blur->EnableBlurRender(nullptr, [&](auto t) { first = t; });
    // Asked before any frame has run, the second request replaces the first, whose callback is
    // never called. After the capture the effect switches itself off and holds no request.
    blur->EnableBlurRender(nullptr, [&](auto t) { second = t; });
    StepFrames(2);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Width(), 180);
    EXPECT_FALSE(blur->Enabled());
    EXPECT_FALSE(blur->Pending());
}

TEST_F(BlurTest, WithoutAMaterialTheRequestWaitsAndADisableDropsIt) {
    blur->blur_mat.clear();
    bool called = false;
    blur->EnableBlurRender(nullptr, [&](auto) { called = true; });
    StepFrames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(blur->Enabled());
    EXPECT_TRUE(blur->Pending());
    // The disable has to forget the waiting request. Otherwise the material named on the next line
    // would let the old callback run.
    blur->DisabledBlurRender();
    blur->blur_mat = "Blur";
    StepFrames(3);
    EXPECT_FALSE(called);
    blur->EnableBlurRender(nullptr, [&](auto) { called = true; });
    StepFrames(2);
    EXPECT_TRUE(called);
}

// ---- labels, tints and ranges ----

TEST_F(LooksTest, AnOutlineIsTheLabelsOwnAndABadColourChangesNothing) {
    GameObject* go = GameObject::CreateWith<eng::ui::RectTransform>("Label");
    auto* label = go->AddComponent<eng::ui::Text>();
    auto* outline = go->AddComponent<OutlineSetter>();
    outline->useOutline = false;
    StepFrames(1);
    EXPECT_EQ(label->FontMaterial().outlineWidth, 0.0f);
    EXPECT_EQ(label->FontMaterial().outlineBump, 0.0f);
    outline->SetOutlineProperties(true, "#ff0000", 0.3f, 0.15f, 0.15f);
    EXPECT_EQ(label->FontMaterial().outlineColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(label->FontMaterial().outlineBump, 1.0f);
    const auto before = label->FontMaterial();
    // The missing # makes the colour invalid. The new width of 0.5 must be refused along with it,
    // so the whole material is compared.
    outline->SetOutlineProperties(true, "ffffff", 0.5f, 0, 0);
    EXPECT_EQ(label->FontMaterial(), before);
    EXPECT_TRUE(Log().Contains("Invalid color hex string: ffffff"));
}

TEST_F(LooksTest, RangesCountTheirEdgesAndNothingBehind) {
    GameObject* a = GameObject::Create("Origin");
    GameObject* b = GameObject::Create("Target");
    // Places the target on the ground plane at an angle from +z, the origin's forward direction,
    // towards +x. For example, 90 degrees at distance 1 gives (1, 0, 0).
    auto at = [&](float degrees, float dist) {
        const float r = glm::radians(degrees);
        b->GetTransform()->SetPosition({dist * std::sin(r), 0, dist * std::cos(r)});
    };
    at(0, 2);
    EXPECT_TRUE(RangeUtil::Circle(a->GetTransform(), b->GetTransform(), 2.0f));
    // The sector angle is the full opening, so 90 degrees reaches 45 to each side: 45 is still
    // inside and 46 is not.
    at(45, 1);
    EXPECT_TRUE(RangeUtil::Sector(a->GetTransform(), b->GetTransform(), 2.0f, 90.0f));
    at(46, 1);
    EXPECT_FALSE(RangeUtil::Sector(a->GetTransform(), b->GetTransform(), 2.0f, 90.0f));
    // Close by and well within the 100 by 100 size, so only lying behind the origin can exclude
    // it.
    at(180, 0.1f);
    EXPECT_FALSE(RangeUtil::Rectangle(a->GetTransform(), b->GetTransform(), 100.0f, 100.0f));
    // This is 0.98 ahead and 0.17 to the side, inside a length of 2 and a half width of 0.5.
    at(10, 1);
    EXPECT_TRUE(RangeUtil::Rectangle(a->GetTransform(), b->GetTransform(), 2.0f, 1.0f));
    GameObject* area = RangeUtil::DrawSectorArea(a->GetTransform(), 2.0f, 90.0f);
    EXPECT_EQ(area->Name(), "AttackArea");
    EXPECT_EQ(area->GetComponent<eng::render::MeshFilter>()->GetMesh()->vertices.size(), 102u);
}

TEST_F(LooksTest, ATintGoesOnThroughBlocksAndAnObjectWithoutRendererReadsZero) {
    GameObject* bare = GameObject::Create("Bare");
    MeshUtil::ChangeMaterialColor(bare, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(MeshUtil::GetMaterialColor(bare), glm::vec4(0.0f));
    GameObject* go = GameObject::Create("Cube");
    auto* rd = go->AddComponent<eng::render::MeshRenderer>();
    auto shared = std::make_shared<eng::render::Material>();
    // Both slots use the same material, so a tint written to the material itself would show in the
    // shared colour checked below.
    rd->SetSharedMaterials({shared, shared});
    MeshUtil::ChangeMaterialColor(go, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(MeshUtil::GetMaterialColor(go), glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(rd->HasPropertyBlock(1));
    EXPECT_EQ(shared->Color(), glm::vec4(1.0f)) << "the shared material keeps its colour";
}

TEST_F(LooksTest, TheParticleLoopBurstsAtOnceOnEveryEnable) {
    GameObject* go = GameObject::CreateInactive("Sparkle");
    auto* ps = GameObject::Create("Burst", go)->AddComponent<eng::anim::ParticleSystem>();
    // Play on awake is off, so a playing system can only have been started by the loop component.
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.2f;
    auto* loop = go->AddComponent<EffectPlayeLoop>();
    loop->loopDelay = 1.0f;
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    ps->Stop();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying()) << "a new burst at once";
    ps->Stop();
    AdvanceTime(0.5f);
    EXPECT_FALSE(ps->IsPlaying());
    // This makes 1.1 s since the enable, past the delay of 1 s and still within the 0.2 s burst
    // that follows it.
    AdvanceTime(0.6f);
    EXPECT_TRUE(ps->IsPlaying()) << "and again after the delay";
}

}  // namespace
}  // namespace Orvane
