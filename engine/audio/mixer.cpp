#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/assets/asset.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/loop/time.h"

namespace eng::audio {

namespace {

constexpr size_t kKeptCalls = 4096;

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

struct Pending {
    Mix_Chunk* chunk = nullptr;
    bool loop = false;
};

// What the device holds; it survives the teardown, which only silences it.
struct Device {
    bool tried = false;
    bool open = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks;  // by address
    std::map<int, int> channels;                                          // source id -> mixer channel
    std::map<int, Pending> waiting;                                       // delayed plays not begun yet
};

Device& D() {
    static Device device;
    return device;
}

struct State {
    std::vector<MixerCall> calls;
    // the device stays open for the run; the teardown only silences it
    ~State() {
        auto& d = D();
        if (!d.open) return;
        Mix_HaltChannel(-1);
        d.waiting.clear();
        d.channels.clear();
        d.chunks.clear();
    }
};

State& S() {
    static Lazy<State> state;
    return state.Get();
}

void Record(MixerCall call) {
    auto& calls = S().calls;
    if (calls.size() >= kKeptCalls) calls.erase(calls.begin(), calls.begin() + kKeptCalls / 2);
    call.time = Time::UnscaledTimeSinceStart();
    calls.push_back(std::move(call));
}

int ChannelOf(int source) {
    auto& d = D();
    if (auto it = d.channels.find(source); it != d.channels.end()) return it->second;
    const int channel = static_cast<int>(d.channels.size());
    if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel + 8);
    d.channels.emplace(source, channel);
    return channel;
}

Mix_Chunk* ChunkOf(const assets::AudioClip& clip) {
    auto& d = D();
    // a clip made by hand has no address; its bytes' place stands in while it lives
    const std::string key = !clip.Address().empty()
                                ? clip.Address()
                                : std::to_string(reinterpret_cast<std::uintptr_t>(clip.Bytes().data()));
    if (auto it = d.chunks.find(key); it != d.chunks.end()) return it->second.get();
    SDL_RWops* rw = SDL_RWFromConstMem(clip.Bytes().data(), static_cast<int>(clip.Bytes().size()));
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) log::Warning("sound " + clip.Name() + " cannot be decoded: " + Mix_GetError());
    d.chunks.emplace(key, std::unique_ptr<Mix_Chunk, ChunkFree>(chunk));
    return chunk;
}

void StartOnDevice(int source, Mix_Chunk* chunk, bool loop) {
    if (chunk == nullptr) return;
    Mix_PlayChannel(ChannelOf(source), chunk, loop ? -1 : 0);
}

int Volume128(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

bool OpenDevice() {
    auto& d = D();
    if (d.tried) return d.open;
    d.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning(std::string("no audio device, the game is silent: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Warning(std::string("no audio device, the game is silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    d.open = true;
    return true;
}

bool DeviceOpen() {
    return D().open;
}

void Play(int source, const assets::AudioClip& clip, bool loop, float volume, float delay) {
    Record({0.0, delay > 0.0f ? "playDelayed" : "play", source, clip.Name(), loop, volume, delay});
    auto& d = D();
    if (!d.open) return;
    const int channel = ChannelOf(source);
    Mix_HaltChannel(channel);
    Mix_Volume(channel, Volume128(volume));
    d.waiting.erase(source);
    Mix_Chunk* chunk = ChunkOf(clip);
    if (delay > 0.0f) {
        d.waiting[source] = {chunk, loop};
    } else {
        StartOnDevice(source, chunk, loop);
    }
}

void Start(int source) {
    Record({0.0, "start", source, "", false, 1.0f, 0.0f});
    auto& d = D();
    if (!d.open) return;
    auto it = d.waiting.find(source);
    if (it == d.waiting.end()) return;
    StartOnDevice(source, it->second.chunk, it->second.loop);
    d.waiting.erase(it);
}

void Pause(int source) {
    Record({0.0, "pause", source, "", false, 1.0f, 0.0f});
    if (D().open) Mix_Pause(ChannelOf(source));
}

void Resume(int source) {
    Record({0.0, "resume", source, "", false, 1.0f, 0.0f});
    if (D().open) Mix_Resume(ChannelOf(source));
}

void Stop(int source) {
    Record({0.0, "stop", source, "", false, 1.0f, 0.0f});
    auto& d = D();
    if (!d.open) return;
    d.waiting.erase(source);
    Mix_HaltChannel(ChannelOf(source));
}

void SetVolume(int source, float volume) {
    Record({0.0, "volume", source, "", false, volume, 0.0f});
    if (D().open) Mix_Volume(ChannelOf(source), Volume128(volume));
}

const std::vector<MixerCall>& Calls() {
    return S().calls;
}
void ClearCalls() {
    S().calls.clear();
}

int CountCalls(std::string_view op, std::string_view clip) {
    return static_cast<int>(std::count_if(S().calls.begin(), S().calls.end(), [&](const MixerCall& c) {
        return c.op == op && (clip.empty() || c.clip == clip);
    }));
}

}  // namespace eng::audio
