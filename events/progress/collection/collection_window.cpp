/*
 * Works out a collection event's weekly window and the state, staleness and next theme that follow
 * from it. The functions keep no state and take the current time as an argument.
 */
#include "events/progress/collection/collection_window.h"

#include <fmt/format.h>

#include "engine/system/calendar.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/event_calendar.h"

namespace Orvane {

CollectionWindow CollectionWindowAt(std::int64_t now, int weekday, int openDays, std::int64_t rewardSeconds) {
    using Quenra::UI::Util::EventCalendar;
    std::int64_t start = EventCalendar::WeekdayMidnight(now, weekday);
    // If this weekday's midnight is still ahead, as on a Wednesday with weekday 5, the window in
    // force began a week earlier.
    if (now < start) start = eng::calendar::LocalMidnightDaysAfter(start, -7);
    CollectionWindow w;
    w.start = start;
    w.end = eng::calendar::LocalMidnightDaysAfter(start, openDays);
    // Added as plain seconds, unlike the other boundaries, which step by calendar days.
    w.rewardEnd = w.end + rewardSeconds;
    w.nextStart = eng::calendar::LocalMidnightDaysAfter(start, 7);
    return w;
}

int CollectionState(std::int64_t now, std::int64_t end, std::int64_t rewardEnd) {
    if (now < end) return 1;
    return now < rewardEnd ? 2 : 0;
}

// 604800 is seven days in seconds; a start exactly that far ahead is not yet stale.
bool IsCollectionWindowStale(std::int64_t start, std::int64_t now) { return start > now + 604800; }

// With 2 rows, 1 gives 2 and 2 gives 1.
int NextCollectionTheme(int id, int rows) { return id + 1 > rows ? 1 : id + 1; }

void LogCollectionWindow(const char* tag, const CollectionWindow& w) {
    using Quenra::Utils::QuenraLogger;
    const auto local = [](std::int64_t stamp) { return eng::calendar::FormatLocal(stamp, "yyyy-MM-dd HH:mm:ss"); };
    QuenraLogger::Log(tag, fmt::format("startTimeStamp ：{0}", local(w.start)));
    QuenraLogger::Log(tag, fmt::format("endTimeStamp ：{0}", local(w.end)));
    QuenraLogger::Log(tag, fmt::format("endRewardTimeStamp ：{0}", local(w.rewardEnd)));
    QuenraLogger::Log(tag, fmt::format("nextStartTimeStamp ：{0}", local(w.nextStart)));
}

}  // namespace Orvane
