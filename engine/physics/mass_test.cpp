/*
 * Checks the mass formulas against independent results, then checks that simulated plates behave
 * as those results predict. FlatOf works out area, centroid and polar moment of flat outlines by
 * triangles, while Prism gives the same outlines thickness for the hull code, so the two paths can
 * be compared. The fixture's Hang builds a plate on a kinematic nail, and the tests step it in
 * fixed steps of kStep seconds to look at its rest position, centre of mass and period. Each plate
 * is removed before the next shape is hung.
 */
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mass.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng::physics {
namespace {

using detail::MassProps;

constexpr float kStep = 0.02f;
constexpr float kThickness = 0.1f;

using Outline = std::vector<glm::vec2>;

// Puts the outline at z = -0.05 and 0.05, so the centroid lies at z = 0 and the volume is the area
// times kThickness. The order of the points does not matter, as they are only used for hulls.
std::vector<glm::vec3> Prism(const Outline& piece) {
    std::vector<glm::vec3> points;
    for (float z : {-kThickness / 2, kThickness / 2}) {
        for (const glm::vec2& p : piece) points.emplace_back(p, z);
    }
    return points;
}

// Area, centroid and polar moment (about the centroid, per unit area) of convex pieces,
// by triangles: what a plate of even thickness turns about.
struct Flat {
    double area = 0;
    glm::dvec2 centroid{0.0};
    double polarPerArea = 0;
};
Flat FlatOf(const std::vector<Outline>& pieces) {
    struct Tri {
        double area;
        glm::dvec2 c;
        double polar;  // about its own centroid, per unit area
    };
    std::vector<Tri> tris;
    for (const Outline& piece : pieces) {
        // A fan from the first corner, which covers the piece correctly only when it is convex.
        for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
            glm::dvec2 a(piece[0]), b(piece[i]), c(piece[i + 1]);
            // The area is signed, so all pieces must be wound the same way or they would cancel
            // each other.
            double area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
            // The polar moment per unit area of a triangle is the sum of its squared sides over
            // 36: sides 3, 4 and 5 give 50 / 36, about 1.39.
            double sides = glm::dot(b - a, b - a) + glm::dot(c - b, c - b) + glm::dot(a - c, a - c);
            tris.push_back({area, (a + b + c) / 3.0, sides / 36.0});
        }
    }
    Flat f;
    for (const Tri& t : tris) {
        f.area += t.area;
        f.centroid += t.c * t.area;
    }
    f.centroid /= f.area;
    // A second pass, because the distance of each triangle from the common centroid is known only
    // once all areas are summed.
    for (const Tri& t : tris) f.polarPerArea += t.area * (t.polar + glm::dot(t.c - f.centroid, t.c - f.centroid));
    f.polarPerArea /= f.area;
    return f;
}

TEST(MassPropsTest, AHullOfABoxsCornersIsThatBox) {
    // The corners sit away from the origin, at (3, -1, 2), so the moments match the centred box
    // only if they are taken about the centroid. The volume is 8 * 0.6 * 0.2 * 0.05 = 0.048.
    const glm::vec3 half(0.6f, 0.2f, 0.05f);
    std::vector<glm::vec3> corners;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) corners.push_back(glm::vec3(x, y, z) * half + glm::vec3(3, -1, 2));
    MassProps hull = detail::HullMass(corners);
    MassProps box = detail::BoxMass(half);
    EXPECT_NEAR(hull.volume, box.volume, 1e-6);
    EXPECT_NEAR(glm::distance(hull.centroid, glm::dvec3(3, -1, 2)), 0.0, 1e-6);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(hull.second[c][r], box.second[c][r], 1e-7) << c << r;
}

TEST(MassPropsTest, PointsInAPlaneHaveNoSolid) {
    // Five points get past the check for fewer than four, so the flatness itself must give volume
    // 0.
    std::vector<glm::vec3> flat{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.2f, 0}};
    EXPECT_EQ(detail::HullMass(flat).volume, 0.0);
}

