#pragma once

namespace eng::audio {

// Registers "AudioSource" (fields loop, volume) and the clip loader that reads lengths.
// Static state the teardown clears: start-up and each test call it.
void RegisterComponents();

}  // namespace eng::audio
