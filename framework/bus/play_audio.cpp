#include "framework/bus/play_audio.h"

#include <string>

#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane::Utils {

void PlayAudio(std::string_view path) {
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_PlayAudio, std::string(path));
}

}  // namespace Orvane::Utils