TEST(MassPropsTest, TwoHullsMakeOneSolidWithTheirJointCentroidAndMoment) {
    // an L of two bars; the polar moment of the whole about its centroid, as a lamina would have it
    const std::vector<Outline> pieces{{{0, 0}, {2, 0}, {2, 0.5f}, {0, 0.5f}}, {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}};
    MassProps sum;
    for (const Outline& p : pieces) detail::Add(sum, detail::HullMass(Prism(p)));
    Flat flat = FlatOf(pieces);
    EXPECT_NEAR(sum.volume, flat.area * kThickness, 1e-6);
    EXPECT_NEAR(sum.centroid.x, flat.centroid.x, 1e-6);
    EXPECT_NEAR(sum.centroid.y, flat.centroid.y, 1e-6);
    EXPECT_NEAR(sum.centroid.z, 0.0, 1e-6);
    // The integrals of x squared and y squared add up to the polar moment about z; dividing by the
    // volume cancels the thickness.
    const double polar = (sum.second[0][0] + sum.second[1][1]) / sum.volume;
    EXPECT_NEAR(polar, flat.polarPerArea, 1e-6);
}

TEST(MassPropsTest, ThePrincipalFrameFindsTheAxesOfATurnedBar) {
    MassProps bar = detail::BoxMass({1.0f, 0.1f, 0.2f});
    // Half a radian about z, so the bar's axes match none of the parent's x and y.
    btTransform turned(btQuaternion(btVector3(0, 0, 1), 0.5f), btVector3(1, 2, 3));
    detail::PrincipalFrame p = detail::PrincipalOf(detail::Moved(bar, turned));
    EXPECT_NEAR(p.frame.getOrigin().distance(btVector3(1, 2, 3)), 0.0, 1e-5);
    // the moments come back as a bar's, whatever order the axes come in
    const btVector3 expected(0.01f / 3 + 0.04f / 3, 1.0f / 3 + 0.04f / 3, 1.0f / 3 + 0.01f / 3);
    const btMatrix3x3& axes = p.frame.getBasis();
    for (int i = 0; i < 3; ++i) {
        btVector3 axis = axes.getColumn(i);
        btVector3 local = turned.getBasis().transpose() * axis;  // back in the bar's own frame
        // Picks the bar axis this principal axis lies along, with either sign, so the expected
        // moment can be looked up whatever order the diagonalisation gives.
        int along = local.closestAxis();
        EXPECT_NEAR(std::abs(local[along]), 1.0, 1e-4) << "axis " << i;
        EXPECT_NEAR(p.inertiaPerMass[i], expected[along], 1e-5) << "axis " << i;
    }
    // A determinant of 1 means a proper rotation; a mirrored set of axes would give -1.
    EXPECT_NEAR(axes.determinant(), 1.0, 1e-5);
}

TEST(MassPropsTest, ACapsuleIsACylinderAndTwoHalfSpheres) {
    // a capsule of no length is a sphere
    MassProps ball = detail::CapsuleMass(0.5f, 0.0f, 1);
    MassProps sphere = detail::SphereMass(0.5f);
    EXPECT_NEAR(ball.volume, sphere.volume, 1e-9);
    EXPECT_NEAR(ball.second[1][1], sphere.second[1][1], 1e-9);
    EXPECT_NEAR(ball.second[0][0], sphere.second[0][0], 1e-9);
    // a long thin one is nearly a rod along its axis
    MassProps rod = detail::CapsuleMass(0.01f, 2.0f, 2);
    // A rod of length 2 has a mean z squared of 2 * 2 / 12, about 0.333; the tolerance leaves room
    // for the thin caps.
    EXPECT_NEAR(rod.second[2][2] / rod.volume, 4.0 / 12.0, 1e-2);
}

