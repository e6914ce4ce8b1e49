/*
 * Gives the loaded asset types their less trivial parts: reading a picture's pixel size from its
 * header bytes, making a sprite that covers a whole texture, and finding atlas sprites and clip
 * names. The size put into a texture by SetSize is what WholeSprite uses for its rectangle.
 */
#include "engine/assets/asset.h"

#include <cstdint>
#include <filesystem>

namespace eng::assets {

Asset::~Asset() = default;

namespace {
// The cast matters: where char is signed, 0xff would read as -1 and miss the marker tests.
int Byte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
int Big16(std::string_view b, std::size_t at) { return (Byte(b, at) << 8) | Byte(b, at + 1); }
}  // namespace

glm::ivec2 PictureSize(std::string_view b) {
    if (b.size() >= 24 && b.substr(1, 3) == "PNG") {
        // the header's 31-bit sizes; a larger one is no picture to draw
        const auto big32 = [&](std::size_t at) {
            const auto v = (static_cast<std::uint32_t>(Big16(b, at)) << 16) | static_cast<std::uint32_t>(Big16(b, at + 2));
            return v > 0x7fffffffu ? 0 : static_cast<int>(v);
        };
        return {big32(16), big32(20)};
    }
    if (b.size() < 4 || Byte(b, 0) != 0xff || Byte(b, 1) != 0xd8) return {0, 0};
    // walk the segments to the first start of frame; each names its own length
    std::size_t at = 2;
    while (at + 4 <= b.size() && Byte(b, at) == 0xff) {
        const int marker = Byte(b, at + 1);
        // These three codes lie in the range but do not start a frame, so their segments are
        // skipped like the rest.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Height sits at offset 5 and width at 7, so nine bytes must be present.
            if (at + 9 > b.size()) return {0, 0};
            return {Big16(b, at + 7), Big16(b, at + 5)};
        }
        // The length counts its own two bytes but not the marker's: from 2, a length of 16 leads
        // to 20.
        at += 2 + static_cast<std::size_t>(Big16(b, at + 2));
    }
    return {0, 0};
}

void Texture::SetSize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
}

std::shared_ptr<Sprite> Texture::WholeSprite() const {
    auto sprite = std::make_shared<Sprite>(std::filesystem::path(Address()).stem().string(), weak_from_this().lock(),
                                           glm::vec4(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)),
                                           glm::vec2(0.0f));
    sprite->SetAddress(Address());
    return sprite;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto& s : sprites_) {
        if (s->Name() == name) return s;
    }
    return nullptr;
}

std::string AudioClip::Name() const { return std::filesystem::path(Address()).stem().string(); }

}  // namespace eng::assets
