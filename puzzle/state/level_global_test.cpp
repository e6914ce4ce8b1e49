/*
 * Checks the level record through its public static methods: nail counts at level start, slot
 * shapes, colour lookup, item use and Clear. Each test fills the parts it needs itself and then
 * reads them back through the getters. The error cases are checked by the returned fallback and by
 * the text in the fixture's log.
 */
#include "puzzle/state/level_global.h"

#include <gtest/gtest.h>

#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

class LevelGlobalTest : public eng::testing::AppFixture {};

using C = MatchColorType;
using S = MatchShapeType;

TEST_F(LevelGlobalTest, InitNailCountsThreeNailsPerBoxOfEachColour) {
    // Three boxes of 3 make 9 nails: xx2 is listed twice and gets 6, xx5 once and gets 3.
    LevelGlobal::InitNail(9, 3, {C::xx2, C::xx5, C::xx2});
    EXPECT_EQ(LevelGlobal::CurrentNailNumDic(), (std::map<C, int>{{C::xx2, 6}, {C::xx5, 3}}));
    EXPECT_EQ(LevelGlobal::MaxNailNum(), 9);
    EXPECT_EQ(LevelGlobal::MaxMatchObjNum(), 3);
    EXPECT_EQ(LevelGlobal::CurrentNailNum(), 0);
    EXPECT_EQ(LevelGlobal::CurrentMatchObjNum(), 0);
    EXPECT_EQ(LevelGlobal::RemainNailNum(), 9);
}

TEST_F(LevelGlobalTest, SlotShapesComeBackLastInFirstOutThenCommonWithAnError) {
    LevelGlobal::EnqueueMatchSlot(C::xx1, S::Common);
    LevelGlobal::EnqueueMatchSlot(C::xx1, S::Star);
    LevelGlobal::EnqueueMatchSlot(C::xx1, S::Common);
    LevelGlobal::EnqueueMatchSlot(C::xx3, S::Star);
    EXPECT_EQ(LevelGlobal::DequeueMatchSlot(C::xx1), S::Common);
    EXPECT_EQ(LevelGlobal::DequeueMatchSlot(C::xx1), S::Star);
    EXPECT_EQ(LevelGlobal::DequeueMatchSlot(C::xx1), S::Common);
    // Taking the last shape removes the colour's key, so the next call finds nothing and returns
    // the fallback.
    EXPECT_FALSE(LevelGlobal::MatchSlotDic().count(C::xx1));
    EXPECT_EQ(LevelGlobal::DequeueMatchSlot(C::xx1), S::Common);
    // The message prints the enum's number, which is 1 for xx1.
    EXPECT_TRUE(Log().Contains("配置信息错误，没有色值为 1 的空槽信息"));
    EXPECT_EQ(LevelGlobal::DequeueMatchSlot(C::xx3), S::Star);
}

TEST_F(LevelGlobalTest, PaletteLookupFallsBackToTheFirstColour) {
    auto palette = std::make_shared<std::vector<C>>(std::vector<C>{C::xx4, C::xx7});
    LevelGlobal::InitLevel(12, std::make_shared<std::vector<C>>(), palette);
    EXPECT_EQ(LevelGlobal::GetMatchColorType(1), C::xx7);
    // With two colours, 2 is the first index past the end and -1 lies before the start, so both
    // bounds are covered.
    for (int bad : {2, -1}) EXPECT_EQ(LevelGlobal::GetMatchColorType(bad), C::xx1) << bad;
    EXPECT_TRUE(Log().Contains("匹配颜色错误：2"));
    palette->push_back(C::xx9);  // shared, not copied
    EXPECT_EQ(LevelGlobal::GetMatchColorType(2), C::xx9);
}

TEST_F(LevelGlobalTest, ItemUseAddsUpAndClearResetsEverything) {
    LevelGlobal::AddItemUse(3, 2);
    LevelGlobal::AddItemUse(3, 2);
    EXPECT_EQ(LevelGlobal::GetItemUseCount(3), 4);
    EXPECT_EQ(LevelGlobal::GetItemUseCount(7), 0);
    auto boxes = std::make_shared<std::vector<C>>(std::vector<C>{C::xx1});
    // The null palette leaves the one already held in place, so Clear still has a list to empty.
    LevelGlobal::InitLevel(5, boxes, nullptr);
    LevelGlobal::InitNail(3, 1, *boxes);
    LevelGlobal::AddCurrentMatchObjNum();
    LevelGlobal::IsPropUseing() = true;
    LevelGlobal::Clear();
    EXPECT_EQ(LevelGlobal::Level(), -1);
    // The test's own pointer shows that Clear empties the shared list itself and does not just let
    // go of it.
    EXPECT_TRUE(boxes->empty());
    EXPECT_EQ(LevelGlobal::MaxNailNum(), 0);
    EXPECT_EQ(LevelGlobal::CurrentMatchObjNum(), 0);
    EXPECT_EQ(LevelGlobal::GetItemUseCount(3), 0);
    EXPECT_FALSE(LevelGlobal::IsPropUseing());
}

}  // namespace
}  // namespace Orvane
