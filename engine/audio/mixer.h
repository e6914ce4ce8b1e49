#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng::assets {
class AudioClip;
}

// Sound output. Every call the sources make is logged with the loop's unscaled clock,
// so tests (and headless runs) can tell what played and when. When the device is open
// the same calls go to SDL2_mixer, one mixer channel per source; without it the game is
// silent and only the log remains.
namespace eng::audio {

struct MixerCall {
    double time = 0.0;  // unscaled seconds since start-up
    // "play", "playDelayed", "start" (a delayed play begins), "pause", "resume", "stop", "volume"
    std::string op;
    int source = 0;    // the source's instance id
    std::string clip;  // the clip's name, "" when none
    bool loop = false;
    float volume = 1.0f;
    float delay = 0.0f;
};

// Opens the audio device once for the run (later calls answer how the first went).
// False when there is none: the game stays silent.
bool OpenDevice();
bool DeviceOpen();

// What the sources call.
void Play(int source, const assets::AudioClip& clip, bool loop, float volume, float delay);
void Start(int source);
void Pause(int source);
void Resume(int source);
void Stop(int source);
void SetVolume(int source, float volume);

// The log, oldest first; at 4096 calls it drops the oldest half.
const std::vector<MixerCall>& Calls();
void ClearCalls();
// How many logged calls have this op (and clip, unless "").
int CountCalls(std::string_view op, std::string_view clip = "");

}  // namespace eng::audio
