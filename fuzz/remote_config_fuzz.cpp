// The remote config's reply as the backend sends it. Whatever it holds, reading it must not
// crash, and every number it lets through must lie where the readers' arithmetic is safe.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/tesk_config.h"
#include "data/config/tesk_request.h"
#include "engine/core/log.h"
#include "fuzz_input.h"

namespace {

void CheckSchedule(const std::vector<int>& schedule, int lowest) {
    if (schedule.size() < 2) return;
    if (schedule[0] < 0 || schedule[0] > 1'000'000 || schedule[1] < lowest || schedule[1] > 1'000'000)
        FuzzFail("a schedule out of range was taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::log::SetStderr(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto config = Orvane::ReadTeskJson(text, &error);
    if (!config) return 0;
    for (const auto* schedule :
         {&config->INTER_INFO, &config->INTER_INFO_Build, &config->INTER_INFO_Easter, &config->NO_ADS_INFO,
          &config->BANNER_INFO, &config->BANNER_INFO_Build, &config->BANNER_INFO_Easter})
        CheckSchedule(*schedule, -1);
    CheckSchedule(config->INTER_INFO_LOSE, 0);
    CheckSchedule(config->NO_ADS_INFO_LOSE, 0);
    for (const int level : config->SYSTEM_LEVEL) {
        if (level < 0 || level > 1'000'000) FuzzFail("an unlock level out of range was taken");
    }
    return 0;
}
