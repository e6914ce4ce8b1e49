#pragma once

#include <string_view>

// The sound helper of the game's toolbox; it lives beside the bus it talks through.
namespace Orvane::Utils {

// Asks for a sound played once: "EventId_PlayAudio" with the clip name as a std::string.
void PlayAudio(std::string_view path);

}  // namespace Orvane::Utils
