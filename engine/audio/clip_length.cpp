#include "engine/audio/clip_length.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <vorbis/vorbisfile.h>

#include "engine/assets/assets.h"

namespace eng::audio {

namespace {

struct Reader {
    const std::string* bytes;
    size_t pos = 0;
};

size_t Read(void* out, size_t size, size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    if (size == 0) return 0;
    const size_t left = r->bytes->size() - r->pos;
    const size_t n = std::min(count, left / size);
    std::memcpy(out, r->bytes->data() + r->pos, n * size);
    r->pos += n * size;
    return n;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    const auto size = static_cast<ogg_int64_t>(r->bytes->size());
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos) : size;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    r->pos = static_cast<size_t>(to);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<Reader*>(source)->pos);
}

double Fail(std::string* error, const char* why) {
    if (error != nullptr) *error = why;
    return -1.0;
}

std::uint32_t U32(const std::string& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

}  // namespace

double OggLength(const std::string& bytes, std::string* error) {
    Reader reader{&bytes};
    ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return Fail(error, "not an Ogg Vorbis file");
    const double length = ov_time_total(&file, -1);
    ov_clear(&file);
    if (length < 0.0) return Fail(error, "Ogg Vorbis file without a readable length");
    return length;
}

double WavLength(const std::string& bytes, std::string* error) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return Fail(error, "not a WAVE file");
    }
    std::uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16 && body + 16 <= bytes.size()) {
            byteRate = U32(bytes, body + 8);
        } else if (bytes.compare(at, 4, "data") == 0) {
            if (byteRate == 0) return Fail(error, "WAVE data before its format");
            // a truncated file plays what it has
            const size_t have = std::min<size_t>(size, bytes.size() - body);
            return static_cast<double>(have) / byteRate;
        }
        at = body + size + (size & 1u);
    }
    return Fail(error, "WAVE file without data");
}

void RegisterClipLoader() {
    auto loader = [](const assets::LoadRequest& r, std::string& error) -> std::shared_ptr<assets::Asset> {
        const std::string format = r.path.extension().string().substr(1);
        const double length = format == "wav" ? WavLength(r.bytes, &error) : OggLength(r.bytes, &error);
        if (length < 0.0) return nullptr;
        return std::make_shared<assets::AudioClip>(format, r.bytes, static_cast<float>(length));
    };
    assets::RegisterLoader(".ogg", assets::Kind::Clip, loader);
    assets::RegisterLoader(".wav", assets::Kind::Clip, loader);
}

}  // namespace eng::audio