// Plates of convex prisms on one hinge, as the game hangs a plate on its last nail.
class HangingShapeTest : public testing::AppFixture {
protected:
    struct Plate {
        GameObject* object;
        Rigidbody* body;
        GameObject* model;
    };
    // The plate's object sits at its outline's origin, turned with its parent about y; the
    // hinge goes through `pivot` (outline x, y) along the plate's normal.
    Plate Hang(const std::vector<Outline>& pieces, glm::vec2 pivot, float turnDegrees, float drag) {
        GameObject* parent = GameObject::Create("Model");
        parent->GetTransform()->SetPosition({1, 3, 0});
        parent->GetTransform()->SetEulerAngles({0, turnDegrees, 0});
        GameObject* nail = GameObject::Create("Nail", parent);
        // The same offset as the plate's own position plus the pivot, so the nail's origin
        // coincides with the anchor in the world.
        nail->GetTransform()->SetLocalPosition(glm::vec3(pivot, 0) + glm::vec3(0.4f, 0.1f, 0));
        nail->AddComponent<SphereCollider>()->SetRadius(0.05f);
        nail->SetLayer(layers::kIgnoreRaycast);
        auto* nailBody = nail->AddComponent<Rigidbody>();
        nailBody->SetIsKinematic(true);
        GameObject* plate = GameObject::Create("Plate", parent);
        plate->GetTransform()->SetLocalPosition({0.4f, 0.1f, 0});
        for (const Outline& piece : pieces) {
            auto* mc = plate->AddComponent<MeshCollider>();
            mc->SetConvex(true);
            // The index list stays empty because a convex collider takes the hull of the points
            // alone.
            mc->SetSharedMesh(std::make_shared<ColliderMesh>(ColliderMesh{Prism(piece), {}}));
        }
        auto* body = plate->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        auto* joint = plate->AddComponent<HingeJoint>();
        joint->SetConnectedBody(nailBody);
        // Automatic placing is still on here, so this also puts the connected anchor at the nail's
        // origin. Switching it off afterwards keeps that value; doing so earlier would leave the
        // one worked out for the default anchor.
        joint->SetAnchor(glm::vec3(pivot, 0));
        joint->SetAxis({0, 0, 1});
        joint->SetAutoConfigureConnectedAnchor(false);
        body->SetDrag(drag);
        body->SetAngularDrag(0.0f);
        body->SetIsKinematic(false);
        body->WakeUp();
        return {plate, body, parent};
    }
};

struct Shape {
    const char* name;
    std::vector<Outline> pieces;
    glm::vec2 pivot;
    float turn;
};

// Each piece is convex and wound counter-clockwise, as FlatOf needs, and no pivot lies on its
// shape's centroid. The L must stay second, because a test takes it by index, and the box is
// skipped elsewhere by name.
std::vector<Shape> Shapes() {
    return {
        {"box", {{{0, 0}, {1.2f, 0}, {1.2f, 0.8f}, {0, 0.8f}}}, {0.3f, 0.6f}, 0},
        {"L", {{{0, 0}, {2, 0}, {2, 0.5f}, {0, 0.5f}}, {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}}, {1.7f, 0.25f}, 30},
        {"triangle", {{{0, 0}, {2, 0}, {0, 1.5f}}}, {1.4f, 0.15f}, 0},
        // a square ring whose hole sits off the middle: four pieces round it
        {"ring",
         {{{0, 0}, {2, 0}, {1.4f, 0.4f}, {0.9f, 0.4f}},
          {{2, 0}, {2, 2}, {1.4f, 1.0f}, {1.4f, 0.4f}},
          {{2, 2}, {0, 2}, {0.9f, 1.0f}, {1.4f, 1.0f}},
          {{0, 2}, {0, 0}, {0.9f, 0.4f}, {0.9f, 1.0f}}},
         {0.3f, 1.6f},
         -60},
        {"house", {{{-1, -1}, {1, -1}, {1, 0.5f}, {0, 1.5f}, {-1, 0.5f}}}, {0.6f, 0.6f}, 90},
        {"sliver", {{{0, 0}, {3, 0.1f}, {0, 0.2f}}}, {0.3f, 0.17f}, 0},
    };
}

TEST_F(HangingShapeTest, EveryShapeComesToRestWithItsCentroidStraightBelowThePivot) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        // The drag takes energy out of the swing, so the plate can settle within the 751 steps of
        // 0.02 s, about 15 s.
        Plate p = Hang(shape.pieces, shape.pivot, shape.turn, 2.5f);
        // Taken before the first step, so a jump while the body is built would show up as a
        // distance from it.
        const glm::vec3 pivotAt = p.object->GetTransform()->TransformPoint(glm::vec3(shape.pivot, 0));
        StepFrames(1, kStep);
        EXPECT_LT(glm::distance(p.object->GetTransform()->TransformPoint(glm::vec3(shape.pivot, 0)), pivotAt), 1e-3f)
            << "the body is built where the level put it";
        StepFrames(750, kStep);
        const Flat flat = FlatOf(shape.pieces);
        const glm::vec3 centroid = p.object->GetTransform()->TransformPoint(glm::vec3(glm::vec2(flat.centroid), 0));
        const glm::vec3 pivotNow = p.object->GetTransform()->TransformPoint(glm::vec3(shape.pivot, 0));
        EXPECT_LT(glm::distance(pivotNow, pivotAt), 0.01f) << "the hinge holds the pivot";
        const glm::vec3 arm = glm::normalize(centroid - pivotNow);
        // -arm.y is the cosine of the angle from straight down: an arm of (0, -1, 0) gives 0
        // degrees. The clamp keeps a value rounded past 1 from making acos return NaN.
        const float degrees = glm::degrees(std::acos(std::clamp(-arm.y, -1.0f, 1.0f)));
        EXPECT_LT(degrees, 1.0f);
        EXPECT_LT(glm::length(p.body->AngularVelocity()), 0.05f);
        const glm::quat told = p.object->GetTransform()->Rotation();
        // A quaternion and its negative are the same turn, so the sign of the dot product is
        // ignored.
        EXPECT_GT(std::abs(glm::dot(p.body->Rotation(), told)), 1.0f - 1e-5f) << "the body reports its object's turn";
        DestroyImmediate(p.model);
    }
}

