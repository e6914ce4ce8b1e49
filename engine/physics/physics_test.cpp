/*
 * Builds small scenes from colliders, bodies and hinges, steps the loop by a fixed time, and
 * checks the poses, velocities and query results that come out. Setup goes through the public
 * components, the stepped world writes dynamic poses back to the transforms, and the checks read
 * either those transforms or a ray or overlap query. Queries take in moved transforms only once a
 * frame, so tests that move an object after a query step before asking again. Two tests go further
 * and hash raw float bits, so that the same scene must give the same motion to the last bit. The
 * layer collision matrix is shared by the scenes a test builds, so the code that depends on a pair
 * sets it first.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/loop/loop.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_internal.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng::physics {
namespace {

constexpr float kStep = 0.02f;  // one frame, one fixed step

// Shared scene builders for the tests. The static helpers hand back raw pointers to objects that
// the scene owns, so a test that destroys an object must not use its pointers afterwards.
class PhysicsTest : public testing::AppFixture {
protected:
    // Frame time and fixed step are equal here, so n frames are n physics steps and 50 of them are
    // one simulated second.
    void Steps(int n) { StepFrames(n, kStep); }

    // The box is centred on the object's position, so a box of height 0.2 at y 0 has its top at
    // 0.1. Without a body on it or above it, the collider belongs to the static world; tests add a
    // body separately when they want it to move.
    static GameObject* Box(const char* name, glm::vec3 pos, glm::vec3 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->GetTransform()->SetPosition(pos);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    // The body starts out dynamic unless the caller asks for a kinematic one, so it falls from the
    // next step on if gravity is not turned off first.
    static Rigidbody* Body(GameObject* o, bool kinematic = false) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    // A thin plate in the xy plane hung by its left edge on a kinematic nail at the origin.
    struct Hung {
        GameObject* nail;
        GameObject* plate;
        HingeJoint* joint;
    };
    // The order matters. The plate stays kinematic while the hinge is set up, so nothing moves
    // before the joint is complete. The anchor is set while the connected anchor is still
    // configured automatically, which places the nail's end of the hinge to match; switching that
    // off afterwards keeps the result. Only then is the plate released and woken.
    static Hung HangPlate(glm::vec3 nailAt, float offsetX, GameObject* parent = nullptr) {
        GameObject* nail = GameObject::Create("Nail", parent);
        nail->GetTransform()->SetPosition(nailAt);
        nail->SetLayer(layers::kIgnoreRaycast);
        nail->AddComponent<SphereCollider>()->SetRadius(0.05f);
        Rigidbody* nailBody = Body(nail, true);
        GameObject* plate = Box("Plate", nailAt + glm::vec3(offsetX, 0, 0), {1.0f, 0.3f, 0.05f}, parent);
        Rigidbody* body = Body(plate, true);
        auto* joint = plate->AddComponent<HingeJoint>();
        joint->SetConnectedBody(nailBody);
        // The nail's place in the plate's own space. With offsetX 0.5 the plate's centre is half
        // its width to the right of the nail, so the anchor is (-0.5, 0, 0), its left edge.
        joint->SetAnchor(plate->GetTransform()->InverseTransformPoint(nailAt));
        joint->SetAxis({0, 0, 1});
        joint->SetAutoConfigureConnectedAnchor(false);
        body->SetDrag(2.5f);
        body->SetIsKinematic(false);
        body->WakeUp();
        return {nail, plate, joint};
    }
    // The angle in degrees between a hung plate's face normal and its model's forward axis: how far
    // it leans out of the plane it hangs in.
    static float LeanOutOfPlane(const Hung& h, const GameObject* model) {
        // Measured in the model's space, so turning the model itself adds no lean. The absolute
        // value treats both faces of the plate alike, and the clamp keeps a z that rounds to just
        // above 1 from making acos return NaN. A plate in its plane has z 1 and gives 0 degrees.
        glm::vec3 normal = model->GetTransform()->InverseTransformDirection(h.plate->GetTransform()->Forward());
        return glm::degrees(std::acos(std::clamp(std::fabs(glm::normalize(normal).z), 0.0f, 1.0f)));
    }
};

TEST_F(PhysicsTest, DragBecomesBulletDampingThatMatchesTheFormulaPerStep) {
    // Bullet scales velocity by (1 - damping)^dt each step, while drag divides it by 1 + dt *
    // drag. For drag 2.5 and dt 0.02 the factor is 1 / 1.05 = 0.952, and 0.952 to the 50th power
    // is about 0.087, hence a damping of 0.913.
    EXPECT_NEAR(detail::DampingFromDrag(2.5f, 0.02f), 0.913f, 0.001f);
    for (float drag : {0.0f, 0.5f, 2.5f, 10.0f}) {
        SCOPED_TRACE(drag);
        Rigidbody* rb = Body(Box("B", {0, 0, 0}, glm::vec3(1.0f)));
        rb->SetUseGravity(false);
        rb->SetDrag(drag);
        rb->SetVelocity({3, 0, 0});
        Steps(1);
        // With drag 10 one step takes the speed from 3 to 3 / 1.2 = 2.5.
        EXPECT_NEAR(rb->Velocity().x, 3.0f / (1.0f + kStep * drag), 1e-4f);
        // Removed at once, because the next round puts its box on the same spot and two
        // overlapping boxes would push each other and spoil the speed.
        DestroyImmediate(rb->GetGameObject());
    }
}

TEST_F(PhysicsTest, AForceActsOnTheNextStepOnlyAndAnImpulseAtOnce) {
    Rigidbody* rb = Body(Box("B", {0, 0, 0}, glm::vec3(1.0f)));
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    rb->SetMass(2.0f);
    Steps(1);
    rb->AddForce({10, 0, 0});
    Steps(1);
    // Force over mass times the step: 10 / 2 * 0.02 = 0.1.
    EXPECT_NEAR(rb->Velocity().x, 10.0f / 2.0f * kStep, 1e-5f);
    Steps(3);
    // Three more steps add nothing, so the force was dropped after the one step it acted on. Had
    // it stayed, the speed would be 0.4 by now.
    EXPECT_NEAR(rb->Velocity().x, 0.1f, 1e-5f);
    rb->AddForce({0, 4, 0}, ForceMode::Impulse);
    // Read without a step in between: the impulse of 4 over mass 2 changes the velocity inside the
    // call itself.
    EXPECT_NEAR(rb->Velocity().y, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, TheWorldStepsAgainAfterABareLoopResetOnceItIsUsed) {
    Rigidbody* rb = Body(Box("B", {0, 0, 0}, glm::vec3(1.0f)));
    Steps(5);
    loop::Reset();
    Steps(5);
    // The baseline is taken after the reset and before the body is touched again, so the test
    // makes no claim about whether the steps in between moved it. WakeUp is the use of the world
    // that must get it stepped again. Five steps from rest fall about 9.81 * 0.0004 * 15 = 0.059,
    // well past the 0.01 asked for.
    float stopped = rb->GetTransform()->Position().y;
    rb->WakeUp();
    Steps(5);
    EXPECT_LT(rb->GetTransform()->Position().y, stopped - 0.01f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndGravity) {
    Rigidbody* rb = Body(Box("B", {0, 1, 0}, glm::vec3(1.0f)), true);
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    Steps(20);
    // Exact equality on purpose: a kinematic pose comes from the transform and must not come back
    // from the world with even a rounding error.
    EXPECT_EQ(rb->GetTransform()->Position(), glm::vec3(0, 1, 0));
}

TEST_F(PhysicsTest, APlateOnOneHingeSwingsAndComesToRestUnderIt) {
    Hung h = HangPlate({0, 2, 0}, 0.5f);
    float lowest = 2.0f, farthest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        glm::vec3 p = h.plate->GetTransform()->Position();
        lowest = std::min(lowest, p.y);
        // The largest error so far in the distance from nail to plate centre, which a rigid hinge
        // keeps at 0.5. It is taken at each step, since a hinge that stretches during the swing
        // can still look right at rest.
        farthest = std::max(farthest, std::abs(glm::length(p - glm::vec3(0, 2, 0)) - 0.5f));
    }
    // After ten seconds the drag has eaten the swing, and the centre hangs 0.5 straight below the
    // nail at y 2, so at 1.5.
    glm::vec3 rest = h.plate->GetTransform()->Position();
    EXPECT_NEAR(rest.x, 0.0f, 0.02f);
    EXPECT_NEAR(rest.y, 1.5f, 0.02f);
    EXPECT_NEAR(rest.z, 0.0f, 1e-3f);
    EXPECT_LT(farthest, 0.02f) << "the hinge holds the plate at its distance";
    EXPECT_LT(glm::length(h.plate->GetComponent<Rigidbody>()->Velocity()), 0.05f);
    // turned about the hinge's axis only
    glm::vec3 up = h.plate->GetTransform()->Right();
    // The variable holds the plate's right axis, which points from the nailed edge to the free
    // one. It started along +x and points straight down at rest, so its y is -1.
    EXPECT_NEAR(up.y, -1.0f, 0.02f);
}

TEST_F(PhysicsTest, APlateWhosePivotIsAtItsEdgeSwingsAboutItsOwnCentreOfMass) {
    GameObject* nail = GameObject::Create("Nail");
    nail->GetTransform()->SetPosition({0, 2, 0});
    Rigidbody* nailBody = Body(nail, true);
    GameObject* plate = GameObject::Create("Plate");
    plate->GetTransform()->SetPosition({0, 2, 0});  // the pivot sits on the nail, the plate beside it
    auto* box = plate->AddComponent<BoxCollider>();
    // The offset puts the centre of mass half a unit from the object's pivot. The world has to
    // simulate about that centre and still report the pivot as the object's position.
    box->SetCenter({0.5f, 0, 0});
    box->SetSize({1.0f, 0.3f, 0.05f});
    Rigidbody* rb = Body(plate);
    rb->SetDrag(2.5f);
    // No anchor is set here, so the hinge relies on its defaults to sit at the plate's pivot,
    // which already lies on the nail.
    auto* joint = plate->AddComponent<HingeJoint>();
    joint->SetConnectedBody(nailBody);
    joint->SetAxis({0, 0, 1});
    Steps(500);
    EXPECT_NEAR(glm::distance(plate->GetTransform()->Position(), glm::vec3(0, 2, 0)), 0.0f, 0.02f);
    glm::vec3 centre = plate->GetTransform()->TransformPoint(box->Center());
    EXPECT_NEAR(centre.x, 0.0f, 0.02f);
    EXPECT_NEAR(centre.y, 1.5f, 0.02f);
    // The body's position is the pivot and not the centre of mass; if the two were mixed up, these
    // would differ by 0.5.
    EXPECT_NEAR(glm::distance(rb->Position(), plate->GetTransform()->Position()), 0.0f, 1e-4f);
    RaycastHit hit;
    // Aimed at the hanging box's centre. The nail has no collider, so nothing else can answer the
    // ray.
    ASSERT_TRUE(Raycast({{0, 1.5f, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, box);
}

TEST_F(PhysicsTest, AReleasedPlateFallsAndStaysAChildOfItsParent) {
    GameObject* model = GameObject::Create("Model");
    Hung h = HangPlate({0, 2, 0}, 0.5f, model);
    Steps(100);
    // Only the hinge goes; the body stays dynamic and keeps its drag. The plate must now fall in
    // world space while its place in the hierarchy is left alone.
    Destroy(h.joint);
    Steps(50);
    glm::vec3 p = h.plate->GetTransform()->Position();
    EXPECT_LT(p.y, -1.0f);
    EXPECT_EQ(h.plate->GetTransform()->GetParent(), model->GetTransform());
    EXPECT_EQ(h.nail->GetTransform()->Position(), glm::vec3(0, 2, 0));
}

TEST_F(PhysicsTest, KinematicChildrenOfATurnedScaledParentArePushedBeforeEachStep) {
    GameObject* model = GameObject::Create("Model");
    GameObject* nail = GameObject::Create("Nail", model);
    nail->GetTransform()->SetLocalPosition({1, 0, 0});
    nail->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Rigidbody* rb = Body(nail, true);
    Steps(1);
    // Quarter turn about y takes local (1, 0, 0) to (0, 0, -1), and the scale of 2 makes that (0,
    // 0, -2). Only the parent is touched, so the nail's body has to pick up the change through the
    // hierarchy.
    model->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    model->GetTransform()->SetLocalScale(glm::vec3(2.0f));
    Steps(1);
    glm::vec3 expected = nail->GetTransform()->Position();
    EXPECT_NEAR(expected.z, -2.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(rb->Position(), expected), 0.0f, 1e-5f);
    // the sphere grew with the scale: 0.5 now
    EXPECT_EQ(OverlapSphere(expected + glm::vec3(0.45f, 0, 0), 0.01f).size(), 1u);
    // The nail's old spot must be empty, which shows that the shape was moved and not left behind.
    EXPECT_TRUE(OverlapSphere({1, 0, 0}, 0.1f).empty());
    model->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    Steps(1);
    // At scale 1 the nail is back to radius 0.25 and stands at (0, 0, -1), so nothing reaches the
    // old probe point any more.
    EXPECT_TRUE(OverlapSphere(expected + glm::vec3(0.45f, 0, 0), 0.01f).empty());
}

TEST_F(PhysicsTest, ADynamicChildFollowsItsParentWhenTheParentMoves) {
    GameObject* model = GameObject::Create("Model");
    GameObject* b = Box("Free", {0, 0, 3}, glm::vec3(0.5f), model);
    Rigidbody* rb = Body(b);
    rb->SetUseGravity(false);
    Steps(2);
    // A dynamic body normally drives its transform, but a move of the parent has to go the other
    // way and carry the body along. The turn takes (0, 0, 3) to (3, 0, 0); a world that wrote its
    // old pose back would leave x at 0.
    model->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    Steps(1);
    EXPECT_NEAR(b->GetTransform()->Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->Position().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, ASphereOverlapFindsNoPlateItOnlyNearlyTouches) {
    // the plate's face is 0.40 from the centre, the radius 1/3; the nail below the body makes it a compound
    GameObject* plate = Box("Plate", {0, 0, 0}, {4.0f, 1.0f, 0.1f});
    Body(plate, true);
    GameObject* nail = GameObject::Create("Nail", plate);
    nail->SetLayer(9);
    nail->GetTransform()->SetLocalPosition({0, 0, -0.05f});
    nail->AddComponent<SphereCollider>()->SetRadius(0.32f);
    Body(nail, true);
    Steps(1);
    // The mask is what keeps the nail out. Its centre is 0.5 from the query's and the radii add up
    // to 0.65, so without the mask it would be found. The plate is on the default layer and has to
    // be missed by distance alone, with a gap of about 0.067.
    unsigned defaultOnly = 1u << 0;
    auto found = OverlapSphere({0, 0.3f, -0.45f}, 1.0f / 3.0f, defaultOnly);
    EXPECT_TRUE(found.empty()) << found.size() << " " << (found.empty() ? "" : found[0]->GetGameObject()->Name());
}

TEST_F(PhysicsTest, AChildColliderCompoundsIntoItsParentsBody) {
    GameObject* root = GameObject::Create("Plate");
    root->GetTransform()->SetPosition({0, 5, 0});
    // The body's object has no collider of its own, so its shape comes entirely from the child.
    Rigidbody* rb = Body(root);
    GameObject* part = Box("Part", {2, 5, 0}, glm::vec3(1.0f), root);
    GameObject* loose = Box("Loose", {-5, 0, 0}, glm::vec3(1.0f));
    Steps(1);
    auto* partCollider = part->GetComponent<BoxCollider>();
    EXPECT_EQ(partCollider->AttachedRigidbody(), rb);
    EXPECT_EQ(loose->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    Steps(25);
    float fallen = 5.0f - root->GetTransform()->Position().y;
    EXPECT_GT(fallen, 0.5f);
    EXPECT_NEAR(part->GetTransform()->Position().y, root->GetTransform()->Position().y, 1e-4f) << "moves as one";
    RaycastHit hit;
    ASSERT_TRUE(Raycast({part->GetTransform()->Position() + glm::vec3(0, 10, 0), {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, partCollider);
    // The hit names the body that owns the collider but the object that carries it, so for a
    // compound the rigidbody and the gameObject belong to different objects.
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.gameObject, part);
    // a body removed hands its colliders back to the static world
    Destroy(rb);
    Steps(1);
    EXPECT_EQ(partCollider->AttachedRigidbody(), nullptr);
    // The collider survives its body: it is found again where the fall left it.
    EXPECT_EQ(OverlapSphere(part->GetTransform()->Position(), 0.1f).size(), 1u);
}

TEST_F(PhysicsTest, AnOverlapFindsOnlyCollidersTheSphereTouches) {
    // a thin hexagonal plate as a convex hull, and a sphere of radius 0.3 beside it
    auto mesh = std::make_shared<ColliderMesh>();
    // Two rings of six corners, the one at z -0.05 first as vertices 0 to 5 and the one at 0.05 as
    // 6 to 11. The angle step 1.0472 is 60 degrees in radians.
    for (const float z : {-0.05f, 0.05f})
        for (int k = 0; k < 6; ++k)
            mesh->vertices.emplace_back(0.95f * std::cos(1.0472f * k), 0.95f * std::sin(1.0472f * k), z);
    // Fans of four triangles over the two faces, the second wound the other way round. The rim has
    // no triangles, since a convex hull closes itself around its corners.
    for (std::uint32_t i = 1; i + 1 < 6; ++i) mesh->indices.insert(mesh->indices.end(), {0, i, i + 1, 6, 6 + i + 1, 6 + i});
    GameObject* plate = GameObject::Create("Plate");
    auto* hull = plate->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetSharedMesh(mesh);
    EXPECT_TRUE(OverlapSphere({-1.3f, 0.5f, -0.15f}, 0.3f).empty()) << "0.26 away: close, not touching";
    // This centre is about 0.19 outside the nearest edge and 0.1 in front of the face, so about
    // 0.22 away, less than the radius.
    EXPECT_EQ(OverlapSphere({-1.0f, 0.3f, -0.15f}, 0.3f).size(), 1u);
}

// A scaled hull collides as a scaled copy of itself: its skin is part of its own size, so a
// model drawn smaller or larger keeps the same near misses in its own units.
TEST_F(PhysicsTest, AHullsSkinScalesWithItsObject) {
    auto mesh = std::make_shared<ColliderMesh>();
    // The eight corners of a unit cube and no indices: a convex collider is built from the points
    // alone.
    for (const float x : {-0.5f, 0.5f})
        for (const float y : {-0.5f, 0.5f})
            for (const float z : {-0.5f, 0.5f}) mesh->vertices.emplace_back(x, y, z);
    for (const float scale : {1.0f, 0.5f, 2.0f}) {
        GameObject* cube = GameObject::Create("Cube");
        cube->GetTransform()->SetLocalScale(glm::vec3(scale));
        auto* hull = cube->AddComponent<MeshCollider>();
        hull->SetConvex(true);
        hull->SetSharedMesh(mesh);
        const float probe = 0.01f;
        // a probe whose surface stands `gap` of the cube's own units off its face
        auto touches = [&](float gap) { return !OverlapSphere({(0.5f + gap + probe) * scale, 0, 0}, probe * scale).empty(); };
        // The skin ends between 0.003 and 0.007 of the cube's own units at each scale. In world
        // units that is a touch at 0.006 for scale 2 but a miss at 0.0035 for scale 0.5, so a skin
        // of one fixed world size could not pass both.
        EXPECT_TRUE(touches(0.003f)) << "scale " << scale;
        EXPECT_FALSE(touches(0.007f)) << "scale " << scale;
        // The next cube stands in the same place, and a leftover one would answer its probes.
        DestroyImmediate(cube);
        Steps(1);
    }
}

TEST_F(PhysicsTest, ABodyAddedLaterTakesTheCollidersBelowIt) {
    GameObject* nail = GameObject::Create("Nail");
    GameObject* mesh = Box("Mesh", {0, 0, 0.5f}, {0.1f, 0.1f, 1.0f}, nail);
    auto* collider = mesh->GetComponent<BoxCollider>();
    // This query puts the box into the world as a static collider, so the body added next has to
    // take over one that is already there instead of adding a second.
    EXPECT_EQ(OverlapSphere({0, 0, 0.5f}, 0.01f).size(), 1u);
    Rigidbody* rb = Body(nail, true);
    EXPECT_EQ(OverlapSphere({0, 0, 0.5f}, 0.01f).size(), 1u) << "one collider, now in the body";
    EXPECT_EQ(collider->AttachedRigidbody(), rb);
    // the child's own scale is followed too
    mesh->GetTransform()->SetLocalScale({1, 1, 3});
    EXPECT_EQ(OverlapSphere({0, 0, 0.5f}, 0.01f).size(), 1u);
    // The queries above already took this frame's poses, so the new scale shows only after a step.
    // The box then reaches from z -1 to 2 instead of 0 to 1, and the probe at 1.8 finds it.
    Steps(1);
    EXPECT_EQ(OverlapSphere({0, 0, 1.8f}, 0.01f).size(), 1u);
}

TEST_F(PhysicsTest, AHangingPlateRefittedAfterAZoomHangsAtTheNewDistance) {
    GameObject* model = GameObject::Create("Model");
    Hung h = HangPlate({0, 2, 0}, 0.5f, model);
    Steps(300);
    model->GetTransform()->SetLocalScale(glm::vec3(1.5f));
    // the puzzle refits the hinge at the nail after a zoom
    h.joint->SetAutoConfigureConnectedAnchor(true);
    // The anchor is set while the automatic connected anchor is on, so both ends of the hinge are
    // worked out again at the new scale.
    h.joint->SetAnchor(h.plate->GetTransform()->InverseTransformPoint(h.nail->GetTransform()->Position()));
    h.joint->SetAutoConfigureConnectedAnchor(false);
    Steps(300);
    glm::vec3 nail = h.nail->GetTransform()->Position();
    glm::vec3 plate = h.plate->GetTransform()->Position();
    // The old distance of 0.5 times the zoom of 1.5.
    EXPECT_NEAR(glm::distance(nail, plate), 0.75f, 0.02f);
    EXPECT_NEAR(plate.x, nail.x, 0.03f);
    EXPECT_LT(plate.y, nail.y);
    glm::vec3 along = h.plate->GetTransform()->Right();
    // The plate's half width is now 0.75, so a point 0.7 along it is inside and one at 0.8 is past
    // its edge.
    EXPECT_EQ(OverlapSphere(plate + along * 0.7f, 0.01f).size(), 1u) << "the plate grew with the zoom";
    EXPECT_TRUE(OverlapSphere(plate + along * 0.8f, 0.01f).empty());
}

TEST_F(PhysicsTest, AHangingPlateZoomedInStepsWhileItsModelTurnsComesBackToTheRestOfOneNeverZoomed) {
    // models far apart, turned alike; all but the last zoom, one small step a frame, the way the
    // puzzle eases its model in for a front layer, and the puzzle refits the hinge at each step
    // with the axis read back through the scaled transforms, exactly or with a float's noise
    struct Refit {
        const char* name;
        glm::vec3 noise;
    };
    const Refit refits[] = {{"the same axis", {0, 0, 0}}, {"the axis with float noise", {3e-7f, -1e-7f, 0}}};
    struct Model {
        GameObject* model;
        Hung hung;
        // The nail in the plate's own space, taken before any turn or zoom. Both objects scale
        // with the model, so the same value is right for each refit.
        glm::vec3 nailLocal;
    };
    std::vector<Model> models;
    // One model for each entry in refits plus a last one that is never zoomed; models[k] is paired
    // with refits[k] by index further down, so the counts must stay in step.
    for (int k = 0; k <= 2; ++k) {
        GameObject* m = GameObject::Create("Model");
        const glm::vec3 at(20.0f * static_cast<float>(k), 0, 0);
        m->GetTransform()->SetPosition(at);
        Hung h = HangPlate(at + glm::vec3(0.3f, 2, 0), 0.5f, m);
        models.push_back({m, h, h.plate->GetTransform()->InverseTransformPoint(h.nail->GetTransform()->Position())});
    }
    // Taken after the list is full: a later push_back could move the elements and leave the
    // reference dangling.
    const Model& still = models.back();
    float turn = 0.0f;
    float lean = 0.0f;
    for (int i = 0; i < 240; ++i) {
        turn += 3.0f;  // the player turns the model the whole time
        for (Model& m : models) m.model->GetTransform()->SetRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
        // Zooming stops after 120 frames, at a scale of 1 + 0.005 * 120 = 1.6, while the turning
        // goes on for another 120.
        for (std::size_t k = 0; k < std::size(refits) && i < 120; ++k) {
            models[k].model->GetTransform()->SetLocalScale(glm::vec3(1.0f + 0.005f * static_cast<float>(i + 1)));
            models[k].hung.joint->SetAnchor(models[k].nailLocal);
            // The noise is multiplied by 0, 1 and 2 in turn, so the noisy axis differs from one
            // frame to the next, as a value read back through changing transforms would.
            models[k].hung.joint->SetAxis(glm::normalize(glm::vec3(0, 0, 1) + refits[k].noise * static_cast<float>(i % 3)));
        }
        Steps(1);
        lean = std::max(lean, LeanOutOfPlane(still.hung, still.model));
    }
    Steps(600);
    // Guards the test itself: if the turn caused no lean, a refit would have no lean to lock in
    // and the checks below would prove nothing.
    EXPECT_GT(lean, 0.5f) << "the turn makes a plate lean while it turns";
    EXPECT_LT(LeanOutOfPlane(still.hung, still.model), 0.5f);
    // The plate's rotation relative to its model, so the models' shared turn drops out of the
    // comparison.
    const glm::quat rest = glm::inverse(still.model->GetTransform()->Rotation()) * still.hung.plate->GetTransform()->Rotation();
    for (std::size_t k = 0; k < std::size(refits); ++k) {
        SCOPED_TRACE(refits[k].name);
        const Model& m = models[k];
        EXPECT_LT(LeanOutOfPlane(m.hung, m.model), 0.5f) << "the zoom locked a lean into the hinge";
        const glm::quat own = glm::inverse(m.model->GetTransform()->Rotation()) * m.hung.plate->GetTransform()->Rotation();
        // The angle between two rotations is twice the arc cosine of w of their difference. The
        // absolute value is needed because q and -q are the same rotation, and the minimum keeps
        // rounding from pushing acos out of range.
        const float apart = 2.0f * std::acos(std::min(1.0f, std::fabs((glm::inverse(own) * rest).w)));
        EXPECT_LT(glm::degrees(apart), 1.0f) << "both hang straight below their nails";
    }
}

TEST_F(PhysicsTest, OverlapFindsOnlyTheMaskedLayers) {
    GameObject* a = Box("A", {0, 0, 0}, glm::vec3(1.0f));
    GameObject* b = Box("B", {0.6f, 0, 0}, glm::vec3(1.0f));
    b->SetLayer(9);
    GameObject* trigger = Box("T", {-0.6f, 0, 0}, glm::vec3(1.0f));
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box("Far", {10, 0, 0}, glm::vec3(1.0f));
    struct Case {
        unsigned mask;
        std::vector<GameObject*> found;
    };
    for (const Case& c : {Case{layers::GetMask({"Default"}), {a, trigger}}, Case{1u << 9, {b}},
                          Case{layers::kEverything, {a, b, trigger}}, Case{0u, {}}}) {
        SCOPED_TRACE(c.mask);
        std::vector<GameObject*> got;
        for (Collider* col : OverlapSphere({0, 0, 0}, 0.3f, c.mask)) got.push_back(col->GetGameObject());
        // The world's order is no promise about creation order, so both lists are sorted by
        // address and compared as sets that still show duplicates.
        std::sort(got.begin(), got.end());
        auto want = c.found;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(PhysicsTest, RaysSkipIgnoreRaycastByDefaultAndAnswerTheNearestHit) {
    GameObject* front = Box("Front", {0, 0, 2}, glm::vec3(1.0f));
    front->SetLayer(layers::kIgnoreRaycast);
    GameObject* middle = Box("Middle", {0, 0, 5}, glm::vec3(1.0f));
    GameObject* back = Box("Back", {0, 0, 9}, glm::vec3(1.0f));
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    Ray ray = camera->ScreenPointToRay({540, 960});
    RaycastHit hit;
    // The default mask passes over the front box although it is nearest. The middle one is 1 deep
    // around z 5, so its near face is at 4.5 and its normal points back at the camera.
    ASSERT_TRUE(Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject, middle);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Measured from the ray's own origin, which need not be the camera's position.
    EXPECT_NEAR(hit.distance, glm::distance(ray.origin, hit.point), 1e-3f);
    ASSERT_TRUE(Raycast(ray, hit, kInfinity, layers::kEverything));
    EXPECT_EQ(hit.gameObject, front);
    EXPECT_FALSE(Raycast(ray, hit, 5.0f)) << "the middle box lies beyond 5 units";
    auto all = RaycastAll(ray);
    // The front box is missing from the list because RaycastAll shares Raycast's default mask.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject, middle);
    EXPECT_EQ(all[1].gameObject, back);
    EXPECT_FALSE(Raycast(camera->ScreenPointToRay({0, 0}), hit));
}

TEST_F(PhysicsTest, DeactivatedAndDestroyedObjectsLeaveTheWorld) {
    GameObject* a = Box("A", {0, 0, 0}, glm::vec3(1.0f));
    Body(a, true);
    EXPECT_EQ(OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    a->SetActive(false);
    // No step comes between the change and the query: activity and enabling reach the world at
    // once, unlike moved poses, which wait for the next sync.
    EXPECT_TRUE(OverlapSphere({0, 0, 0}, 0.1f).empty());
    a->SetActive(true);
    EXPECT_EQ(OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_TRUE(OverlapSphere({0, 0, 0}, 0.1f).empty());
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    Destroy(a);
    Steps(1);
    EXPECT_TRUE(OverlapSphere({0, 0, 0}, 0.1f).empty());
}

TEST_F(PhysicsTest, APlatePassesThroughItsOwnLayerWhenTheMatrixSaysSoAndThroughTriggers) {
    struct Case {
        bool ignoreOwnLayer;
        bool floorIsTrigger;
        bool fallsThrough;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.ignoreOwnLayer << c.floorIsTrigger);
        // Set in each case, false included, so that one case does not inherit the matrix of the
        // one before.
        IgnoreLayerCollision(8, 8, c.ignoreOwnLayer);
        GameObject* floor = Box("Floor", {0, 0, 0}, {4, 0.2f, 4});
        floor->SetLayer(8);
        floor->GetComponent<BoxCollider>()->SetIsTrigger(c.floorIsTrigger);
        GameObject* plate = Box("Plate", {0, 1, 0}, {1, 0.2f, 1});
        plate->SetLayer(8);
        Body(plate);
        Steps(75);
        float y = plate->GetTransform()->Position().y;
        if (c.fallsThrough) {
            EXPECT_LT(y, -1.0f);
        } else {
            // The floor's top is at 0.1 and half the plate's thickness is 0.1, so it rests at 0.2.
            // In 1.5 seconds a plate that nothing stops is far below -1.
            EXPECT_NEAR(y, 0.2f, 0.05f);
        }
        DestroyImmediate(floor);
        DestroyImmediate(plate);
    }
}

TEST_F(PhysicsTest, AFloatingBodyWithoutGravityAndWithFrozenRotationDriftsStraight) {
    GameObject* o = Box("Float", {0, 1, 0}, glm::vec3(0.5f));
    o->GetTransform()->SetEulerAngles({0, 30, 0});
    Rigidbody* rb = Body(o);
    rb->SetUseGravity(false);
    rb->SetFreezeRotation(true);
    // With rotation frozen this spin must have no effect, which the comparison with the start
    // rotation shows.
    rb->SetAngularVelocity({3, 2, 1});
    glm::quat start = o->GetTransform()->Rotation();
    for (int i = 0; i < 50; ++i) {
        // Added again in each round because a force lasts for one step only.
        rb->AddForce({0, 0, 1});
        Steps(1);
    }
    glm::vec3 p = o->GetTransform()->Position();
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_GT(p.z, 0.4f);
    EXPECT_GT(std::abs(glm::dot(o->GetTransform()->Rotation(), start)), 1.0f - 1e-6f);
}

TEST_F(PhysicsTest, AJointWithCollisionOffNeverPushesItsBodiesApart) {
    for (bool enableCollision : {false, true}) {
        SCOPED_TRACE(enableCollision);
        // The nail is set inside the plate, which covers x from -0.2 to 0.8. Gravity is off, so
        // contact between the two is what could move the plate; the second case, with collision
        // on, proves that the overlap really does push.
        GameObject* nail = Box("Nail", {0, 0, 0}, {0.2f, 0.2f, 1.0f});
        Rigidbody* nailBody = Body(nail, true);
        GameObject* plate = Box("Plate", {0.3f, 0, 0}, {1, 1, 0.2f});
        Rigidbody* rb = Body(plate);
        rb->SetUseGravity(false);
        auto* joint = plate->AddComponent<HingeJoint>();
        joint->SetEnableCollision(enableCollision);
        joint->SetAxis({0, 0, 1});
        joint->SetConnectedBody(nailBody);
        Steps(25);
        // Adds up distance moved and spin, so a push shows whether it shifts the plate or only
        // turns it.
        float turned = glm::length(plate->GetTransform()->Position() - glm::vec3(0.3f, 0, 0)) +
                       glm::length(rb->AngularVelocity());
        if (enableCollision) {
            EXPECT_GT(turned, 1e-3f);
        } else {
            EXPECT_LT(turned, 1e-5f);
        }
        DestroyImmediate(nail);
        DestroyImmediate(plate);
    }
}

TEST_F(PhysicsTest, AHingeBringsItsOwnBodyAndLetsGoWhenTheConnectedBodyIsDestroyed) {
    GameObject* nail = Box("Nail", {0, 0, 0}, glm::vec3(0.1f));
    Rigidbody* nailBody = Body(nail, true);
    GameObject* plate = Box("Plate", {0.5f, 0, 0}, {1, 0.2f, 0.2f});
    auto* joint = plate->AddComponent<HingeJoint>();
    // Nobody added a body to the plate; adding the joint did.
    ASSERT_NE(plate->GetComponent<Rigidbody>(), nullptr);
    joint->SetAxis({0, 0, 1});
    joint->SetConnectedBody(nailBody);
    Steps(25);
    EXPECT_NEAR(glm::distance(plate->GetTransform()->Position(), glm::vec3(0, 0, 0)), 0.5f, 0.02f);
    Destroy(nail);
    Steps(50);
    EXPECT_LT(plate->GetTransform()->Position().y, -1.0f) << "falls instead of hanging on the world";
}

TEST_F(PhysicsTest, AConnectedAnchorSetWhileAutoConfiguringStaysOnceSwitchedOff) {
    Hung h = HangPlate({0, 2, 0}, 0.5f);
    // The anchor (-0.5, 0, 0) on the plate lands on the nail's centre, which is zero in the nail's
    // own space. The second check shows that the swing does not make the hinge work it out anew.
    EXPECT_NEAR(glm::length(h.joint->ConnectedAnchor()), 0.0f, 1e-5f) << "at the nail's own origin";
    Steps(30);
    EXPECT_NEAR(glm::length(h.joint->ConnectedAnchor()), 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, ABadMeshCollidesWithNothingAndIsLogged) {
    GameObject* o = GameObject::Create("Broken");
    auto* mc = o->AddComponent<MeshCollider>();
    // Two vertices but an index of 7, which points past the end. The collider must drop out of the
    // world instead of reading there.
    mc->SetSharedMesh(std::make_shared<ColliderMesh>(ColliderMesh{{{0, 0, 0}, {1, 0, 0}}, {0, 1, 7}}));
    EXPECT_TRUE(OverlapSphere({0, 0, 0}, 1.0f).empty());
    EXPECT_TRUE(Log().Contains("MeshCollider on Broken"));
    // A good mesh on the same component brings it back, so the earlier failure is not remembered.
    mc->SetSharedMesh(std::make_shared<ColliderMesh>(
        ColliderMesh{{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2}}));
    RaycastHit hit;
    EXPECT_TRUE(Raycast({{0, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider, mc);
}

// A column of plates, each on two nails under a model; one nail goes every 0.3 s, so each
// plate hangs, swings against the others and falls. Bit-identical every run.
std::uint64_t RunColumn(int steps) {
    IgnoreLayerCollision(8, 8, false);
    GameObject* model = GameObject::Create("Model");
    struct Plate {
        GameObject* plate;
        std::vector<GameObject*> nails;
    };
    std::vector<Plate> plates;
    for (int i = 0; i < 6; ++i) {
        float y = 3.0f - 0.5f * static_cast<float>(i);
        GameObject* plate = GameObject::Create("Plate" + std::to_string(i), model);
        // The plates are 0.45 high and 0.5 apart, and each is shifted by 0.12 in depth, so they
        // start clear of each other and meet only once they swing and fall.
        plate->GetTransform()->SetLocalPosition({0.1f * static_cast<float>(i), y, 0.12f * static_cast<float>(i)});
        plate->AddComponent<BoxCollider>()->SetSize({1.2f, 0.45f, 0.1f});
        plate->SetLayer(8);
        auto* rb = plate->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        Plate p{plate, {}};
        for (float x : {-0.5f, 0.5f}) {
            GameObject* nail = GameObject::Create("Nail", plate);
            nail->GetTransform()->SetLocalPosition({x, 0, -0.1f});
            nail->AddComponent<SphereCollider>()->SetRadius(0.05f);
            nail->SetLayer(layers::kIgnoreRaycast);
            nail->AddComponent<Rigidbody>()->SetIsKinematic(true);
            p.nails.push_back(nail);
        }
        plates.push_back(p);
    }
    std::uint64_t hash = 1469598103934665603ull;
    // Folds in the exact bits of a float, low byte first. The result depends on the order of the
    // calls as well as on the values, so even a difference in the last bit changes the hash.
    auto mix = [&hash](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int k = 0; k < 4; ++k) {
            hash ^= (bits >> (8 * k)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    for (int step = 0; step < steps; ++step) {
        // Twelve nails go, one every 15 steps, from step 0 to step 165. Even turns take a plate's
        // first nail, odd ones its second: at step 45 the index is 3, so plate 1 loses nail 1. A
        // run has to be long enough past step 165 for the last plate to fall.
        if (step % 15 == 0 && step / 15 < 12) {
            int index = step / 15;
            Plate& p = plates[static_cast<size_t>(index / 2)];
            GameObject* taken = p.nails[static_cast<size_t>(index % 2)];
            if (index % 2 == 0) {
                // the last nail holds: hinge on it, as the puzzle does
                GameObject* last = p.nails[1];
                auto* joint = p.plate->AddComponent<HingeJoint>();
                joint->SetConnectedBody(last->GetComponent<Rigidbody>());
                // Has to be read before the nail changes parent: as a child of the plate, its
                // local position is exactly the anchor in the plate's space.
                joint->SetAnchor(last->GetTransform()->LocalPosition());
                joint->SetAxis({0, 0, 1});
                joint->SetAutoConfigureConnectedAnchor(false);
                // Still under the plate, the nail would swing along with the body it is meant to
                // hold.
                last->GetTransform()->SetParent(model->GetTransform(), true);
                auto* rb = p.plate->GetComponent<Rigidbody>();
                rb->SetDrag(2.5f);
                rb->SetIsKinematic(false);
                rb->WakeUp();
            } else {
                Destroy(p.plate->GetComponent<HingeJoint>());
            }
            DestroyImmediate(taken);
        }
        model->GetTransform()->Rotate({0, 1, 0}, 0.5f);
        // Called directly since this is a free function without the fixture's helpers.
        loop::Step(kStep);
        for (const Plate& p : plates) {
            glm::vec3 pos = p.plate->GetTransform()->Position();
            glm::quat rot = p.plate->GetTransform()->Rotation();
            // Poses are mixed in after every step and not just at the end, so two runs that part
            // for a while and meet again still give different hashes.
            for (float f : {pos.x, pos.y, pos.z, rot.w, rot.x, rot.y, rot.z}) mix(f);
        }
    }
    for (const Plate& p : plates) EXPECT_LT(p.plate->GetTransform()->Position().y, -1.0f) << "every plate fell";
    // Nails and plates all hang below the model, so this removes the whole column.
    DestroyImmediate(model);
    return hash;
}

// A pile of boxes dropped on a floor, hashed after 60 steps.
void BuildPile() {
    // No body, so the floor is static and holds the pile up.
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({6, 0.2f, 6});
    for (int i = 0; i < 5; ++i) {
        GameObject* b = GameObject::Create("Box");
        b->GetTransform()->SetPosition({0.15f * static_cast<float>(i), 0.5f + 0.6f * static_cast<float>(i), 0.1f});
        b->GetTransform()->SetEulerAngles({10.0f * static_cast<float>(i), 0, 5});
        // bodies before and after their colliders, as templates and wake-up code add them
        if (i % 2 == 0) b->AddComponent<Rigidbody>();
        b->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
        if (i % 2 == 1) b->AddComponent<Rigidbody>();
    }
}

// Mixes each float in as a whole word, not byte by byte as the column does. The roots are visited
// in their own order and only positions count, which is enough here because the same scene is
// compared with itself.
std::uint64_t HashPile() {
    std::uint64_t hash = 1469598103934665603ull;
    for (GameObject* root : GameObject::Roots()) {
        glm::vec3 p = root->GetTransform()->Position();
        for (float f : {p.x, p.y, p.z}) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    return hash;
}

TEST_F(PhysicsTest, ASceneLoadedAgainStartsFromAFreshWorld) {
    scene::RegisterScene("Pile", BuildPile);
    std::uint64_t hashes[2] = {};
    int worlds[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(scene::LoadScene("Pile"));
        StepFrames(1, kStep);  // the load is applied at the end of this frame
        // Read once the load is done and before the pile is stepped, so the difference between the
        // rounds is the number of worlds that one reload makes.
        worlds[i] = detail::WorldsMade();
        StepFrames(60, kStep);
        hashes[i] = HashPile();
    }
    EXPECT_EQ(worlds[1], worlds[0] + 1) << "the old scene's world went with it";
    // Equal bits mean that nothing of the first world, such as contacts or sleeping bodies, leaked
    // into the second.
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(PhysicsTest, AColumnOfPlatesReleasedOneNailAtATimeGivesTheSamePosesEveryRun) {
    std::uint64_t first = RunColumn(300);
    // Takes the fixture down and up by hand so that the second run starts from a fresh engine; the
    // framework's own TearDown then pairs with this SetUp.
    TearDown();
    SetUp();
    std::uint64_t second = RunColumn(300);
    EXPECT_EQ(first, second);
    // The check above compares two runs in one process, this one compares with a recorded result.
    // A change to the solver's settings, the order of steps or the scene in RunColumn can alter
    // it, so the number has to be recorded again after an intended change in motion.
    EXPECT_EQ(first, 14642776876625220286ull) << "golden hash";
}

}  // namespace
}  // namespace eng::physics
