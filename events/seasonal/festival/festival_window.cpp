/*
 * Turns the first two configured texts into Unix seconds; further texts are ignored. An end at or
 * before the start is kept, and such a window contains no moment.
 */
#include "events/seasonal/festival/festival_window.h"

#include "engine/core/civil_time.h"

namespace Orvane {

std::optional<FestivalWindow> ParseFestivalWindow(const std::vector<std::string>& texts) {
    if (texts.size() < 2) return std::nullopt;
    const auto stamp = [](const std::string& text) -> std::optional<std::int64_t> {
        const auto parsed = eng::civil::Parse(text);
        if (!parsed) return std::nullopt;
        const std::int64_t wall = eng::civil::SecondsSinceEpoch(parsed->time);
        // With an offset of 28800 seconds, 12:00 becomes 04:00 UTC.
        return parsed->hasOffset ? wall - parsed->offsetSeconds : wall;
    };
    const auto start = stamp(texts[0]);
    const auto end = stamp(texts[1]);
    if (!start || !end) return std::nullopt;
    return FestivalWindow{*start, *end};
}

}  // namespace Orvane
