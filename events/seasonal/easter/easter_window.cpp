/*
 * Turns two configured local date-times into a window of stamps, then maps a given time and the
 * player's two flags to a state, without reading the clock itself.
 */
#include "events/seasonal/easter/easter_window.h"

#include "engine/system/calendar.h"

namespace Orvane {

std::optional<EasterWindow> ParseEasterWindow(const std::vector<std::string>& texts) {
    if (texts.size() < 2) return std::nullopt;
    const auto stamp = [](const std::string& text) -> std::optional<std::int64_t> {
        const auto local = eng::calendar::ParseLocal(text);
        if (!local) return std::nullopt;
        return eng::calendar::StampFromLocal(*local);
    };
    const auto start = stamp(texts[0]);
    const auto end = stamp(texts[1]);
    if (!start || !end || *end <= *start) return std::nullopt;
    return EasterWindow{*start, *end};
}

EasterState EasterStateAt(const EasterWindow& window, std::int64_t now, bool isJoinIn, bool isResult) {
    if (now < window.start) return EasterState::Closed;
    // With end at 100000, Open stops at 92800; from there to 99999 both tests below fail and the
    // state is Closed.
    if (now < window.ClosingStart()) return EasterState::Open;
    if (now >= window.end && isJoinIn) return isResult ? EasterState::Closed : EasterState::Results;
    return EasterState::Closed;
}

}  // namespace Orvane
