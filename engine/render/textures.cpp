/*
 * Hands out small ids for the pictures, CPU images and render textures the renderer draws from.
 * Objects are keyed by address, so asking again gives the same id, and a second map leads from
 * names to ids. Render textures enter on construction and leave on destruction, when the forget
 * hook is told.
 */
#include "engine/render/textures.h"

#include <unordered_map>

#include "engine/assets/asset.h"
#include "engine/assets/assets.h"
#include "engine/core/lazy.h"

namespace eng::render {

namespace textures {
namespace {

struct Registry {
    std::unordered_map<TextureId, Entry> entries;
    std::unordered_map<const void*, TextureId> byObject;
    std::unordered_map<std::string, TextureId> byName;
    std::function<void(TextureId)> forget;
    // Ids start at 1 because 0 stands for no registered texture.
    TextureId next = 1;
};

Lazy<Registry> g_reg;

Registry& R() { return g_reg.Get(); }

TextureId Add(const void* key, Entry e) {
    auto& r = R();
    auto it = r.byObject.find(key);
    // The first entry stays; the one passed in is dropped.
    if (it != r.byObject.end()) return it->second;
    TextureId id = r.next++;
    r.entries[id] = std::move(e);
    r.byObject[key] = id;
    return id;
}

}  // namespace

TextureId Of(const std::shared_ptr<const assets::Texture>& picture) {
    if (!picture) return 0;
    Entry e;
    // Holding the picture keeps it alive, so its address can't be reused by another object while
    // it is a key.
    e.picture = picture;
    e.size = picture->Width() > 0 ? glm::ivec2(picture->Width(), picture->Height()) : assets::PictureSize(picture->Bytes());
    return Add(picture.get(), std::move(e));
}

TextureId Named(const std::string& name) {
    if (name.empty()) return 0;
    auto& r = R();
    // Names are checked before any file is loaded, which is how a render texture's name is found.
    auto it = r.byName.find(name);
    if (it != r.byName.end()) return it->second;
    auto asset = std::dynamic_pointer_cast<assets::Texture>(assets::LoadNow(name));
    if (!asset) {
        r.byName[name] = 0;  // asked for every frame: look the file up once
        return 0;
    }
    TextureId id = Of(asset);
    r.byName[name] = id;
    return id;
}

TextureId OfImage(const CpuImage* image) {
    Entry e;
    // The image is borrowed, not owned: it must outlive its use through the entry.
    e.image = image;
    e.size = {image->width, image->height};
    return Add(image, std::move(e));
}

const Entry* Get(TextureId id) {
    auto& r = R();
    auto it = r.entries.find(id);
    // The pointer survives later registrations, since unordered_map keeps its elements in place,
    // but not the removal of this id.
    return it == r.entries.end() ? nullptr : &it->second;
}

void SetForgetHook(std::function<void(TextureId)> hook) { R().forget = std::move(hook); }

// Render textures register and unregister themselves.
TextureId AddTarget(const RenderTexture* t) {
    Entry e;
    e.target = t;
    e.size = {t->Width(), t->Height()};
    return Add(t, std::move(e));
}

void RemoveTarget(const RenderTexture* t, TextureId id) {
    if (g_reg.Peek() == nullptr) return;  // a texture outliving the registry's teardown
    auto& r = R();
    r.entries.erase(id);
    r.byObject.erase(t);
    r.byName.erase(t->Name());
    // Called last, when Get(id) already returns null.
    if (r.forget) r.forget(id);
}

void NameTarget(const std::string& name, TextureId id) { R().byName[name] = id; }

}  // namespace textures

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    // AddTarget() reads the size, which the initializers have set by now, and the name needs the
    // id: id 7 gives "rt:7".
    id_ = textures::AddTarget(this);
    name_ = "rt:" + std::to_string(id_);
    textures::NameTarget(name_, id_);
}

RenderTexture::~RenderTexture() { textures::RemoveTarget(this, id_); }

}  // namespace eng::render
