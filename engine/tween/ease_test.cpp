#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/ease.h"

namespace eng::tween {
namespace {

float Peak(Ease e) {
    float m = -10.0f;
    for (int i = 0; i <= 200; ++i) m = std::max(m, Evaluate(e, static_cast<float>(i) / 200.0f));
    return m;
}
float Dip(Ease e) {
    float m = 10.0f;
    for (int i = 0; i <= 200; ++i) m = std::min(m, Evaluate(e, static_cast<float>(i) / 200.0f));
    return m;
}

TEST(EaseTest, EveryNumberedCurveRunsFromZeroToOne) {
    for (int number = 0; number <= 31; ++number) {
        const Ease e = static_cast<Ease>(number);
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-5f) << number;
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-5f) << number;
    }
}

TEST(EaseTest, TheNumbersNameTheCurvesTheDataUses) {
    struct Case {
        int number;
        float t;
        float expected;
    };
    const Case cases[] = {
        {1, 0.3f, 0.3f},                     // linear
        {2, 0.5f, 1.0f - std::cos(0.7853982f)},  // in-sine
        {5, 0.5f, 0.25f},                    // in-quad
        {6, 0.5f, 0.75f},                    // out-quad
        {0, 0.5f, 0.75f},                    // none named: the default, out-quad
        {8, 0.5f, 0.125f},                   // in-cubic
        {12, 0.5f, 1.0f - 0.0625f},          // out-quart
        {16, 0.25f, 16.0f * 0.25f * 0.25f * 0.25f * 0.25f * 0.25f},  // in-out-quint
        {17, 0.5f, std::pow(2.0f, -5.0f)},   // in-expo
        {21, 0.5f, std::sqrt(0.75f)},        // out-circ
        {30, 0.5f, 0.765625f},               // out-bounce
        {29, 0.5f, 1.0f - 0.765625f},        // in-bounce
        {4, 0.25f, 0.1464466f},              // in-out-sine
        {19, 0.25f, 0.015625f},              // in-out-expo
        {22, 0.25f, 0.0669873f},             // in-out-circ
        {23, 0.75f, 0.0883883f},             // in-elastic
        {24, 0.25f, 0.9116117f},             // out-elastic
        {25, 0.4f, -0.1174616f},             // in-out-elastic
        {27, 0.5f, 1.0876975f},              // out-back, the pages' pop-in
        {28, 0.25f, -0.0996818f},            // in-out-back
        {31, 0.75f, 0.8828125f},             // in-out-bounce
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(c.number), c.t), c.expected, 1e-4f) << c.number;
    }
}

TEST(EaseTest, BackAndElasticCurvesLeaveTheRange) {
    EXPECT_GT(Peak(static_cast<Ease>(27)), 1.05f);  // out-back overshoots before settling
    EXPECT_LT(Dip(static_cast<Ease>(26)), -0.05f);  // in-back pulls back first
    EXPECT_GT(Peak(static_cast<Ease>(28)), 1.05f);
    EXPECT_LT(Dip(static_cast<Ease>(28)), -0.05f);
    EXPECT_GT(Peak(static_cast<Ease>(24)), 1.2f);   // out-elastic
    EXPECT_LE(Peak(static_cast<Ease>(31)), 1.0f + 1e-5f);  // bounces never overshoot
    EXPECT_LE(Peak(static_cast<Ease>(6)), 1.0f + 1e-5f);
}

}  // namespace
}  // namespace eng::tween
