#include "engine/assets/asset.h"

#include <filesystem>

namespace eng::assets {

Asset::~Asset() = default;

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
