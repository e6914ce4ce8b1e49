#include "puzzle/model/settled.h"

#include <gtest/gtest.h>

#include "puzzle/model/cover.h"

namespace Orvane::model {
namespace {

// A small level by hand: items as lists of (colour, shape, ice); colours are dealt as given.
struct Fixture {
    Level level;
    Deal deal;

    int AddItem(std::vector<std::array<int, 3>> nails, std::vector<int> previous = {}, bool hinge = true) {
        ItemDef item;
        item.id = static_cast<int>(level.items.size()) + 1;
        item.name = "i" + std::to_string(item.id);
        item.previous = std::move(previous);
        item.hinge = hinge;
        for (const auto& [colour, shape, ice] : nails) {
            item.nails.push_back(static_cast<int>(level.nails.size()));
            level.nails.push_back({static_cast<int>(level.items.size()), shape, ice, colour});
            deal.nailColors.push_back(colour);
        }
        level.items.push_back(item);
        level.coverRest.emplace_back();
        level.coverHang.emplace_back(level.items.back().nails.size());
        return static_cast<int>(level.items.size()) - 1;
    }
    void Boxes(std::vector<int> colours) { deal.boxColors = std::move(colours); }
    Settled Play() const { return Settled(level, deal); }
};

TEST(SettledTest, ANailGoesToTheFullestBoxOfItsColourAndEqualCountsGoLeftFirst) {
    Fixture f;
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}}, {}, false);
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}}, {}, false);
    f.Boxes({1, 1});
    auto s = f.Play();
    ASSERT_TRUE(s.Tap(0));
    EXPECT_EQ(s.Boxes()[0].Count(), 1);  // both empty: the left one
    EXPECT_EQ(s.Boxes()[1].Count(), 0);
    ASSERT_TRUE(s.Tap(3));
    EXPECT_EQ(s.Boxes()[0].Count(), 2);  // the fuller one
    ASSERT_TRUE(s.Tap(4));
    EXPECT_EQ(s.BoxesLeft(), 1);  // the left box filled and left; no colour came after it
    EXPECT_EQ(s.Boxes()[0].color, 0);
    for (const int n : {1, 2, 5}) ASSERT_TRUE(s.Tap(n));
    EXPECT_EQ(s.State(), Outcome::Won);
}

TEST(SettledTest, StarNailsTakeOnlyStarSlotsHandedOutLastRegisteredFirst) {
    Fixture f;
    // shapes registered for colour 1: common, common, star -> the first box gets star, common, common
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 2, 0}}}, {}, false);
    f.AddItem({{{2, 1, 0}, {2, 1, 0}, {2, 1, 0}}}, {}, false);
    f.Boxes({1, 2});
    auto s = f.Play();
    EXPECT_EQ(s.Boxes()[0].shapes, (std::array<std::int8_t, 3>{2, 1, 1}));
    ASSERT_TRUE(s.Tap(2));
    EXPECT_EQ(s.Boxes()[0].nails[0], 2);
    ASSERT_TRUE(s.Tap(0));
    EXPECT_EQ(s.Boxes()[0].nails[1], 0);
}

TEST(SettledTest, ANailWithoutABoxWaitsInTheSpareRowUntilItsBoxComes) {
    Fixture f;
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}}, {}, false);
    f.AddItem({{{2, 1, 0}, {2, 1, 0}, {2, 1, 0}}}, {}, false);
    f.AddItem({{{3, 1, 0}, {3, 1, 0}, {3, 1, 0}}}, {}, false);
    f.Boxes({1, 2, 3});
    auto s = f.Play();
    ASSERT_TRUE(s.Tap(6));
    EXPECT_EQ(s.At(6), Where::Spare);
    EXPECT_EQ(s.SpareRow()[0], 6);
    for (const int n : {0, 1, 2}) ASSERT_TRUE(s.Tap(n));
    // box 1 left, box 3 slid in and took the waiting nail
    EXPECT_EQ(s.Boxes()[0].color, 3);
    EXPECT_EQ(s.At(6), Where::Box);
    EXPECT_EQ(s.SpareCount(), 0);
}

TEST(SettledTest, AFullSpareRowLosesTheLevel) {
    Fixture f;
    f.level.spareSlots = 2;
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}}, {}, false);
    f.AddItem({{{2, 1, 0}, {2, 1, 0}, {2, 1, 0}}}, {}, false);
    f.AddItem({{{3, 1, 0}, {3, 1, 0}, {3, 1, 0}}}, {}, false);
    f.Boxes({1, 2, 3});
    auto s = f.Play();
    ASSERT_TRUE(s.Tap(6));
    EXPECT_EQ(s.State(), Outcome::Playing);
    ASSERT_TRUE(s.Tap(7));
    EXPECT_EQ(s.State(), Outcome::Lost);
    EXPECT_FALSE(s.Tap(0));
}

