#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/fields.h"

namespace Orvane {

// The "data" member of the server-time reply.
struct ServerTimeData {
    std::int64_t time = 0;  // Unix seconds
    std::string date_time;

    // Feeds the server clock from a reply. A reply without a readable time within the
    // years 2000 to 2200 is refused (logged, false) and the device clock stands.
    static bool ApplyReply(std::string_view text);
};
ENG_JSON_FIELDS(ServerTimeData, time, date_time)

}  // namespace Orvane
