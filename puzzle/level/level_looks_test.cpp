// What the player sees of a level around its rules: the background behind the model, the
// pressed plate, the unlock flash, the shake of a refused nail, random-colour cubes, the
// pushes of falling plates and the level-end stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/anim/animation.h"
#include "engine/camera/camera.h"
#include "engine/input/inject.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/render/renderers.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "framework/ui/ui_config.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/level/level_play_fixture.h"
#include "data/startup/game_manager.h"
#include "puzzle/objects/item_add.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/win_stage.h"
#include "puzzle/objects/nail_obj.h"

namespace Orvane {
namespace {

class LevelLooksTest : public LevelPlayTest {
protected:
    void TearDown() override {
        // The festival callbacks are static and would outlive the test, so the Christmas case
        // would otherwise reach the tests after it.
        UIConfig::SetFestivalState(nullptr, nullptr);
        LevelPlayTest::TearDown();
    }
    // The depth is dropped: what remains is a pixel position, the form the injected touches take.
    glm::vec2 OnScreen(const glm::vec3& world) const {
        const glm::vec3 p = mgr_->mainCamera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A point of the plate's face away from its nails.
    glm::vec2 PlateFace(ItemObj* item) const {
        // On plates laid out like those below, with nails at x = 0 and 0.75 on the middle line,
        // this point lies half-way between two nails and 0.25 above them, still inside a half
        // height of 0.4.
        return OnScreen(item->GetTransform()->TransformPoint(glm::vec3(0.375f, 0.25f, 0.0f)));
    }
    // The lists hold shared pointers, so this asks for the very same materials in the same order;
    // a copy that looks alike does not count.
    static bool Wears(const ItemObj* item, const std::vector<std::shared_ptr<eng::render::Material>>& mats) {
        return item->MeshRenderer()->SharedMaterials() == mats;
    }
    // Each nail carries a solid mesh and a see-through one, and exactly the wanted one must be
    // active. A plate with no nails left passes.
    static bool NailsSeeThrough(const ItemObj* item, bool seeThrough) {
        for (NailObj* nail : item->RemainingNails()) {
            const auto* t = nail->GetTransform();
            if (t->Find("Mesh")->GetGameObject()->ActiveSelf() == seeThrough) return false;
            if (t->Find("Mesh2")->GetGameObject()->ActiveSelf() != seeThrough) return false;
        }
        return true;
    }
};

// The Christmas case plays level 1 on the same screen as the first case, so only the festival can
// account for its different picture. Likewise the tablet case repeats level 2, and only the scale
// changes.
TEST_F(LevelLooksTest, TheBackgroundIsTheLevelsPictureOrChristmasAndFillsTheScreenBehindTheModel) {
    struct Case {
        int level;
        bool christmas;
        int width, height;
        const char* picture;
        float scale;
    };
    const Case cases[] = {
        {1, false, 1080, 1920, "bg_guanqia_02", LevelManager::kBgScale},
        {2, false, 1080, 1920, "bg_guanqia_03", LevelManager::kBgScale},
        {3, false, 1080, 2520, "bg_guanqia_01", LevelManager::kBgScale},    // 9:21
        {1, true, 1080, 1920, "bg_guanqia_sd", LevelManager::kBgScale},     // the festival's own
        {2, false, 1536, 2048, "bg_guanqia_03", LevelManager::kBgScalePad},  // a tablet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture << " " << c.width << "x" << c.height);
        Fresh();
        eng::screen::SetSize(c.width, c.height);
        if (c.christmas) {
            UIConfig::SetFestivalState([] { return true; }, [] { return FestivalType::Christmas; });
        }
        Start(c.level);
        eng::render::SpriteRenderer* bg = mgr_->GetbgSp();
        ASSERT_NE(bg, nullptr);
        // The picture is loaded apart from the level, so the test gives it up to 30 frames before
        // it reads the address.
        ASSERT_TRUE(StepUntil([bg] { return bg->Picture() != nullptr; }, 30)) << "the picture never arrived";
        EXPECT_EQ(bg->Picture()->GetTexture()->Address(), std::string("Assets/Adr/Texture/Bg/") + c.picture + ".jpg");
        EXPECT_FLOAT_EQ(bg->GetTransform()->LocalScale().x, c.scale);

        // every corner of the picture lies beyond the screen's edges, farther than the model
        const eng::Camera& cam = *mgr_->mainCamera;
        const glm::vec4 rect = bg->Picture()->Rect();
        ASSERT_GT(rect.z, 0.0f);
        // Half the picture in its own units: pixels over 100 give the full size, over 200 the
        // half. A width of 1080 pixels would give 5.4.
        const glm::vec2 half = glm::vec2(rect.z, rect.w) / 200.0f;  // 100 pixels to the unit
        for (const glm::vec2 corner : {-half, half, glm::vec2(-half.x, half.y), glm::vec2(half.x, -half.y)}) {
            // The corners go through the picture's transform first, so its scale takes part in the
            // check.
            const glm::vec3 p = cam.WorldToScreenPoint(bg->GetTransform()->TransformPoint(glm::vec3(corner, 0.0f)));
            EXPECT_TRUE(p.x < 0.0f || p.x > static_cast<float>(c.width)) << p.x;
            EXPECT_TRUE(p.y < 0.0f || p.y > static_cast<float>(c.height)) << p.y;
        }
        const glm::vec3 forward = cam.GetTransform()->Forward();
        const glm::vec3 eye = cam.GetTransform()->Position();
        // Both depths are measured along the view direction, not as straight distances, and the
        // picture must lie more than 5 units behind the turning node.
        EXPECT_GT(glm::dot(bg->GetTransform()->Position() - eye, forward),
                  glm::dot(mgr_->model->Position() - eye, forward) + 5.0f);
    }
}

TEST_F(LevelLooksTest, APressedPlateTurnsSeeThroughWithItsNailsUntilTheFingerLifts) {
    Start(2);
    ItemObj* plate = mgr_->ItemObjs()[0];
    // The plate's tint is read before the press, as the measure for both the see-through colour
    // and the look that must come back.
    eng::render::MaterialPropertyBlock own;
    plate->MeshRenderer()->GetPropertyBlock(own, 0);
    ASSERT_TRUE(own.Has("_Color")) << "the model tints its plates";
    ASSERT_FALSE(plate->TMats().empty());

    eng::input::InjectTouchBegin(0, PlateFace(plate));
    StepFrames(1);
    EXPECT_EQ(mgr_->FocusItemObj(), plate);
    EXPECT_TRUE(Wears(plate, plate->TMats()));
    eng::render::MaterialPropertyBlock pressed;
    plate->MeshRenderer()->GetPropertyBlock(pressed, 0);
    EXPECT_FALSE(pressed.Has("_Color")) << "the tint would hide the see-through colour";
    EXPECT_FLOAT_EQ(plate->TMats()[0]->Color().a, ItemObj::kSeeThroughAlpha);
    EXPECT_TRUE(plate->TMats()[0]->Transparent());
    // Cutting both colours to three parts leaves the alpha out, which is meant to differ.
    EXPECT_EQ(glm::vec3(plate->TMats()[0]->Color()), glm::vec3(own.GetColor("_Color"))) << "in the plate's colour";
    EXPECT_TRUE(NailsSeeThrough(plate, true));
    EXPECT_TRUE(NailsSeeThrough(mgr_->ItemObjs()[1], false)) << "the other plate is left alone";

    // 0.3 seconds is past the 0.2 of a tap, so the release selects nothing. The focus must end all
    // the same, because TapStep drops it before it judges the tap.
    AdvanceTime(0.3f);  // held: no tap
    eng::input::InjectTouchEnd(0, PlateFace(plate));
    StepFrames(1);
    EXPECT_EQ(mgr_->FocusItemObj(), nullptr);
    EXPECT_TRUE(Wears(plate, plate->OMats()));
    eng::render::MaterialPropertyBlock after;
    plate->MeshRenderer()->GetPropertyBlock(after, 0);
    EXPECT_EQ(after.GetColor("_Color"), own.GetColor("_Color"));
    EXPECT_TRUE(NailsSeeThrough(plate, false));
}

// The driver holds the pressed plate by a weak handle. After the reload that handle must read as
// empty, and the release must pass without calling into the destroyed plate.
TEST_F(LevelLooksTest, APressedPlateLeftWithTheLevelIsNotTouchedOnTheRelease) {
    Start(2);
    eng::input::InjectTouchBegin(0, PlateFace(mgr_->ItemObjs()[0]));
    StepFrames(1);
    ASSERT_NE(mgr_->FocusItemObj(), nullptr);
    Load(2);  // the restart destroys the pressed plate under the finger
    eng::input::InjectTouchEnd(0, {10.0f, 10.0f});
    StepFrames(2);
    EXPECT_EQ(mgr_->FocusItemObj(), nullptr);
}

TEST_F(LevelLooksTest, AnUnlockedPlateFlashesThenShowsItsNailsAndStaysSeeThroughWhenPressedLater) {
    Start(8);  // the lower plate waits for the upper one
    ItemObj* waiting = mgr_->ItemObjs()[1];
    ASSERT_FALSE(waiting->IsNailUnlock());
    // Taking the three nails of the upper plate frees it, which unlocks the one below and sets off
    // the flash.
    for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
    ASSERT_TRUE(StepUntil([&] { return Wears(waiting, waiting->TMats()); }, 60)) << "no flash";
    // The alpha is read from the see-through material itself, not from what the plate wears, so it
    // can still be checked after the flash.
    const auto alpha = [&] { return waiting->TMats()[0]->Color().a; };
    // bright, then gone, then bright again, each at its time, a frame either way
    float brightest = 0.0f, faintest = 1.0f;
    int frames = 0, faintestAt = 0;
    // The limit of 120 frames turns a flash that does not end into a failed check instead of a
    // hang.
    while (Wears(waiting, waiting->TMats()) && frames < 120) {
        StepFrames(1);
        ++frames;
        // The brightest value is taken only up to the middle of the fade, so the last brightening
        // cannot stand in for a missing first one.
        if (frames * kFrame < ItemObj::kFlashIn + ItemObj::kFlashOut / 2) brightest = std::max(brightest, alpha());
        // The strict comparison keeps the first frame of the lowest value, which marks the end of
        // the fade.
        if (alpha() < faintest) {
            faintest = alpha();
            faintestAt = frames;
        }
        if (frames * kFrame < 0.45f) {
            EXPECT_FALSE(Nail(1, 0)->GetGameObject()->ActiveSelf()) << "the nails wait";
        }
    }
    EXPECT_GT(brightest, 0.95f);
    EXPECT_LT(faintest, 0.05f);
    // The faintest moment is due when the brightening and the fade have both run. Two frames of
    // slack cover the steps between samples and a start noticed late.
    EXPECT_NEAR(faintestAt * kFrame, ItemObj::kFlashIn + ItemObj::kFlashOut, 2 * kFrame);
    EXPECT_NEAR(frames * kFrame, ItemObj::kFlashIn + ItemObj::kFlashOut + ItemObj::kFlashBack, 2 * kFrame);
    EXPECT_TRUE(Wears(waiting, waiting->OMats())) << "its own look once the flash has played";
    EXPECT_TRUE(Nail(1, 0)->GetGameObject()->ActiveSelf());
    // The flash changes the alpha of the same material a press uses, so it has to be put back to
    // the pressed value at the end.
    EXPECT_FLOAT_EQ(alpha(), ItemObj::kSeeThroughAlpha) << "a later press is see-through, not solid";
}

// A plate one layer up whose edge passes just beside the left nail of the plate below: the
// head shows, a tap reaches it, and the edge inside its sphere refuses it.
FixtureLevel EdgeCover() {
    FixtureLevel l;
    l.id = 1;
    l.matchColors = {1, 2};
    l.matchIndexs = {1, 2};
    FixtureItem low;
    low.id = 1;
    low.size = {2.2f, 0.8f};
    low.nails = {{{-0.75f, 0.0f}, 1}, {{0.0f, 0.0f}, 1}, {{0.75f, 0.0f}, 1}};
    FixtureItem high;
    high.id = 2;
    high.layer = 1;
    // Centred on x = -2 and 2.2 wide, this plate ends at -0.9, which is 0.15 to the left of the
    // lower plate's nail at -0.75.
    high.pos = {-2.0f, 0.0f};
    high.size = {2.2f, 0.8f};
    // These positions count from the plate's own middle: the rightmost nail stands at -2 + 0.2 =
    // -1.8, well away from the nail that is tapped.
    high.nails = {{{-0.8f, 0.0f}, 2}, {{-0.3f, 0.0f}, 2}, {{0.2f, 0.0f}, 2}};
    l.items = {low, high};
    return l;
}

TEST_F(LevelLooksTest, ATapOnACoveredNailShakesItsHeadInPlaceAndAFreeOneFliesWithoutShaking) {
    struct Case {
        const char* name;
        int nail;
        bool covered;
    };
    const Case cases[] = {{"its head touched by the plate above", 0, true}, {"free", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Start(1, {EdgeCover()});
        NailObj* nail = Nail(0, c.nail);
        // This checks the layout before the tap: the left nail must really be covered and the
        // right one free, or the rest would prove nothing.
        ASSERT_EQ(nail->RaySphere(false), c.covered);
        eng::Transform* mesh = nail->GetTransform()->Find("Mesh");
        // The shake runs along the head's local z. Because it is measured in the nail's own space,
        // the flight of a free nail does not count as shaking.
        const float rest = mesh->LocalPosition().z;
        const glm::vec2 at = OnScreen(nail->rayPoint->Position());
        eng::input::InjectTouchBegin(0, at);
        // One frame lies between press and release at the same point, so both the time and the
        // distance of a tap are met.
        StepFrames(1);
        eng::input::InjectTouchEnd(0, at);
        float furthest = 0.0f;
        for (int frame = 0; frame < 24; ++frame) {
            StepFrames(1);
            // The largest offset over 24 frames is kept, since the head is back at rest by the end
            // and a single late reading would miss the shake.
            furthest = std::max(furthest, std::abs(mesh->LocalPosition().z - rest));
        }
        if (c.covered) {
            EXPECT_NEAR(furthest, 0.04f, 0.005f) << "the head moves out and back";
            EXPECT_EQ(nail->State(), NailObjState::None) << "the nail stays";
            EXPECT_NEAR(mesh->LocalPosition().z, rest, 1e-4f) << "and comes to rest where it was";
            EXPECT_EQ(Nail(1, 0)->State(), NailObjState::None) << "nothing else was tapped";
        } else {
            EXPECT_LT(furthest, 1e-4f);
            EXPECT_NE(nail->State(), NailObjState::None);
        }
    }
}

// One plate of three nails of the first colour, standing still on its last nail.
FixtureLevel OnePlate() {
    FixtureLevel l;
    l.id = 1;
    l.matchColors = {1};
    l.matchIndexs = {1};
    FixtureItem plate;
    plate.id = 1;
    plate.size = {2.2f, 0.8f};
    // Without the hinge the plate does not swing as its nails go, so the push test can measure its
    // path from the place read before the taps.
    plate.hinge = false;
    plate.nails = {{{-0.75f, 0.0f}, 1}, {{0.0f, 0.0f}, 1}, {{0.75f, 0.0f}, 1}};
    l.items = {plate};
    return l;
}

// The level is played twelve times with the random colour asked for and twelve without. In the
// second case each play must show the model's own material and tint.
TEST_F(LevelLooksTest, ARandomColourCubeDrawsAColourOfItsGroupAtEveryPlayOnlyWhereTheLevelAsks) {
    for (const int randomColor : {1, 0}) {
        SCOPED_TRACE(randomColor);
        Fresh();
        FixtureLevel level = OnePlate();
        level.randomColor = randomColor;
        level.items[0].cubeGroup = 1;  // one of the nail colours
        Start(1, {level});
        // The drawn materials are compared with the game's own list, so the first group must exist
        // and be group 1, the one given to the cube.
        const auto& groups = GameManager::NailMaterialSet().RandomMaterials;
        ASSERT_FALSE(groups.empty());
        ASSERT_EQ(groups[0].Group, 1);
        const auto& solids = groups[0].randomCubeColorList;
        std::set<const eng::render::Material*> drawn;
        for (int play = 0; play < 12; ++play) {
            // Start has already loaded the first play; each later one loads the same level anew
            // and so draws again.
            if (play > 0) Load(1);
            ItemObj* cube = mgr_->ItemObjs()[0];
            const auto& wears = cube->MeshRenderer()->SharedMaterials();
            ASSERT_EQ(wears.size(), 1u);
            eng::render::MaterialPropertyBlock block;
            cube->MeshRenderer()->GetPropertyBlock(block, 0);
            if (randomColor == 0) {
                EXPECT_EQ(wears[0], eng::render::materials::Get("Transparent")) << "the model's own look";
                EXPECT_TRUE(block.Has("_Color"));
                continue;
            }
            // The search compares pointers: the cube must wear one of the group's own materials,
            // not a copy.
            EXPECT_NE(std::find(solids.begin(), solids.end(), wears[0]), solids.end()) << "a colour of the group";
            EXPECT_FALSE(block.Has("_Color")) << "the model's tint would hide it";
            ASSERT_EQ(cube->TMats().size(), 1u);
            EXPECT_EQ(glm::vec3(cube->TMats()[0]->Color()), glm::vec3(wears[0]->Color())) << "pressed, it is see-through";
            EXPECT_LT(cube->TMats()[0]->Color().a, 0.5f);
            // The pointer serves only to tell the colours apart. The group's list holds the
            // materials, so it stays usable after the cube of this play is gone.
            drawn.insert(wears[0].get());
        }
        if (randomColor == 1) {
            // Were two colours equally likely, twelve equal draws would come up with a chance of 2
            // in 4096, about one in 2048, so a failure by luck is rare.
            EXPECT_GE(drawn.size(), 2u) << "drawn anew at each play";
        }
    }
}

struct PushCase {
    const char* name;
    int kind;  // 0 none, 1 a shove, 2 a steady pull
    glm::vec3 at;  // where the push stands, from the plate
    // Read only by the steady pull. The value 3 is the one whose result is checked as the plate's
    // right side facing the pull.
    int dirIndex;
};

TEST_F(LevelLooksTest, AFreedPlateIsPushedTowardsItsPushOrOnlyFalls) {
    const PushCase cases[] = {
        {"no push: it falls", 0, {}, 0},
        {"a shove to the right", 1, {3.0f, 0.0f, 0.0f}, 0},
        {"a pull up and to the right, turning its right side to it", 2, {2.0f, 2.0f, 0.0f}, 3},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        FixtureLevel level = OnePlate();
        // The hook takes its own copy of the case and hangs the push below the plate, so its
        // position counts from the plate. With no push asked for, the model is left as it is.
        level.dress = [c](eng::GameObject& model) {
            eng::GameObject* plate = model.FindChild("f0001_1");
            if (c.kind == 0 || !plate) return;
            auto* push = eng::GameObject::Create("Push", plate);
            push->GetTransform()->SetLocalPosition(c.at);
            if (c.kind == 1) {
                push->AddComponent<ItemAddForce>();
            } else {
                push->AddComponent<ItemAddForceDuration>()->dirIndex = c.dirIndex;
            }
        };
        Start(1, {level});
        ItemObj* plate = mgr_->ItemObjs()[0];
        const glm::vec3 from = plate->GetTransform()->Position();
        for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
        AdvanceTime(1.2f);
        // The plate must have been freed before its path means anything; a plate still held by a
        // nail stops the test here.
        ASSERT_EQ(plate->State(), ItemObjState::Break);
        const glm::vec3 moved = plate->GetTransform()->Position() - from;
        switch (c.kind) {
            case 0:
                // Without a push there is no sideways force, so x may drift by no more than 0.05
                // while y falls.
                EXPECT_NEAR(moved.x, 0.0f, 0.05f);
                EXPECT_LT(moved.y, -1.0f);
                break;
            case 1:
                EXPECT_GT(moved.x, 1.0f) << "sent off to the right";
                EXPECT_LT(moved.y, -1.0f) << "and falling";
                break;
            default:
                EXPECT_FALSE(plate->Rig()->UseGravity());
                EXPECT_GT(moved.x, 0.5f);
                EXPECT_GT(moved.y, 0.5f) << "pulled up, no gravity";
                // For unit directions a dot product above 0.95 means less than about 18 degrees
                // between the plate's right side and the pull at (2, 2, 0).
                EXPECT_GT(glm::dot(plate->GetTransform()->Right(), glm::normalize(c.at)), 0.95f);
                EXPECT_FALSE(plate->enableRotateForce == false) << "the pull keeps the turning push by default";
        }
    }
}

// Counts the calls a level-end stage makes at its times.
class Cheer : public eng::Component {
public:
    int calls = 0;
    void Fire() { ++calls; }
};

TEST_F(LevelLooksTest, TheLevelEndStagePlaysItsClipAndItsTimedCallsBeforeTheWin) {
    for (const bool clip : {true, false}) {
        SCOPED_TRACE(clip ? "with its clip player" : "no clip player");
        Fresh();
        // The timed call below names its method as text, so the type and its Fire method are
        // registered before the level is made.
        eng::ComponentRegistry::Register<Cheer>("Cheer");
        eng::ComponentRegistry::RegisterMethod<Cheer>("Fire", &Cheer::Fire);
        FixtureLevel level = OnePlate();
        level.dress = [clip](eng::GameObject& model) {
            auto* stage = eng::GameObject::Create("WinStage", &model);
            if (clip) {
                auto* anim = stage->AddComponent<eng::anim::Animation>();
                // With automatic play off, the clip seen running later was started by the level's
                // end and not by the stage being created.
                anim->SetPlayAutomatically(false);
                eng::anim::AnimationClip hop;
                hop.name = "anim_win";
                // The height goes from 0 to 0.6 at half a second and back to 0 at one second, so a
                // moving stage shows best near the middle.
                hop.curves.push_back({"", "localPosition.y", {{0.0f, 0.0f}, {0.5f, 0.6f}, {1.0f, 0.0f}}, {}});
                anim->AddClip(std::move(hop));
            }
            auto* cheer = stage->AddComponent<Cheer>();
            auto* play = stage->AddComponent<WinStagePlayAnim>();
            play->animStr = "anim_win";
            // The win is held back for this one second, and the call at 0.5 falls inside it.
            play->playTime = 1.0f;
            DelayAction action;
            action.DelayTime = 0.5f;
            action.Action.AddCall({stage, cheer, true, "Fire", std::nullopt});
            play->delayActions.push_back(std::move(action));
        };
        Start(1, {level});
        auto* stage = mgr_->LevelObj()->FindChild("WinStage");
        for (int n = 0; n < 3; ++n) Tap(Nail(0, n));
        ASSERT_TRUE(StepUntil([&] { return mgr_->IsComplete(); }, 240)) << "the level never ended";
        // Without a clip player the stage is passed over as a whole: its timed call is not made
        // either, and the win follows within two frames.
        if (!clip) {
            StepFrames(2);
            EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 1) << "nothing to play: the win comes at once";
            EXPECT_EQ(stage->GetComponent<Cheer>()->calls, 0);
            continue;
        }
        EXPECT_TRUE(stage->GetComponent<eng::anim::Animation>()->IsPlaying("anim_win"));
        AdvanceTime(0.3f);
        // On a straight line between the keys the height would be 0.36 at 0.3 seconds; the bound
        // of 0.2 leaves room for the curve's shape and a late frame.
        EXPECT_GT(stage->GetTransform()->LocalPosition().y, 0.2f) << "the clip moves the stage";
        EXPECT_EQ(stage->GetComponent<Cheer>()->calls, 0);
        // This brings the time to about 0.6 seconds: past the call at 0.5, short of the win at
        // 1.0.
        AdvanceTime(0.3f);
        EXPECT_EQ(stage->GetComponent<Cheer>()->calls, 1) << "its call at half a second";
        EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 0) << "the win waits for the stage";
        // About 1.1 seconds in, the stage's time is over, and the win must have been sent exactly
        // once.
        AdvanceTime(0.5f);
        EXPECT_EQ(Seen(Ev::EventId_Game_LevelWin), 1);
    }
}

}  // namespace
}  // namespace Orvane