TEST(SettledTest, AHangingPlateCoversWhatItsHangingPoseCoversAndAFallenOneNothing) {
    Fixture f;
    const int a = f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}});
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}});
    f.level.coverRest[static_cast<std::size_t>(a)].set(3);          // resting, it covers nail 3
    f.level.coverHang[static_cast<std::size_t>(a)][2].set(4);       // hanging on its third nail, nail 4
    f.Boxes({1, 1});
    auto s = f.Play();
    EXPECT_FALSE(s.CanTap(3));
    ASSERT_TRUE(s.Tap(0));
    ASSERT_TRUE(s.Tap(1));  // a hangs on nail 2
    EXPECT_TRUE(s.CanTap(3));
    EXPECT_FALSE(s.CanTap(4));
    ASSERT_TRUE(s.Tap(2));  // a falls
    EXPECT_TRUE(s.CanTap(4));
}

// A nail whose head is free can still be out of sight: a plate two layers up hides it from every
// turn once it hangs down in front, and a tap on the screen meets that plate first.
TEST(SettledTest, ANailCanBeTappedOnlyWhileSomeViewOfItIsClearOfThePlatesInTheWay) {
    Fixture f;
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}});
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}});
    f.Boxes({1, 1});
    // poses: a resting 0, a hanging on its nails 1..3; b resting 4, hanging 5..7
    f.level.poseBase = {0, 4};
    f.level.views.assign(6, {Level::View{}});  // always seen
    auto& third = f.level.views[3];
    third.assign(3, Level::View{});
    third[0].plates.set(0).set(3);  // from one turn a at rest or hanging on its third nail is in the way
    third[1].plates.set(3);         // from the other only a hanging on its third nail
    third[2].nails.set(2);          // and from a third the head of a's last nail
    auto s = f.Play();
    EXPECT_TRUE(s.CanTap(3));
    ASSERT_TRUE(s.Tap(0));
    ASSERT_TRUE(s.Tap(1));  // a hangs on its third nail, in front of nail 3 from every turn
    EXPECT_FALSE(s.Covered(3));
    EXPECT_FALSE(s.Seen(3));
    EXPECT_FALSE(s.CanTap(3));
    EXPECT_FALSE(s.Tap(3));
    EXPECT_TRUE(s.CanTap(4));
    ASSERT_TRUE(s.Tap(2));  // a falls
    EXPECT_TRUE(s.CanTap(3));
}

TEST(SettledTest, ALockedItemOpensWhenEveryItemBeforeItHasFallen) {
    Fixture f;
    const int a = f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}});
    f.AddItem({{{2, 1, 0}, {2, 1, 0}, {2, 1, 0}}}, {a});
    f.Boxes({1, 2});
    auto s = f.Play();
    EXPECT_FALSE(s.CanTap(3));
    for (const int n : {0, 1, 2}) ASSERT_TRUE(s.Tap(n));
    EXPECT_TRUE(s.CanTap(3));
}

TEST(SettledTest, AnIcedNailThawsOneStepForEveryNailTakenFromItsItem) {
    Fixture f;
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {1, 1, 2}}});
    f.Boxes({1});
    auto s = f.Play();
    EXPECT_FALSE(s.CanTap(2));
    ASSERT_TRUE(s.Tap(0));
    EXPECT_FALSE(s.CanTap(2));
    ASSERT_TRUE(s.Tap(1));
    EXPECT_TRUE(s.CanTap(2));
}

TEST(SettledTest, AChainLeavesWholeAndOnlyWhenEveryNailOnItIsFree) {
    Fixture f;
    const int a = f.AddItem({{{1, 1, 0}, {2, 1, 0}}});
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 1, 0}}}, {}, false);
    f.level.ropes.push_back({0, 2});
    f.level.coverRest[static_cast<std::size_t>(a)].set(2);  // the partner is covered by the chain's own first item
    f.Boxes({1, 2});
    auto s = f.Play();
    EXPECT_FALSE(s.CanTap(0));
    ASSERT_TRUE(s.Tap(1));  // a hangs on nail 0, no hanging cover given: nail 2 is free
    ASSERT_TRUE(s.CanTap(0));
    ASSERT_TRUE(s.Tap(2));
    EXPECT_EQ(s.At(0), Where::Box);  // the partner came along
    EXPECT_EQ(s.At(2), Where::Box);
}

