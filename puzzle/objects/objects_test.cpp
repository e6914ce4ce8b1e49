/*
 * Exercises the puzzle's nails, plates, boxes, spare slots, ice, chains and conveyors in a booted
 * test application. Each test boots first, builds its scene from bare game objects, drives it
 * through calls such as SelectNail, AddNail or PlayMove, and then moves time on by frames or
 * seconds before it looks at state, positions, sprites or the log. The builders create an object
 * inactive, add its children and components, and activate it last, so that start-up code finds a
 * complete hierarchy. Limits in GlobalConfig are plain shared values and have to be set before the
 * Init that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/config/global_config.h"
#include "data/startup/game_manager.h"
#include "engine/anim/animation.h"
#include "engine/render/renderers.h"
#include "engine/render/sprites.h"
#include "engine/rope/rope.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "puzzle/objects/conveyor.h"
#include "puzzle/objects/item_obj.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/puzzle_looks.h"
#include "puzzle/objects/spare_obj.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

using S = MatchShapeType;
using C = MatchColorType;

// Shared builders for the tests. Both need a booted application, so a test calls Boot before it
// uses them.
class ObjectsTest : public eng::testing::AppFixture {
protected:
    // An item "Plate" with nails along x, each a holder with the nail and its head.
    ItemObj* Plate(int nails, bool hinge = true) {
        // The plate stays inactive until its collider, hinge flag and nails are in place, because
        // activation wakes the components and they look for their children then.
        auto* item = eng::GameObject::CreateInactive("Plate");
        // The width grows with the nails: three give 0.8 * 3 + 0.6 = 3.0. The thickness of 0.1
        // puts the front face at z = -0.05, where the holders sit.
        item->AddComponent<eng::physics::BoxCollider>()->SetSize({0.8f * static_cast<float>(nails) + 0.6f, 0.8f, 0.1f});
        auto* comp = item->AddComponent<ItemObj>();
        comp->hingeJointEnable = hinge;
        for (int i = 0; i < nails; ++i) {
            auto* holder = eng::GameObject::Create("Dingzi01", item);
            // Centres the row on the plate. For three nails the x positions are -0.8, 0 and 0.8;
            // for a single nail it is 0.
            holder->GetTransform()->SetLocalPosition({0.8f * static_cast<float>(i) - 0.4f * static_cast<float>(nails - 1), 0.0f, -0.05f});
            eng::GameObject::Create("Sprite", holder);
            auto* nail = eng::GameObject::Create("Dingzi01", holder);
            nail->SetLayer(9);
            auto* head = eng::GameObject::Create("Head", nail);
            // The head stands 0.1 in front of its nail, so at z = -0.15 seen from the plate. The
            // cover test depends on this distance.
            head->GetTransform()->SetLocalPosition({0.0f, 0.0f, -0.1f});
            eng::GameObject::Create("Mesh", nail);
            nail->AddComponent<NailObj>()->rayPoint = head->GetTransform();
        }
        item->SetActive(true);
        // One colour per nail, all the same, so that a test which cares about colour can call Init
        // on the nails again afterwards.
        comp->InitRandom(nullptr, std::vector<C>(static_cast<std::size_t>(nails), C::xx1), false);
        return comp;
    }
    MatchObj* Box(C color, std::vector<S> shapes) {
        auto* box = eng::GameObject::CreateInactive("Box");
        auto* match = box->AddComponent<MatchObj>();
        std::vector<MatchSoltInfo> slots;
        for (S s : shapes) {
            // Transforms and slot infos are filled in step, so entry i of one describes entry i of
            // the other. The tests compare a result's target with slotTrans by that index.
            match->slotTrans.push_back(eng::GameObject::Create("Slot", box)->GetTransform());
            slots.emplace_back(s);
        }
        box->SetActive(true);
        match->Init(color, slots);
        return match;
    }
};

// A nail needs a free slot of its own shape in a box of its own colour. The star takes index 2, a
// second star is refused although indices 0 and 1 are free, and the same nail gets in once it is
// common again. That leaves two of three slots taken.
TEST_F(ObjectsTest, ABoxReservesSlotsByColourAndShape) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(3);
    auto nails = plate->GetAllNailObj();
    for (NailObj* n : nails) n->Init(C::xx2);
    nails[2]->ShapeType = S::Star;
    MatchObj* box = Box(C::xx2, {S::Common, S::Common, S::Star});
    MatchResult r;
    EXPECT_TRUE(box->AddNail(nails[2], r));
    EXPECT_EQ(r.TargetTran, box->slotTrans[2]);
    NailObj* secondStar = nails[1];
    secondStar->ShapeType = S::Star;
    EXPECT_FALSE(box->AddNail(secondStar, r)) << "its star slot is taken, common slots free";
    EXPECT_FALSE(r.IsMatch);
    secondStar->ShapeType = S::Common;
    nails[0]->Init(C::xx3);
    EXPECT_FALSE(box->AddNail(nails[0], r)) << "another colour";
    EXPECT_TRUE(box->AddNail(secondStar, r));
    EXPECT_EQ(box->NailNum(), 2);
    EXPECT_FALSE(box->IsFull());
}

TEST_F(ObjectsTest, SpareSlotsAreCentredAndAFreedSlotIsFilledFirst) {
    ASSERT_TRUE(Boot([] {}));
    // Both limits must be set before Init, which lays out the row from them.
    GlobalConfig::DefaultSpareSlotNum() = 4;
    GlobalConfig::MaxSpareSlotNum() = 5;
    auto* row = eng::GameObject::CreateInactive("Spare");
    auto* spare = row->AddComponent<SpareObj>();
    // Six transforms against a maximum of five: the second AddSlot below is thus refused by the
    // limit and not for want of a transform.
    for (int i = 0; i < 6; ++i) spare->slotTrans.push_back(eng::GameObject::Create("Slot", row)->GetTransform());
    row->SetActive(true);
    EXPECT_EQ(spare->GetNailObjs(), nullptr) << "before Init";
    spare->Init();
    // Reads the local x of the first n slots, so the whole layout can be compared in one go.
    auto xs = [spare](int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) out.push_back(spare->slotTrans[static_cast<std::size_t>(i)]->LocalPosition().x);
        return out;
    };
    // Slots lie 1.25 apart around zero. Four start at -1.5 * 1.25 = -1.875 and five at -2 * 1.25 =
    // -2.5, so adding a slot moves the ones already there.
    EXPECT_EQ(xs(4), (std::vector<float>{-1.875f, -0.625f, 0.625f, 1.875f}));
    spare->AddSlot();
    EXPECT_EQ(xs(5), (std::vector<float>{-2.5f, -1.25f, 0.0f, 1.25f, 2.5f}));
    spare->AddSlot();
    EXPECT_TRUE(Log().Contains("空槽添加超过最大限制！"));
    EXPECT_EQ(spare->CurSlotNum(), 5);

    ItemObj* plate = Plate(5);
    auto nails = plate->GetAllNailObj();
    MatchResult r;
    for (NailObj* n : nails) ASSERT_TRUE(spare->AddNail(n, r));
    EXPECT_TRUE(spare->IsFull());
    // All five slots are taken, so index 1 is the only gap, and the nail must go back there
    // instead of being appended.
    spare->RemoveNail(nails[1]);
    ASSERT_TRUE(spare->AddNail(nails[1], r));
    EXPECT_EQ(r.TargetTran, spare->slotTrans[1]);
}

// Follows a plate through its states by the number of nails left: two leave it at None, one makes
// it Connect with a hinge to that nail's body, and none makes it Break with the hinge removed.
TEST_F(ObjectsTest, APlateHangsOnItsLastNailAndFallsWithoutIt) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(3);
    auto nails = plate->GetAllNailObj();
    EXPECT_TRUE(plate->SelectNail(nails[0]));
    EXPECT_EQ(plate->State(), ItemObjState::None);
    EXPECT_TRUE(plate->SelectNail(nails[1]));
    EXPECT_EQ(plate->State(), ItemObjState::Connect);
    ASSERT_NE(plate->Hinge(), nullptr);
    EXPECT_EQ(plate->Hinge()->ConnectedBody(), nails[2]->Rig());
    EXPECT_FALSE(plate->Rig()->IsKinematic());
    EXPECT_FALSE(plate->SelectNail(nails[1])) << "already taken";
    EXPECT_TRUE(plate->SelectNail(nails[2]));
    EXPECT_EQ(plate->State(), ItemObjState::Break);
    EXPECT_EQ(plate->Hinge(), nullptr);
    // At that speed ten seconds cover about 40 units, well past the 30 at which the plate is
    // hidden.
    AdvanceTime(10.0f);  // the hinge drag of 2.5 stays on: about 4 units a second
    EXPECT_FALSE(plate->GetGameObject()->ActiveSelf()) << "hidden once it fell beyond 30";
}

// Straight below its centre is the last nail: a real plate tips over and hangs under it, and
// so must ours, though an exact balance would hold for ever in a world without noise.
TEST_F(ObjectsTest, APlateBalancedOnItsLastNailTipsOverAndHangsBelowIt) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(3);
    // Lifts the centre 0.5 above the row of nails. The middle nail is at x = 0, directly beneath
    // it, which is the balanced position the test wants.
    plate->GetGameObject()->GetComponent<eng::physics::BoxCollider>()->SetCenter({0.0f, 0.5f, 0.0f});
    auto nails = plate->GetAllNailObj();
    // Taken before any nail is removed, so the later angle is measured from the point where the
    // plate was pinned.
    const glm::vec3 pivot = nails[1]->GetTransform()->Position();
    plate->SelectNail(nails[0]);
    plate->SelectNail(nails[2]);
    ASSERT_EQ(plate->State(), ItemObjState::Connect);
    // Long enough for the plate to leave its balance, swing and come to rest.
    AdvanceTime(40.0f);
    const glm::vec3 centre = plate->GetTransform()->TransformPoint({0.0f, 0.5f, 0.0f});
    const glm::vec2 arm = glm::normalize(glm::vec2(centre - pivot));  // in the plate's plane
    // Hanging straight down gives arm.y = -1 and an angle of 0 degrees, while standing upright
    // gives 180. The clamp matters because rounding can push the value just above 1, where acos
    // returns NaN.
    EXPECT_LT(glm::degrees(std::acos(std::clamp(-arm.y, -1.0f, 1.0f))), 2.0f) << "centre at " << centre.x << ", " << centre.y;
}

TEST_F(ObjectsTest, AHangingPlateStaysOnItsNailWhileTheModelZooms) {
    ASSERT_TRUE(Boot([] {}));
    auto* model = eng::GameObject::Create("Model")->GetTransform();
    model->SetPosition({0.0f, -2.0f, 1.0f});  // away from the origin, so a zoom moves the nail too
    ItemObj* plate = Plate(3);
    // Parented without keeping the world position; the local position set next is what counts, and
    // the model's offset and scale then apply to the plate.
    plate->GetTransform()->SetParent(model, false);
    plate->GetTransform()->SetLocalPosition({1.5f, 3.0f, 0.0f});
    auto nails = plate->GetAllNailObj();
    plate->SelectNail(nails[0]);
    plate->SelectNail(nails[1]);
    ASSERT_EQ(plate->State(), ItemObjState::Connect);
    StepFrames(6);  // swinging when the zoom begins
    for (int frame = 1; frame <= 60; ++frame) {
        // The scale climbs in 60 equal steps, from 1.005 on the first frame to 1.3 on the last, so
        // the hinge has to follow a nail that moves a little each frame.
        model->SetLocalScale(glm::vec3(1.0f + 0.3f * static_cast<float>(frame) / 60.0f));
        StepFrames(1);
    }
    AdvanceTime(4.0f);
    // The pivot is a child of the plate. It must coincide with the nail after the zoom, otherwise
    // the plate has slid off the point it hangs on.
    eng::Transform* pivot = plate->GetTransform()->Find("TempNailPoint");
    ASSERT_NE(pivot, nullptr);
    EXPECT_LT(glm::length(pivot->Position() - nails[2]->GetTransform()->Position()), 0.01f);
    // and it hangs in its own plane, its middle below the nail
    EXPECT_NEAR(plate->GetTransform()->Position().z, nails[2]->GetTransform()->Position().z + 0.05f * 1.3f, 0.01f);
    // The last nail is 0.8 from the plate's middle, or 1.04 at scale 1.3. A plate hanging straight
    // has its middle that far below the nail, so 0.5 leaves room for some remaining swing.
    EXPECT_LT(plate->GetTransform()->Position().y, nails[2]->GetTransform()->Position().y - 0.5f);
}

// With the hinge flag off, the state still becomes Connect, but no joint is made and the body
// stays kinematic, so gravity does not move it.
TEST_F(ObjectsTest, APlateWithoutAHingeStaysPutOnItsLastNail) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(2, false);
    plate->SelectNail(plate->GetAllNailObj()[0]);
    EXPECT_EQ(plate->State(), ItemObjState::Connect);
    EXPECT_EQ(plate->Hinge(), nullptr);
    EXPECT_TRUE(plate->Rig()->IsKinematic());
}

// The plate's front face is only 0.1 from the head, nearer than the cover used below. A hit on
// distance alone would make each nail block itself, so the first check shows that its own item is
// left out.
TEST_F(ObjectsTest, ANeighbourInsideTheHeadSphereBlocksAndItsOwnPlateNever) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(1);
    NailObj* nail = plate->GetAllNailObj()[0];
    StepFrames(1);
    EXPECT_FALSE(nail->RaySphere(false));
    auto* cover = eng::GameObject::Create("Cover");
    // The cover reaches from z = -0.40 to -0.30, which puts its near face 0.15 from the head.
    cover->GetTransform()->SetPosition({0.0f, 0.0f, -0.35f});
    cover->AddComponent<eng::physics::BoxCollider>()->SetSize({1.0f, 1.0f, 0.1f});
    // Gives the new collider a frame before the nail is asked again.
    StepFrames(1);
    EXPECT_TRUE(nail->RaySphere(true));
    EXPECT_TRUE(Log().Contains("检测到：Cover"));
    EXPECT_FALSE(nail->CheckIsCanSelect());
}

TEST_F(ObjectsTest, AFlightEndsExactlyInItsSlotAndCountsWhileItFlies) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(1);
    NailObj* nail = plate->GetAllNailObj()[0];
    auto* slot = eng::GameObject::Create("Slot");
    slot->GetTransform()->SetPosition({4.0f, 5.0f, 0.0f});
    int landed = 0;
    nail->PlayMove(slot->GetTransform(), [&landed] { ++landed; });
    // Adds ten instead of one, so a callback from the dropped call would show in the total. The
    // count of moving nails must stay at one as well.
    nail->PlayMove(slot->GetTransform(), [&landed] { landed += 10; });  // dropped: it already flies
    EXPECT_EQ(LevelGlobal::NailMovingNum(), 1);
    AdvanceTime(0.3f);
    EXPECT_TRUE(nail->IsMoving());
    // Brings the flight to 0.47 s, just short of NailObj::kFlightSeconds; the next step reaches
    // 0.52 s.
    AdvanceTime(0.17f);
    EXPECT_TRUE(nail->IsMoving()) << "lands at 0.5 s, not before";
    EXPECT_EQ(landed, 0);
    AdvanceTime(0.05f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(LevelGlobal::NailMovingNum(), 0);
    // The position is local, so zero means exactly on the slot the nail was sent to at (4, 5, 0).
    EXPECT_EQ(nail->GetTransform()->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(nail->GetTransform()->LocalScale(), glm::vec3(0.5f));
}

TEST_F(ObjectsTest, ANewSpareSlotOpensUnderItsLightWhichThenGoes) {
    ASSERT_TRUE(Boot([] {}));
    GlobalConfig::DefaultSpareSlotNum() = 2;
    GlobalConfig::MaxSpareSlotNum() = 3;
    auto* row = eng::GameObject::CreateInactive("Spare");
    auto* spare = row->AddComponent<SpareObj>();
    for (int i = 0; i < 3; ++i) spare->slotTrans.push_back(eng::GameObject::Create("Slot", row)->GetTransform());
    auto* light = eng::GameObject::Create("Effect", row);
    // The light is built and assigned before the row is activated and Init runs, since Init is
    // expected to have hidden it.
    PuzzleLooks::BuildSlotLight(light);
    spare->effectObj = light->GetTransform();
    row->SetActive(true);
    spare->Init();
    EXPECT_FALSE(light->ActiveSelf()) << "hidden until a slot opens";
    spare->AddSlot();
    eng::GameObject* fresh = spare->slotTrans[2]->GetGameObject();
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_EQ(light->GetTransform()->Position(), spare->slotTrans[2]->Position());
    EXPECT_FALSE(fresh->ActiveSelf());
    // The slot appears while the light is still on. The light is gone by 0.85 s in total, so the
    // two are checked at separate moments.
    AdvanceTime(0.35f);
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_TRUE(light->ActiveSelf());
    AdvanceTime(0.5f);
    EXPECT_FALSE(light->ActiveSelf());
}

TEST_F(ObjectsTest, IceCracksThroughItsClipsAndACountAboveThreeReadsNoClip) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(1);
    NailObj* nail = plate->GetAllNailObj()[0];
    eng::GameObject::Create("nail_ice", nail->GetGameObject());
    // The ice child was added after Plate had activated the nail, so Awake is run again by hand to
    // pick it up.
    nail->Awake();
    nail->nailType = NailType::Ice;
    nail->IceNeedTime = 5;
    std::vector<std::string> clips;
    for (int i = 0; i < 5; ++i) {
        nail->UpdateIceType();
        clips.push_back(nail->LastIceClip());
    }
    // The count left after each call is 4, 3, 2, 1 and 0. The expected names follow from using it
    // as an index into iceAnimaAry_: 2 is anim_ice1, 1 is anim_ice2 and 0 is anim_ice3, whereas 4
    // and 3 lie beyond its three entries.
    EXPECT_EQ(clips, (std::vector<std::string>{"", "", "anim_ice1", "anim_ice2", "anim_ice3"}));
    EXPECT_TRUE(nail->CheckIsCanSelect());
}

// A nail as the level models draw it: "Mesh" and a hidden "Mesh2", each a nail mesh.
NailObj* DrawnNail() {
    auto* item = eng::GameObject::Create("Plate");
    auto* holder = eng::GameObject::Create("Dingzi01", item);
    // Kept inactive until both meshes and the component are there, so the nail finds its two
    // renderers when it wakes.
    auto* nail = eng::GameObject::CreateInactive("Dingzi01", holder);
    for (const char* name : {"Mesh", "Mesh2"}) {
        auto* mesh = eng::GameObject::Create(name, nail);
        mesh->AddComponent<eng::render::MeshFilter>();
        mesh->AddComponent<eng::render::MeshRenderer>();
    }
    nail->FindChild("Mesh2")->SetActive(false);
    auto* comp = nail->AddComponent<NailObj>();
    nail->SetActive(true);
    return comp;
}

TEST_F(ObjectsTest, ANailWearsItsColourPairOpaqueAndItsSeeThroughPairOnTheSecondMesh) {
    ASSERT_TRUE(Boot([] {}));
    NailObj* nail = DrawnNail();
    // A second nail given the same colours, needed to show that materials are shared and not made
    // per nail.
    NailObj* twin = DrawnNail();
    std::vector<glm::vec4> heads;
    for (int k = 1; k <= 10; ++k) {
        const auto color = static_cast<C>(k);
        nail->Init(color);
        twin->Init(color);
        const auto pair = GameManager::NailMaterialSet().GetNailColors(k);
        ASSERT_TRUE(pair) << k;
        const auto& opaque = nail->MeshRenderer()->SharedMaterials();
        ASSERT_EQ(opaque.size(), 2u) << "head and shank";
        // The order matters: the first material and first colour belong to the head, the second
        // ones to the shank.
        EXPECT_EQ(opaque[0]->Color(), (*pair)[0]) << k;
        EXPECT_EQ(opaque[1]->Color(), (*pair)[1]) << k;
        EXPECT_FALSE(opaque[0]->Transparent());
        const auto& see = nail->MeshRenderer2()->SharedMaterials();
        ASSERT_EQ(see.size(), 2u);
        EXPECT_TRUE(see[0]->Transparent());
        // Dropping alpha compares the tint alone. The see-through pair may differ from the opaque
        // one only in how much shows through.
        EXPECT_EQ(glm::vec3(see[0]->Color()), glm::vec3((*pair)[0])) << k;
        EXPECT_LT(see[0]->Color().a, 1.0f) << "the pressed look shows what lies behind";
        EXPECT_EQ(twin->MeshRenderer()->SharedMaterials()[0], opaque[0]) << "one material per colour, shared";
        // Compares with the head colours of earlier rounds, so by the tenth colour each pair of
        // colours has been compared once.
        for (const glm::vec4& other : heads) EXPECT_NE(other, opaque[0]->Color()) << "colour " << k << " repeats";
        heads.push_back(opaque[0]->Color());
    }
}

TEST_F(ObjectsTest, AStarNailWearsAStarOfItsColourAndACommonNailNone) {
    ASSERT_TRUE(Boot([] {}));
    NailObj* star = DrawnNail();
    // The shape is set before Init, which is the call that dresses the nail.
    star->ShapeType = S::Star;
    star->Init(C::xx4);
    NailObj* common = DrawnNail();
    common->Init(C::xx4);
    eng::GameObject* mark = star->GetGameObject()->FindChild("Mesh/StarMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_EQ(mark->GetComponent<eng::render::SpriteRenderer>()->SpriteName(), "Box/box_star_04");
    EXPECT_EQ(common->GetTransform()->Find("Mesh/StarMark"), nullptr);
}

// Pairs a colour with the two digits that end its sprite names. The cases 3 and 10 cover both a
// padded number and one that already has two digits.
struct BoxLookCase {
    C color;
    const char* digits;
};

TEST_F(ObjectsTest, ABoxShowsTheSpritesOfItsColourAndAStarMarkerOnlyOnItsStarSlot) {
    ASSERT_TRUE(Boot([] {}));
    bool cold = true;  // the atlas is held once the first box has it
    for (const BoxLookCase& c : {BoxLookCase{C::xx3, "03"}, BoxLookCase{C::xx10, "10"}}) {
        MatchObj* box = MatchObj::Build(eng::GameObject::Create("Point")->GetTransform());
        box->GetGameObject()->SetActive(true);
        box->Init(c.color, {MatchSoltInfo(S::Common), MatchSoltInfo(S::Star), MatchSoltInfo(S::Common)});
        // Only the first box can be seen without its sprites; by the second round the atlas is
        // loaded, so the check would fail there.
        if (cold) {
            EXPECT_EQ(box->bgSprite->SpriteName(), "") << "nothing before the atlas arrives";
        }
        cold = false;
        // Lets the atlas arrive and the box put on its sprites.
        StepFrames(2);
        const std::string nn = c.digits;
        EXPECT_EQ(box->bgSprite->SpriteName(), "Box/box_" + nn);
        EXPECT_EQ(box->bgBlockSprite->SpriteName(), "Box/BoxLid_" + nn);
        EXPECT_FALSE(box->bgBlockSprite->GetGameObject()->ActiveSelf()) << "the lid waits above";
        EXPECT_FLOAT_EQ(box->bgBlockSprite->GetTransform()->LocalPosition().y, 6.0f);
        ASSERT_EQ(box->SlotShapeSpriteList().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(box->SlotSpriteList()[i]->SpriteName(), "Box/hole_01");
            // Each slot has the same hole sprite and its own shape sprite, but the shape is
            // switched on only for index 1, the star slot.
            EXPECT_EQ(box->SlotShapeSpriteList()[i]->GetGameObject()->ActiveSelf(), i == 1) << i;
        }
        EXPECT_EQ(box->SlotShapeSpriteList()[1]->SpriteName(), "Box/box_star_" + nn);
        eng::render::sprites::Frame frame;
        for (const std::string& name : {box->bgSprite->SpriteName(), box->bgBlockSprite->SpriteName(),
                                        box->SlotSpriteList()[0]->SpriteName(), box->SlotShapeSpriteList()[1]->SpriteName()}) {
            // Comparing names alone would pass for a sprite that does not exist, so each name is
            // also looked up in the atlas.
            EXPECT_TRUE(eng::render::sprites::Find(name, frame)) << name << " is in the atlas";
        }
    }
}

TEST_F(ObjectsTest, AClosingBoxDropsItsLidOverItsNails) {
    ASSERT_TRUE(Boot([] {}));
    MatchObj* box = MatchObj::Build(eng::GameObject::Create("Point")->GetTransform());
    box->GetGameObject()->SetActive(true);
    box->Init(C::xx1, {MatchSoltInfo(), MatchSoltInfo(), MatchSoltInfo()});
    StepFrames(2);
    box->PlayDestroy(nullptr);
    eng::Transform* lid = box->bgBlockSprite->GetTransform();
    EXPECT_TRUE(lid->GetGameObject()->ActiveSelf());
    // The lid starts 6 units up, hidden, and has to be all the way down at local y = 0 after 0.31
    // s.
    AdvanceTime(0.31f);
    EXPECT_NEAR(lid->LocalPosition().y, 0.0f, 1e-4f);
}

TEST_F(ObjectsTest, TheIceShellShowsACrackPerCountAndBurstsAtTheLast) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(1);
    NailObj* nail = plate->GetAllNailObj()[0];
    auto* ice = eng::GameObject::Create("nail_ice", nail->GetGameObject());
    // Run again because nail_ice was added after the nail woke. It is empty here, so the shell,
    // its cracks and the animation all come from this call.
    nail->Awake();
    nail->nailType = NailType::Ice;
    nail->IceNeedTime = 3;
    ASSERT_NE(nail->IceAnima(), nullptr) << "a model without ice art gets the common shell";
    // Looks the cracks up by name on each call, so it reads the current state. Cracks add up: the
    // second count shows Crack2 and keeps Crack1.
    auto shown = [ice] {
        std::vector<bool> out;
        for (const char* crack : {"Crack1", "Crack2", "Crack3"}) out.push_back(ice->FindChild(crack)->ActiveSelf());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    nail->UpdateIceType();
    // Gives the clip a couple of frames to switch its crack on.
    StepFrames(2);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    nail->UpdateIceType();
    StepFrames(2);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(ice->ActiveSelf());
    // The third count uses up IceNeedTime. The shell then needs a short time to burst before it is
    // hidden.
    nail->UpdateIceType();
    AdvanceTime(0.3f);
    EXPECT_FALSE(ice->ActiveSelf()) << "the burst shell is gone";
    EXPECT_TRUE(nail->CheckIsCanSelect());
}

TEST_F(ObjectsTest, AModelsOwnIceClipsAreKept) {
    ASSERT_TRUE(Boot([] {}));
    ItemObj* plate = Plate(1);
    NailObj* nail = plate->GetAllNailObj()[0];
    auto* ice = eng::GameObject::Create("nail_ice", nail->GetGameObject());
    // An Animation already below nail_ice marks the model's own art: Awake must use that one and
    // must not build a Shell beside it.
    auto* own = eng::GameObject::Create("Anim", ice)->AddComponent<eng::anim::Animation>();
    nail->Awake();
    EXPECT_EQ(nail->IceAnima(), own);
    EXPECT_EQ(ice->FindChild("Shell"), nullptr);
}

TEST_F(ObjectsTest, AChainShowsABeadOnAndBetweenEveryJointInFrontOfItsNails) {
    ASSERT_TRUE(Boot([] {}));
    auto* a = eng::GameObject::Create("A");
    auto* b = eng::GameObject::Create("B");
    b->GetTransform()->SetPosition({2.0f, 0.0f, 0.0f});
    auto* ropeObj = eng::GameObject::Create("Rope");
    auto* rope = ropeObj->AddComponent<eng::rope::Rope>();
    rope->SetAttachments({eng::Weak<eng::Transform>(a->GetTransform()), eng::Weak<eng::Transform>(b->GetTransform())});
    auto* look = ropeObj->AddComponent<ChainLook>();
    StepFrames(3);
    const auto& joints = rope->LinkPositions();
    ASSERT_GE(joints.size(), 2u);
    // One bead per joint and one in each gap: three joints would give 3 + 2 = 5.
    EXPECT_EQ(look->LinkCount(), static_cast<int>(joints.size() * 2 - 1));
    // The first child is the bead on the first joint, so its x must match while its z is smaller,
    // which is nearer the viewer.
    const glm::vec3 first = ropeObj->GetTransform()->GetChild(0)->Position();
    EXPECT_NEAR(first.x, joints[0].x, 1e-4f);
    EXPECT_LT(first.z, joints[0].z) << "towards the viewer";
    ropeObj->SetActive(false);  // released: the chain goes with its rope
    // Asks for the state in the hierarchy, because a bead may keep its own active flag while its
    // parent is off.
    EXPECT_FALSE(ropeObj->GetTransform()->GetChild(0)->GetGameObject()->ActiveInHierarchy());
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

// Builds a path with one child per waypoint along x. It is activated last because the path takes
// its waypoints from these children when it is set up, so points added later would be missed.
ConveyorPath* Path(std::vector<float> xs, eng::GameObject* parent = nullptr) {
    auto* path = eng::GameObject::CreateInactive("Path", parent);
    for (float x : xs) eng::GameObject::Create("Point", path)->GetTransform()->SetLocalPosition({x, 0.0f, 0.0f});
    auto* comp = path->AddComponent<ConveyorPath>();
    path->SetActive(true);
    return comp;
}

TEST_F(ObjectsTest, APathIsResampledEvenlyAndDropsItsLastWaypoint) {
    ASSERT_TRUE(Boot([] {}));
    ConveyorPath* path = Path({0.0f, 1.2f, 1.5f});
    // With steps of at most 0.5, the stretch of 1.2 needs three pieces of 0.4, giving 0, 0.4, 0.8
    // and 1.2. The end at 1.5 is left out, and the total length stops at 1.2 with it.
    ASSERT_EQ(path->waypoints.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(path->waypoints[i].x, 0.4f * static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(path->GetTotalLength(), 1.2f, 1e-5f);
    // Dropping the end leaves a single point, the 1 at the end of the logged message. GetPoint
    // then answers with the zero vector.
    ConveyorPath* shortPath = Path({0.0f, 0.5f});
    EXPECT_EQ(shortPath->GetPoint(0.5f), glm::vec3(0.0f));
    EXPECT_TRUE(Log().Contains("路径点数量不足，至少需要4个点 1"));
}

// A path too short to sample, or with no step length, is refused once when it is set up and
// its item stays where the level put it, instead of being pulled to the path's origin each frame.
TEST_F(ObjectsTest, AnUnusablePathIsRefusedOnceAndLeavesItsItemStill) {
    ASSERT_TRUE(Boot([] {}));
    struct Case {
        const char* name;
        std::vector<float> xs;
        float maxSegment;
    };
    // The first case has too few points for a valid step. The other two have enough waypoints, so
    // only the step length can be the reason for the refusal.
    for (const Case& c : std::vector<Case>{{"two points", {0.0f, 0.5f}, 0.5f},
                                           {"no step length", {0.0f, 2.0f, 4.0f, 6.0f}, 0.0f},
                                           {"a negative step", {0.0f, 2.0f, 4.0f, 6.0f}, -1.0f}}) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, since the message count below must start from zero.
        Log().Clear();
        auto* pathObj = eng::GameObject::CreateInactive("Path");
        for (float x : c.xs) eng::GameObject::Create("Point", pathObj)->GetTransform()->SetLocalPosition({x, 0.0f, 0.0f});
        auto* path = pathObj->AddComponent<ConveyorPath>();
        // Set before activation, because the path is checked and sampled when it is set up.
        path->maxSegmentLength = c.maxSegment;
        pathObj->SetActive(true);
        EXPECT_FALSE(path->IsUsable());
        ItemObj* rider = Plate(1);
        rider->GetTransform()->SetPosition({3.0f, 1.0f, 0.0f});
        auto* follower = rider->GetGameObject()->AddComponent<PathFollower>();
        follower->currentPath = path;
        // Thirty frames would turn a message or a move made per frame into a clear failure of the
        // checks below.
        StepFrames(30);
        EXPECT_EQ(rider->GetTransform()->Position(), glm::vec3(3.0f, 1.0f, 0.0f));
        EXPECT_FALSE(follower->IsMove());
        EXPECT_EQ(Log().Count("ConveyorPath"), 1) << "refused once, when it was set up";
        EXPECT_FALSE(Log().Contains("路径点数量不足")) << "nothing asks it for points";
        // Removed at once, so that neither the rider nor the path is still around in the next
        // case.
        eng::DestroyImmediate(rider->GetGameObject());
        eng::DestroyImmediate(pathObj);
    }
}

TEST_F(ObjectsTest, AFollowerStartsNearestItsPlaceAndTheBeltHidesOnceNoneMoves) {
    ASSERT_TRUE(Boot([] {}));
    auto* model = eng::GameObject::Create("Model");
    ConveyorPath* path = Path({0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f}, model);
    ItemObj* rider = Plate(1);
    rider->GetGameObject()->GetTransform()->SetParent(model->GetTransform(), true);
    // Placed part of the way along the path, so starting at progress 0 would be visible as a jump.
    rider->GetGameObject()->GetTransform()->SetPosition({3.5f, 0.0f, 0.0f});
    auto* follower = rider->GetGameObject()->AddComponent<PathFollower>();
    follower->currentPath = path;
    auto* beltObj = eng::GameObject::CreateInactive("Belt", model);
    beltObj->AddComponent<eng::physics::BoxCollider>();
    auto* beltItem = beltObj->AddComponent<ItemObj>();
    auto* belt = beltObj->AddComponent<ConveyerBelt>();
    beltObj->SetActive(true);
    // The belt's object carries an ItemObj as well, and next to a ConveyerBelt that item must not
    // count as breakable.
    EXPECT_FALSE(beltItem->IsCanBreak());
    belt->Init();
    StepFrames(1);
    // resampled every 0.5 to 9.5; t runs over the first 18 points, 0 to 8.5
    EXPECT_NEAR(follower->pathProgress, 3.5f / 8.5f, 0.01f) << "the t nearest x = 3.5, not 0";
    StepFrames(30);
    EXPECT_TRUE(follower->IsMove());
    // Taking the only nail breaks the plate. Its follower stops as a result, and as no other rider
    // is left the belt hides itself.
    rider->SelectNail(rider->GetAllNailObj()[0]);
    AdvanceTime(2.5f);
    EXPECT_FALSE(follower->IsMove());
    EXPECT_FALSE(beltObj->ActiveSelf());
}

}  // namespace
}  // namespace Orvane
