#pragma once

#include <string>

namespace eng::audio {

// Length in seconds of an Ogg Vorbis file's bytes; negative, with error set, when the
// bytes are not one.
double OggLength(const std::string& bytes, std::string* error = nullptr);
// The same for a RIFF WAVE file (PCM data chunk over the format's byte rate).
double WavLength(const std::string& bytes, std::string* error = nullptr);

// Makes ".ogg" and ".wav" addresses load as clips with their length read; a file
// whose length cannot be read fails to load. Loaders outlive the teardown, so once is enough.
void RegisterClipLoader();

}  // namespace eng::audio
