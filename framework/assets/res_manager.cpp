#include "framework/assets/res_manager.h"

#include <algorithm>
#include <regex>

#include "engine/core/log.h"
#include "engine/system/resources.h"
#include "engine/template/template.h"

namespace Orvane {

bool ResData::IsRemotePath(const std::string& path) {
    static const std::regex remote("http.?://");
    return std::regex_search(path, remote);
}

std::any ResData::GetContent() const {
    switch (resType) {
        case ResType::Sprite:
            if (Key.empty()) {
                if (auto texture = std::dynamic_pointer_cast<eng::assets::Texture>(Content))
                    return texture->WholeSprite();
                if (auto sprite = std::dynamic_pointer_cast<eng::assets::Sprite>(Content)) return sprite;
                return {};
            }
            if (auto atlas = std::dynamic_pointer_cast<eng::assets::SpriteAtlas>(Content)) {
                if (auto sprite = atlas->GetSprite(Key)) return sprite;
            }
            return {};
        case ResType::SceneObject:
            if (auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(Content))
                return tmpl->Instantiate();
            return {};
        case ResType::SpriteAtlas:
            if (auto atlas = std::dynamic_pointer_cast<eng::assets::SpriteAtlas>(Content)) return atlas;
            return {};
        case ResType::Texture:
            if (auto texture = std::dynamic_pointer_cast<eng::assets::Texture>(Content)) return texture;
            return {};
    }
    return {};
}

ResManager::~ResManager() {
    for (auto& [path, data] : Cache) {
        if (data->Handle.IsValid()) eng::assets::Release(data->Handle);
    }
    for (ResData* data : loading_) {
        eng::assets::Release(data->Handle);  // its completion must not run on a gone manager
        delete data;
    }
}

std::string ResManager::ResourceAddress(const std::string& path) {
    const auto resolved = eng::resources::Resolve(path);
    if (resolved) {
        std::error_code ec;
        const auto rel = std::filesystem::relative(*resolved, eng::assets::Root(), ec);
        if (!ec && !rel.empty() && *rel.begin() != "..") return "Assets/" + rel.generic_string();
    }
    // not a file of the built-in folder: an address that fails on a later frame
    return "Assets/Resources/" + path;
}

void ResManager::Load(const std::string& path, int owner, Callback cb, ResType type) {
    Load(path, "", owner, std::move(cb), type);
}

void ResManager::Load(const std::string& path, const std::string& key, int owner, Callback cb, ResType type) {
    if (auto it = Cache.find(path); it != Cache.end()) {
        Init(*it->second, path, key, owner, std::move(cb), type);
        Finish(*it->second);
        return;
    }
    auto data = std::make_unique<ResData>();
    Init(*data, path, key, owner, std::move(cb), type);
    if (data->IsRemote) {
        // no web download is built in: a web resource is never delivered
        eng::log::Error("Load Remot Resource Error URL =" + path);
        return;
    }
    ResData* raw = data.release();
    loading_.push_back(raw);
    eng::assets::LoadHandle handle = eng::assets::LoadAsync(ResourceAddress(path));
    raw->Handle = handle;
    handle.OnCompleted([this, raw](const eng::assets::LoadHandle& done) {
        loading_.erase(std::remove(loading_.begin(), loading_.end(), raw), loading_.end());
        Complete(std::unique_ptr<ResData>(raw), done);
    });
}

void ResManager::Init(ResData& data, const std::string& path, const std::string& key, int owner, Callback cb,
                      ResType type) {
    data.Path = path;
    data.Key = key;
    data.Owner = owner;
    data.resType = type;
    data.IsRemote = ResData::IsRemotePath(path);
    if (cb) {
        data.Callback = [&data, cb = std::move(cb)](const std::any&) { cb(data.GetContent()); };
    }
}

void ResManager::Finish(ResData& data) {
    data.RefCount += 1;
    KeyToCachePathList[data.Owner].push_back(data.Path);
    auto callback = std::move(data.Callback);
    data.Callback = nullptr;
    if (callback) callback({});
}

void ResManager::Complete(std::unique_ptr<ResData> data, const eng::assets::LoadHandle& handle) {
    if (handle.GetStatus() == eng::assets::Status::Succeeded) data->Content = handle.Result();
    data->Handle = {};
    if (auto it = Cache.find(data->Path); it != Cache.end()) {
        // a second load of a path already cached: its hand-out counts on the cached record
        if (handle.IsValid()) eng::assets::Release(handle);
        ResData& cached = *it->second;
        data->Content = cached.Content;
        cached.RefCount += 1;
        KeyToCachePathList[data->Owner].push_back(data->Path);
        if (data->Callback) data->Callback({});
        return;
    }
    data->Handle = handle;
    ResData& stored = *data;
    Cache.emplace(stored.Path, std::move(data));
    Finish(stored);
}

void ResManager::DelRef(const std::string& path) {
    auto it = Cache.find(path);
    if (it == Cache.end()) return;
    ResData& data = *it->second;
    data.RefCount -= 1;
    if (data.RefCount > 0) return;
    if (data.Handle.IsValid()) eng::assets::Release(data.Handle);
    Cache.erase(it);
}

void ResManager::UnLoad(int owner) {
    auto it = KeyToCachePathList.find(owner);
    if (it == KeyToCachePathList.end()) return;
    const std::vector<std::string> paths = std::move(it->second);
    KeyToCachePathList.erase(it);
    for (const auto& path : paths) DelRef(path);
}

ResData* ResManager::GetCache(const std::string& path) {
    auto it = Cache.find(path);
    return it == Cache.end() ? nullptr : it->second.get();
}

}  // namespace Orvane
