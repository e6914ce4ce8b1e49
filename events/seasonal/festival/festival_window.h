#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {

// The festival window as the remote config gives it: two dates with an optional time of
// day, read on the UTC wall clock whatever the device's zone.
struct FestivalWindow {
    std::int64_t start = 0;
    std::int64_t end = 0;

    // The end second itself is already closed.
    bool Contains(std::int64_t now) const { return start <= now && now < end; }
    bool operator==(const FestivalWindow&) const = default;
};

// Nothing when there are fewer than two texts or either does not read as a date. A text
// that names its own zone is honoured.
std::optional<FestivalWindow> ParseFestivalWindow(const std::vector<std::string>& texts);

}  // namespace Orvane
