#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng::assets {
class Texture;
}

namespace eng::render {

// What the renderer draws from, by a small id: 0 is plain white.
using TextureId = std::uint32_t;

// A picture the renderer draws into, shown by name (a raw image's texture). Headless
// ones have a size and no pixels.
class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    TextureId Id() const { return id_; }

private:
    int width_;
    int height_;
    std::string name_;
    TextureId id_;
};

// A picture decoded on the CPU: the glyph page, tool output.
struct CpuImage {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<std::uint8_t> pixels;  // rows top first
    std::uint64_t version = 0;        // grows with every change, for uploads
};

namespace textures {

struct Entry {
    std::shared_ptr<const assets::Texture> picture;  // PNG or JPEG bytes
    const RenderTexture* target = nullptr;
    const CpuImage* image = nullptr;
    glm::ivec2 size{0};
};

// The picture's id, registered on first sight.
TextureId Of(const std::shared_ptr<const assets::Texture>& picture);
// A raw image's texture: a render texture's name or a picture's address; 0 when neither.
TextureId Named(const std::string& name);
TextureId OfImage(const CpuImage* image);
const Entry* Get(TextureId id);

// The renderer forgets its copy of a texture that goes away.
void SetForgetHook(std::function<void(TextureId)> hook);

}  // namespace textures

}  // namespace eng::render
