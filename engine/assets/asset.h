#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng::assets {

// What a file holds, told by its extension.
enum class Kind { Unknown, Text, Template, Atlas, Clip, Picture };

// Something loaded by address. Loaded assets are shared: every holder of one address
// sees the same object, so they are read-only once loaded.
class Asset {
public:
    virtual ~Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    Kind GetKind() const { return kind_; }
    // The address it was loaded from (the canonical one when an alias was asked for).
    const std::string& Address() const { return address_; }
    void SetAddress(std::string address) { address_ = std::move(address); }

protected:
    explicit Asset(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
    std::string address_;
};

// ".json" and ".txt" files: the text as it is in the file.
class TextAsset final : public Asset {
public:
    explicit TextAsset(std::string text) : Asset(Kind::Text), text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

class Texture;

// A rectangle of a texture, in pixels from the bottom-left corner; pivot in 0..1 of
// the rectangle; border (left, bottom, right, top) in pixels for sliced drawing.
class Sprite final : public Asset {
public:
    Sprite(std::string name, std::shared_ptr<const Texture> texture, glm::vec4 rect, glm::vec2 pivot,
           glm::vec4 border = glm::vec4(0.0f))
        : Asset(Kind::Picture),
          name_(std::move(name)),
          texture_(std::move(texture)),
          rect_(rect),
          pivot_(pivot),
          border_(border) {}

    const std::string& Name() const { return name_; }
    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    // x, y, width, height.
    glm::vec4 Rect() const { return rect_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec4 Border() const { return border_; }

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    glm::vec4 rect_;
    glm::vec2 pivot_;
    glm::vec4 border_;
};

// Width and height from a PNG's or a JPEG's header; (0, 0) for anything else.
glm::ivec2 PictureSize(std::string_view bytes);

// A ".png" or ".jpg" picture. Decoding belongs to the renderer; the loader reads the size
// from the header, and where it cannot the size reads 0 x 0 and the whole-picture sprite
// has an empty rectangle.
class Texture final : public Asset, public std::enable_shared_from_this<Texture> {
public:
    Texture(std::string format, std::string bytes)
        : Asset(Kind::Picture), format_(std::move(format)), bytes_(std::move(bytes)) {}

    // "png" or "jpg".
    const std::string& Format() const { return format_; }
    const std::string& Bytes() const { return bytes_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // For the decoder, once it knows.
    void SetSize(int width, int height);

    // The picture as one sprite, pivot at the bottom-left corner; a new one each call,
    // since a sprite holds its texture.
    std::shared_ptr<Sprite> WholeSprite() const;

private:
    std::string format_;
    std::string bytes_;
    int width_ = 0;
    int height_ = 0;
};

// ".atlas": a JSON frame list over one picture, sprites taken by name.
class SpriteAtlas final : public Asset {
public:
    SpriteAtlas(std::shared_ptr<const Texture> texture, std::vector<std::shared_ptr<Sprite>> sprites)
        : Asset(Kind::Atlas), texture_(std::move(texture)), sprites_(std::move(sprites)) {}

    // Null for a name the atlas does not hold.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }

private:
    std::shared_ptr<const Texture> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

// ".ogg" and ".wav": kept as bytes until the audio backend decodes them. The audio
// module's loader reads the length; the plain loader leaves it 0.
class AudioClip final : public Asset {
public:
    AudioClip(std::string format, std::string bytes, float lengthSeconds = 0.0f)
        : Asset(Kind::Clip), format_(std::move(format)), bytes_(std::move(bytes)), length_(lengthSeconds) {}
    const std::string& Format() const { return format_; }
    const std::string& Bytes() const { return bytes_; }
    float Length() const { return length_; }
    // The clip's name: the file name without folder and extension.
    std::string Name() const;

private:
    std::string format_;
    std::string bytes_;
    float length_ = 0.0f;
};

}  // namespace eng::assets
