// The server-time reply as the backend sends it. Whatever it holds, feeding the clock from
// it and reading the clock's day and date must not crash, and a time it takes lies within
// the years 2000 to 2200.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/backend/server_time.h"
#include "engine/core/log.h"
#include "framework/time/timer_util.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::log::SetStderr(false), true);
    (void)quiet;
    using Quenra::UI::Util::TimerUtil;
    TimerUtil::SetServerTimeStamp(0);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool taken = Orvane::ServerTimeData::ApplyReply(text);
    const std::int64_t now = TimerUtil::GetServerTimeStamp(true);
    TimerUtil::GetServerTimeStamp(false);
    TimerUtil::GetServerDateTime(false);
    TimerUtil::GetServerDateZeroStamp();
    TimerUtil::GetServerDateTimeString();
    if (taken && !TimerUtil::IsSaneServerTime(now - 1) && !TimerUtil::IsSaneServerTime(now))
        FuzzFail("a time outside 2000 to 2200 was taken");
    return 0;
}