TEST(SettledTest, WeightedBoxesTakeTheHeaviestColourAndTiesGoToTheColourSeenFirst) {
    Fixture f;
    f.level.useWeight = true;
    f.level.weights = {10, 20, 5, 100};
    const int a = f.AddItem({{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}}}, {}, false);
    f.AddItem({{{3, 1, 0}, {3, 1, 0}, {2, 1, 0}}}, {}, false);
    f.AddItem({{{2, 1, 0}, {1, 1, 0}, {1, 1, 0}}}, {}, false);
    f.level.coverRest[static_cast<std::size_t>(a)].set(7);
    f.Boxes({1, 2, 3});
    auto s = f.Play();
    // colours 2 and 3: three free nails + bonus = 10 + 60 + 100 = 170 each, and 2 was seen first;
    // then colour 3 (170) beats colour 1 (10 + 20 + 5 + 20 = 55)
    EXPECT_EQ(s.Boxes()[0].color, 2);
    EXPECT_EQ(s.Boxes()[1].color, 3);
}

// A colour with no nail left anywhere has nothing to weigh, even while the spare row holds
// nails of others: it must not win the tie and push the pick back to the list's order.
TEST(SettledTest, AFinishedColourIsNotWeighedWhileTheSpareRowHoldsOthers) {
    Fixture f;
    f.level.useWeight = true;
    f.level.weights = {10, 0, 0, 0};  // every colour without a box weighs the same
    for (int c = 1; c <= 4; ++c) f.AddItem({{{c, 1, 0}, {c, 1, 0}, {c, 1, 0}}}, {}, false);
    f.Boxes({1, 2, 4, 3});
    auto s = f.Play();
    ASSERT_EQ(s.Boxes()[0].color, 1);
    ASSERT_EQ(s.Boxes()[1].color, 2);
    ASSERT_TRUE(s.Tap(6));  // colour 3 has no box: to the spare row
    for (const int n : {0, 1, 2}) ASSERT_TRUE(s.Tap(n));
    // 3 and 4 tie; 3 was seen first. Colour 1, gone, must not take the tie.
    EXPECT_EQ(s.Boxes()[0].color, 3);
}

// The driver picks a weighted box when the full one has left, while the plates the last taps
// set hanging still swing: a nail a swinging plate passes over may count as covered then. A pick
// such a nail could change is no pick a winning line may count on.
TEST(SettledTest, AWeightedPickASwingingPlateCouldChangeIsNotCountedOn) {
    struct Case {
        const char* what;
        int swingCovers;  // nail item a may cover while it swings on its third nail; -1 none
        bool sureOnly;
        Outcome outcome;
        int box;  // the colour picked at the left position
    };
    const Case cases[] = {
        {"a colour-2 nail under the swing: 2 or 3", 6, true, Outcome::Lost, 0},
        {"the same, judged by resting plates", 6, false, Outcome::Playing, 2},
        {"a colour-3 nail under the swing: 2 either way", 9, true, Outcome::Playing, 2},
        {"no swing given: the hanging pose", -1, true, Outcome::Playing, 2},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.level.useWeight = true;
        f.level.weights = {10, 6, 2, 0};
        const int a = f.AddItem({{{1, 1, 0}, {1, 1, 0}, {5, 1, 0}}});
        f.AddItem({{{1, 1, 0}, {5, 1, 0}, {5, 1, 0}}}, {}, false);
        f.AddItem({{{2, 1, 0}, {2, 1, 0}, {2, 1, 0}}}, {}, false);
        f.AddItem({{{3, 1, 0}, {3, 1, 0}, {3, 1, 0}}}, {}, false);
        if (c.swingCovers >= 0) {
            f.level.coverSwing.resize(f.level.items.size());
            f.level.coverSwing[static_cast<std::size_t>(a)].resize(3);
            f.level.coverSwing[static_cast<std::size_t>(a)][2].set(static_cast<std::size_t>(c.swingCovers));
        }
        f.Boxes({1, 5, 2, 3});
        auto s = f.Play();
        s.SetSurePicksOnly(c.sureOnly);
        ASSERT_EQ(s.Boxes()[0].color, 1) << c.what;
        for (const int n : {0, 1}) ASSERT_TRUE(s.Tap(n)) << c.what;  // a hangs on its third nail
        ASSERT_EQ(s.HangsOn(a), 2) << c.what;
        ASSERT_TRUE(s.Tap(3)) << c.what;  // box 1 fills and leaves: colours 2 and 3 weigh 28 each at rest
        EXPECT_EQ(s.State(), c.outcome) << c.what;
        if (c.outcome == Outcome::Playing) {
            EXPECT_EQ(s.Boxes()[0].color, c.box) << c.what;
        }
    }
}

