/*
 * Checks which event window the personal event and the race event compute for a given local
 * moment. A case pairs a local clock reading with the start, end, reward end and next start
 * expected of both. The fixture blanks the saved records, moves the clock, lets both controllers
 * update, and compares the stored timestamps as local text. One test walks a week through
 * fixed-offset zones; the other places windows around daylight saving changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/progress/collection/collection_test_world.h"

namespace Orvane {
namespace {

using namespace collection_testing;

// These are POSIX zone strings, whose sign counts hours west of Greenwich, so CST-8 is UTC+8.
// M3.2.0 is the second Sunday of March, and a week of 5 means the last one.
constexpr const char* kUtc = "UTC0";
constexpr const char* kShanghai = "CST-8";
constexpr const char* kBogota = "EST5";  // UTC-5 all year
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// The window a fresh record computes at a local moment, as local readings.
struct Window {
    const char* start;
    const char* end;
    const char* rewardEnd;
    const char* next;
};

struct Case {
    const char* now;  // local reading
    Window personal;
    Window race;
};

// One week, Monday 2024-03-04 to Sunday 2024-03-10, and its edges.
const Window kPersonalLast{"2024-03-02 00:00", "2024-03-05 00:00", "2024-03-05 12:00", "2024-03-09 00:00"};
// Personal windows run from Saturday to Tuesday and race windows from Tuesday to Friday, both at
// local midnight, with the reward end at noon of the closing day.
const Window kPersonalThis{"2024-03-09 00:00", "2024-03-12 00:00", "2024-03-12 12:00", "2024-03-16 00:00"};
const Window kRaceLast{"2024-02-27 00:00", "2024-03-01 00:00", "2024-03-01 12:00", "2024-03-05 00:00"};
const Window kRaceThis{"2024-03-05 00:00", "2024-03-08 00:00", "2024-03-08 12:00", "2024-03-12 00:00"};

// A window stays current after its end until the next start: on Monday the 4th the race still
// answers the one that ended on Friday the 1st. The pairs at 23:59:59 and 00:00:00 pin the switch
// to the exact second.
const Case kWeek[] = {
    {"2024-03-04 00:00:00", kPersonalLast, kRaceLast},  // Monday
    {"2024-03-04 10:00:00", kPersonalLast, kRaceLast},
    {"2024-03-04 23:59:59", kPersonalLast, kRaceLast},
    {"2024-03-05 00:00:00", kPersonalLast, kRaceThis},  // Tuesday
    {"2024-03-05 10:00:00", kPersonalLast, kRaceThis},
    {"2024-03-06 10:00:00", kPersonalLast, kRaceThis},  // Wednesday
    {"2024-03-07 10:00:00", kPersonalLast, kRaceThis},  // Thursday
    {"2024-03-08 10:00:00", kPersonalLast, kRaceThis},  // Friday
    {"2024-03-08 23:59:59", kPersonalLast, kRaceThis},
    {"2024-03-09 00:00:00", kPersonalThis, kRaceThis},  // Saturday
    {"2024-03-09 10:00:00", kPersonalThis, kRaceThis},
    {"2024-03-10 10:00:00", kPersonalThis, kRaceThis},  // Sunday: the week that began on Monday
    {"2024-03-10 23:59:59", kPersonalThis, kRaceThis},
};

class CollectionWindowTest : public CollectionWorld {
protected:
    static void Expect(const Window& want, std::int64_t start, std::int64_t end, std::int64_t rewardEnd,
                       std::int64_t next) {
        EXPECT_EQ(Local(start), want.start);
        EXPECT_EQ(Local(end), want.end);
        EXPECT_EQ(Local(rewardEnd), want.rewardEnd);
        EXPECT_EQ(Local(next), want.next);
    }
    static void Check(const Case& c) {
        SCOPED_TRACE(c.now);
        // Blank records leave nothing over from the case before. The clock must be set before the
        // updates, and the zone before that, since c.now is a local reading.
        PersonalRecord() = CollectionPersonalSaveData{};
        RaceRecord() = CollectionRaceSaveData{};
        ZoneTest::At(collection_testing::At(c.now));
        Personal().UpdateTime();
        Race().UpdateTime();
        const CollectionPersonalSaveData& p = PersonalRecord();
        const CollectionRaceSaveData& r = RaceRecord();
        {
            SCOPED_TRACE("personal");
            Expect(c.personal, p.startTimeStamp, p.endTimeStamp, p.endRewardTimeStamp, p.nextStartTimeStamp);
        }
        {
            SCOPED_TRACE("race");
            Expect(c.race, r.startTimeStamp, r.endTimeStamp, r.endRewardTimeStamp, r.nextStartTimeStamp);
        }
    }
};

TEST_F(CollectionWindowTest, EveryWeekdayFindsTheWindowOfItsWeekInEveryZone) {
    for (const char* zone : {kUtc, kShanghai, kBogota}) {
        SCOPED_TRACE(zone);
        InZone(zone);
        for (const Case& c : kWeek) Check(c);
    }
}

// A Sunday of a clock change has 23 or 25 hours: both windows still open and close at
// local midnight on the other side of it.
TEST_F(CollectionWindowTest, WindowsAcrossAClockChangeKeepTheirMidnights) {
    struct ZoneCase {
        const char* zone;
        Case c;
    };
    // From Saturday 2024-03-09 to Tuesday 2024-03-12 New York has 71 hours, so adding a flat 72
    // would give 01:00 on Tuesday. In November the same span has 73 hours, and 72 would stop at
    // 23:00 on Monday.
    const ZoneCase cases[] = {
        // New York springs forward on Sunday 2024-03-10
        {kNewYork,
         {"2024-03-11 10:00:00",
          {"2024-03-09 00:00", "2024-03-12 00:00", "2024-03-12 12:00", "2024-03-16 00:00"},
          {"2024-03-05 00:00", "2024-03-08 00:00", "2024-03-08 12:00", "2024-03-12 00:00"}}},
        {kNewYork,
         {"2024-03-09 10:00:00",
          {"2024-03-09 00:00", "2024-03-12 00:00", "2024-03-12 12:00", "2024-03-16 00:00"},
          {"2024-03-05 00:00", "2024-03-08 00:00", "2024-03-08 12:00", "2024-03-12 00:00"}}},
        // and falls back on Sunday 2024-11-03
        {kNewYork,
         {"2024-11-04 10:00:00",
          {"2024-11-02 00:00", "2024-11-05 00:00", "2024-11-05 12:00", "2024-11-09 00:00"},
          {"2024-10-29 00:00", "2024-11-01 00:00", "2024-11-01 12:00", "2024-11-05 00:00"}}},
        {kNewYork,
         {"2024-11-02 10:00:00",
          {"2024-11-02 00:00", "2024-11-05 00:00", "2024-11-05 12:00", "2024-11-09 00:00"},
          {"2024-10-29 00:00", "2024-11-01 00:00", "2024-11-01 12:00", "2024-11-05 00:00"}}},
        // Berlin on Sunday 2024-03-31
        {kBerlin,
         {"2024-04-01 10:00:00",
          {"2024-03-30 00:00", "2024-04-02 00:00", "2024-04-02 12:00", "2024-04-06 00:00"},
          {"2024-03-26 00:00", "2024-03-29 00:00", "2024-03-29 12:00", "2024-04-02 00:00"}}},
    };
    for (const ZoneCase& zc : cases) {
        SCOPED_TRACE(zc.zone);
        InZone(zc.zone);
        Check(zc.c);
    }
}

}  // namespace
}  // namespace Orvane
