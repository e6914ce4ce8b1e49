// The ten nail colours must stay apart in a dense level: every pair is compared by
// CIEDE2000 colour difference in CIELAB (D65), the measure of how different two colours look.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "data/startup/nail_materials.h"

namespace Orvane {
namespace {

// Two colours this far apart are told apart at a glance; 10 is already "clearly different" side by side.
constexpr double kMinDifference = 20.0;

// A colour in CIELAB: L runs from 0 (black) to 100 (white), while a and b are both near 0 for a
// grey.
struct Lab {
    double L, a, b;
};

// Takes sRGB channels in 0..1, undoes the gamma, mixes them into XYZ and divides by the D65 white,
// so (1, 1, 1) comes out at about L 100, a 0, b 0.
Lab ToLab(glm::vec3 srgb) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = linear(srgb.r), g = linear(srgb.g), b = linear(srgb.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The cube root gives way to a straight line near black, where its slope would grow without
    // limit; at t = 0 the line gives 16/116, which makes L exactly 0.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Deg(double rad) { return rad * 180.0 / std::numbers::pi; }
double Rad(double deg) { return deg * std::numbers::pi / 180.0; }

double DeltaE2000(Lab p, Lab q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2.0;
    // Stretches a for dull colours only: g nears 0.5 at zero chroma, is about 0.15 at a mean
    // chroma of 25 and fades to 0 for vivid colours.
    const double g = 0.5 * (1.0 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) { return (a == 0.0 && b == 0.0) ? 0.0 : std::fmod(Deg(std::atan2(b, a)) + 360.0, 360.0); };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dh = 0.0;
    // Takes the short way round the hue circle: from 350 to 10 the raw difference is -340, which
    // becomes 20. With a colourless side the hue means nothing and dh stays 0.
    if (c1p * c2p != 0.0) dh = std::abs(h2 - h1) <= 180.0 ? h2 - h1 : (h2 - h1 > 180.0 ? h2 - h1 - 360.0 : h2 - h1 + 360.0);
    const double dL = q.L - p.L, dC = c2p - c1p, dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Rad(dh / 2.0));
    const double lMean = (p.L + q.L) / 2.0, cpMean = (c1p + c2p) / 2.0;
    // A colourless side has hue 0, so the plain sum is already the other colour's hue. Otherwise
    // the mean lies on the short arc: 350 and 10 give 0, not 180.
    double hMean = h1 + h2;
    if (c1p * c2p != 0.0)
        hMean = std::abs(h1 - h2) <= 180.0 ? (h1 + h2) / 2.0 : (h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0);
    const double t = 1.0 - 0.17 * std::cos(Rad(hMean - 30.0)) + 0.24 * std::cos(Rad(2.0 * hMean)) +
                     0.32 * std::cos(Rad(3.0 * hMean + 6.0)) - 0.20 * std::cos(Rad(4.0 * hMean - 63.0));
    // Peaks at 30 degrees for a mean hue of 275 (blue) and dies away on both sides, so the
    // chroma-hue cross term rt matters only for blues.
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2));
    const double rc = 2.0 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    const double sl = 1.0 + 0.015 * std::pow(lMean - 50.0, 2) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2));
    const double sc = 1.0 + 0.045 * cpMean, sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(Rad(2.0 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// Pairs from Sharma, Wu and Dalal's published CIEDE2000 test data, so the measure itself is right.
TEST(NailPaletteTest, TheColourDifferenceMatchesThePublishedTestData) {
    struct Case {
        Lab p, q;
        double expected;
    };
    for (const Case& c : {Case{{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
                          Case{{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
                          Case{{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                          Case{{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373}}) {
        EXPECT_NEAR(DeltaE2000(c.p, c.q), c.expected, 1e-4);
    }
}

TEST(NailPaletteTest, EveryPairOfNailColoursStaysApart) {
    const NailMaterials nails = NailMaterials::SceneDefaults();
    // Stops the test on a wrong count; an empty list would otherwise pass without one comparison.
    ASSERT_EQ(nails.nailColor1.size(), 10u);
    for (std::size_t i = 0; i < nails.nailColor1.size(); ++i) {
        for (std::size_t j = i + 1; j < nails.nailColor1.size(); ++j) {
            // Only the head colours are compared, with alpha dropped; starting j at i + 1 takes
            // each of the 45 pairs once.
            const double d = DeltaE2000(ToLab(glm::vec3(nails.nailColor1[i])), ToLab(glm::vec3(nails.nailColor1[j])));
            EXPECT_GE(d, kMinDifference) << fmt::format("colours {} and {} differ by only {:.1f}", i + 1, j + 1, d);
        }
    }
}

}  // namespace
}  // namespace Orvane