TEST(SettledTest, DealsRepeatForASeedAndKeepEachItemsColoursInRegularMode) {
    Fixture f;
    f.AddItem({{{1, 1, 0}, {2, 1, 0}, {2, 1, 0}}});
    f.AddItem({{{1, 1, 0}, {1, 1, 0}, {2, 1, 0}}});
    f.level.matchIndexs = {1, 2};
    f.level.matchColors = {4, 7};
    const Deal a = DealColours(f.level, 99), b = DealColours(f.level, 99);
    EXPECT_EQ(a.nailColors, b.nailColors);
    EXPECT_EQ(a.boxColors, b.boxColors);
    int first = 0;
    for (const int n : {0, 1, 2}) first += a.nailColors[static_cast<std::size_t>(n)] == a.boxColors[1];
    EXPECT_EQ(first, 2);  // the item keeps one nail of palette colour 1 and two of colour 2
}

TEST(SettledTest, AllRandomDealsGiveThreeNailsForEveryBox) {
    Fixture f;
    f.AddItem({{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}});
    f.AddItem({{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}});
    f.level.matchColorsRd = {3, 3, 3, 5};
    for (unsigned long long seed = 0; seed < 20; ++seed) {
        const Deal d = DealColours(f.level, seed);
        EXPECT_EQ(std::count(d.nailColors.begin(), d.nailColors.end(), 3), 9);
        EXPECT_EQ(std::count(d.nailColors.begin(), d.nailColors.end(), 5), 3);
        // never three of one colour in a row when another colour can break the run
        EXPECT_FALSE(d.boxColors[0] == 3 && d.boxColors[1] == 3 && d.boxColors[2] == 3);
    }
}

TEST(CoverTest, APlateOneLayerUpCoversTwoLayersUpDoesNotAndNeitherDoesTheLayerBelow) {
    constexpr float t = 0.10f, pitch = 0.30f, h = 0.10f;
    auto plate = [&](const char* name, int layer) {
        PlateSolid p;
        p.item = name;
        p.thickness = t;
        p.toModel[3] = glm::vec4(0, 0, -pitch * static_cast<float>(layer), 1);
        p.parts = {{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}};
        return p;
    };
    const PlateSolid own = plate("own", 1), up = plate("up", 2), up2 = plate("up2", 3), down = plate("down", 0);
    const glm::vec3 head(0, 0, -pitch - t / 2 - h);
    const float r = HeadRadius(1.0f);
    EXPECT_TRUE(SphereTouches(own, head, r));
    EXPECT_TRUE(SphereTouches(up, head, r));
    EXPECT_FALSE(SphereTouches(up2, head, r));
    EXPECT_FALSE(SphereTouches(down, head, r));
    const PlateSolid* all[] = {&own, &up2, &down};
    EXPECT_TRUE(IsHeadFree(all, head, r, "own"));
    const PlateSolid* withUp[] = {&own, &up};
    EXPECT_FALSE(IsHeadFree(withUp, head, r, "own"));
    // a plate of the same layer 0.40 to the side stays clear
    PlateSolid side = plate("side", 1);
    side.parts = {{{0.40f, -1}, {2, -1}, {2, 1}, {0.40f, 1}}};
    EXPECT_FALSE(SphereTouches(side, head, r));
}

TEST(CoverTest, AnLShapeIsCutIntoConvexPiecesThatCoverItExactly) {
    const std::vector<glm::vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const auto pieces = ConvexPieces(l);
    ASSERT_GE(pieces.size(), 2u);
    ASSERT_LE(pieces.size(), 3u);
    auto inside = [&](glm::vec2 p) {
        for (const auto& piece : pieces)
            if (PointInConvex(piece, p)) return true;
        return false;
    };
    EXPECT_TRUE(inside({0.5f, 1.5f}));
    EXPECT_TRUE(inside({1.5f, 0.5f}));
    EXPECT_FALSE(inside({1.5f, 1.5f}));
    const glm::vec2 c = Centroid(l);
    EXPECT_NEAR(c.x, 5.0f / 6.0f, 1e-5f);
}

TEST(CoverTest, AHangingPlateTurnsUntilItsCentreIsBelowTheNail) {
    const glm::mat4 pose = HangingPose(glm::mat4(1.0f), {-1, 0}, {0, 0});
    const glm::vec3 centre = glm::vec3(pose * glm::vec4(0, 0, 0, 1));
    EXPECT_NEAR(centre.x, -1.0f, 1e-5f);
    EXPECT_NEAR(centre.y, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace Orvane::model
