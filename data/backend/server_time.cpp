#include "data/backend/server_time.h"

#include <fmt/format.h>

#include "data/backend/net_manager.h"
#include "engine/core/log.h"
#include "framework/time/timer_util.h"

namespace Orvane {

bool ServerTimeData::ApplyReply(std::string_view text) {
    const auto data = NetManager::JsonToObject<ServerTimeData>(text);
    if (!data || !Quenra::UI::Util::TimerUtil::IsSaneServerTime(data->time)) {
        eng::log::Error(fmt::format("server time refused, the device clock stays: {0}", text));
        return false;
    }
    Quenra::UI::Util::TimerUtil::SetServerTimeStamp(data->time);
    if (!data->date_time.empty() && !Quenra::UI::Util::TimerUtil::SetServerDateTime(data->date_time))
        eng::log::Warning(fmt::format("server date-time unreadable: {0}", data->date_time));
    return true;
}

}  // namespace Orvane