TEST_F(HangingShapeTest, TheCentreOfMassIsGivenInTheObjectsOwnSpace) {
    const Shape l = Shapes()[1];
    Plate p = Hang(l.pieces, l.pivot, l.turn, 2.5f);
    // The parent's scale doubles the plate in the world, yet the expected answer stays about
    // (0.679, 0.679) and not twice that, since it is in the object's local units.
    p.model->GetTransform()->SetLocalScale(glm::vec3(2.0f));
    const glm::vec2 expected(FlatOf(l.pieces).centroid);
    const glm::vec3 com = p.body->CenterOfMass();
    EXPECT_NEAR(com.x, expected.x, 1e-4f);
    EXPECT_NEAR(com.y, expected.y, 1e-4f);
    EXPECT_NEAR(com.z, 0.0f, 1e-4f);
}

// Swings of a few degrees keep the period of a physical pendulum, 2 pi sqrt(I / (m g d)), with
// I the plate's moment about the pivot: the inertia comes from the shape, not its box.
TEST_F(HangingShapeTest, ASmallSwingKeepsThePeriodOfTheShapesOwnInertia) {
    for (const Shape& shape : Shapes()) {
        if (std::string(shape.name) == "box") continue;  // a box's inertia was right before
        SCOPED_TRACE(shape.name);
        const Flat flat = FlatOf(shape.pieces);
        const glm::vec2 centroid(flat.centroid);
        // the pivot 6 degrees off straight above the centroid, at the shape's own arm
        const float d = glm::distance(shape.pivot, centroid);
        const float off = glm::radians(6.0f);
        // Keeps the arm d but turns it 6 degrees from the vertical, so the plate starts that far
        // from rest: the pivot is about 0.105 * d to the side of the centroid.
        const glm::vec2 pivot = centroid + d * glm::vec2(std::sin(off), std::cos(off));
        Plate p = Hang(shape.pieces, pivot, shape.turn, 0.0f);
        // The moment per unit mass about the pivot is the polar one plus d squared; the mass
        // cancels, and the thickness has no effect on a turn about the normal.
        const double expected =
            2.0 * std::numbers::pi * std::sqrt((flat.polarPerArea + double(d) * d) / (9.81 * d));
        std::vector<double> crossings;
        float last = 0.0f;
        // Stops after 1500 steps, 30 s, so a plate that does not swing fails the count below and
        // does not loop forever.
        for (int i = 0; i < 1500 && crossings.size() < 5; ++i) {
            StepFrames(1, kStep);
            const glm::vec3 c = p.object->GetTransform()->TransformPoint(glm::vec3(centroid, 0));
            const glm::vec3 piv = p.object->GetTransform()->TransformPoint(glm::vec3(pivot, 0));
            // The model is turned about y, so the swing is measured along its own right axis and
            // not along world x.
            const glm::vec3 across = p.model->GetTransform()->Right();
            const float side = glm::dot(c - piv, across);
            // Draws a line between two samples to place the crossing within a step: from 0.03 to
            // -0.01 it lies 0.75 of the way. The first sample has no predecessor, hence i > 0.
            if (i > 0 && (side > 0) != (last > 0)) crossings.push_back((i - 1 + last / (last - side)) * kStep);
            last = side;
        }
        ASSERT_EQ(crossings.size(), 5u);
        // The centroid passes below the pivot twice per period, so the first and fifth crossings
        // are two periods apart.
        const double period = (crossings[4] - crossings[0]) / 2.0;
        EXPECT_NEAR(period / expected, 1.0, 0.02) << "period " << period << " s, expected " << expected << " s";
        DestroyImmediate(p.model);
    }
}

}  // namespace
}  // namespace eng::physics
