/*
 * Finds sprites by name in the atlas files of one folder and gives either the UI's sprite
 * description or the texture and pixel rectangle to draw. Resolve() settles which atlas holds a
 * name, and Find() reads the frame from that atlas. Atlases, resolved names and the folder listing
 * share one cache that is not refreshed here, so files added after the first look are not noticed.
 */
#include "engine/render/sprites.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/assets/asset.h"
#include "engine/assets/assets.h"
#include "engine/core/lazy.h"
#include "engine/ui/graphic.h"

namespace eng::render::sprites {

namespace {

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const assets::SpriteAtlas>> atlases;
    std::unordered_map<std::string, std::shared_ptr<const ui::Sprite>> resolved;
    std::vector<std::string> names;
    bool listed = false;
};

Lazy<Cache> g_cache;

Cache& C() { return g_cache.Get(); }

std::shared_ptr<const assets::SpriteAtlas> Atlas(const std::string& name) {
    auto& c = C();
    auto it = c.atlases.find(name);
    if (it != c.atlases.end()) return it->second;
    auto atlas = std::dynamic_pointer_cast<assets::SpriteAtlas>(assets::LoadNow(kAtlasFolder + name + ".atlas"));
    // A failed load is stored as null too, so a missing atlas is tried once.
    c.atlases[name] = atlas;
    return atlas;
}

}  // namespace

std::vector<std::string> AtlasNames() {
    auto& c = C();
    if (!c.listed) {
        c.listed = true;
        std::error_code ec;
        std::filesystem::path dir = assets::ResolveAddress(std::string(kAtlasFolder) + "x.atlas").parent_path();
        // With the error code, a folder that can't be opened gives an empty listing instead of an
        // exception.
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
            if (e.path().extension() == ".atlas") c.names.push_back(e.path().stem().string());
        }
        // Directory order is unspecified; sorting makes the same atlas win each time when two hold
        // the same bare name.
        std::sort(c.names.begin(), c.names.end());
    }
    return c.names;
}

bool Find(const std::string& atlasName, const std::string& name, Frame& out) {
    auto atlas = Atlas(atlasName);
    if (!atlas) return false;
    auto sprite = atlas->GetSprite(name);
    if (!sprite) return false;
    out.texture = textures::Of(atlas->GetTexture());
    const textures::Entry* e = textures::Get(out.texture);
    // A sprite without a registered texture has id 0 and gets a zero size, yet the call still
    // succeeds.
    out.textureSize = e != nullptr ? glm::vec2(e->size) : glm::vec2(0.0f);
    out.rect = sprite->Rect();
    out.border = sprite->Border();
    out.pivot = sprite->Pivot();
    return true;
}

bool Find(const std::string& fullName, Frame& out) {
    auto slash = fullName.find('/');
    // Only the first slash splits: "a/b/c" means sprite "b/c" in atlas "a".
    if (slash != std::string::npos) return Find(fullName.substr(0, slash), fullName.substr(slash + 1), out);
    auto s = Resolve(fullName);
    return s && Find(s->atlas, s->name, out);
}

std::shared_ptr<const ui::Sprite> Resolve(const std::string& fullName) {
    auto& c = C();
    auto it = c.resolved.find(fullName);
    if (it != c.resolved.end()) return it->second;
    std::vector<std::string> candidates;
    std::string name = fullName;
    auto slash = fullName.find('/');
    if (slash != std::string::npos) {
        candidates.push_back(fullName.substr(0, slash));
        name = fullName.substr(slash + 1);
    } else {
        candidates = AtlasNames();
    }
    std::shared_ptr<const ui::Sprite> found;
    for (const std::string& atlasName : candidates) {
        auto atlas = Atlas(atlasName);
        auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
        if (!sprite) continue;
        auto s = std::make_shared<ui::Sprite>();
        s->atlas = atlasName;
        s->name = name;
        // The rectangle's z and w are its width and height.
        s->size = {sprite->Rect().z, sprite->Rect().w};
        s->border = sprite->Border();
        found = s;
        break;
    }
    // Misses are cached as null, so an unknown bare name does not search every atlas again.
    c.resolved[fullName] = found;
    return found;
}

void InstallResolver() { ui::SetSpriteResolver([](const std::string& name) { return Resolve(name); }); }

}  // namespace eng::render::sprites
