#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {

// The Easter window as the remote config gives it: two local date-times, start and end.
struct EasterWindow {
    std::int64_t start = 0;
    std::int64_t end = 0;

    // The last two hours belong to no one: no wins count and the entrance hides.
    static constexpr std::int64_t kClosingSeconds = 7200;
    std::int64_t ClosingStart() const { return end - kClosingSeconds; }
    bool Contains(std::int64_t now) const { return start <= now && now <= end; }
    bool operator==(const EasterWindow&) const = default;
};

// The window of "yyyy-MM-dd HH:mm:ss" texts read in the device's zone; nothing when there
// are fewer than two, either does not read as a date-time, or the end is not after the start.
std::optional<EasterWindow> ParseEasterWindow(const std::vector<std::string>& texts);

// 0 closed, 1 open, 2 results pending.
enum class EasterState { Closed = 0, Open = 1, Results = 2 };

// The state at `now`: open from the start to the closing phase; once the window is over,
// results for a player who took part until they are granted; closed otherwise.
EasterState EasterStateAt(const EasterWindow& window, std::int64_t now, bool isJoinIn, bool isResult);

}  // namespace Orvane
