#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/assets.h"
#include "framework/core/singleton.h"

namespace Orvane {

enum class ResType { Sprite = 0, SpriteAtlas = 1, SceneObject = 2, Texture = 3 };

// One cached resource and the request it answers now.
class ResData {
public:
    // A path with "http://" or "https://" anywhere is a web address.
    static bool IsRemotePath(const std::string& path);

    ResType resType = ResType::Sprite;
    std::string Path;
    std::string Key;  // sprite name inside an atlas; empty for a whole picture
    int Owner = 0;
    std::function<void(const std::any&)> Callback;
    int RefCount = 0;
    std::shared_ptr<eng::assets::Asset> Content;
    bool IsRemote = false;
    eng::assets::LoadHandle Handle;

    // By type: a sprite (the whole picture, or the one named Key of an atlas), a fresh copy
    // of a template (GameObject*), or the asset itself. Empty when the content does not fit.
    std::any GetContent() const;
};

// A second loader, for resources built into the app: caches each path once, counts
// hand-outs per path, remembers which owner got which path, and gives back everything an
// owner got in one call. Loads complete on a later frame; a cached path answers at once.
class ResManager : public Singleton<ResManager> {
public:
    using Callback = std::function<void(const std::any&)>;

    ResManager() = default;
    ~ResManager();

    void Load(const std::string& path, int owner, Callback cb, ResType type);
    void Load(const std::string& path, const std::string& key, int owner, Callback cb, ResType type);
    // Gives back every hand-out recorded for the owner.
    void UnLoad(int owner);
    // Null when the path is not cached.
    ResData* GetCache(const std::string& path);

    // The address of a built-in resource path ("Icons/star" -> "Assets/Resources/Icons/star.png").
    static std::string ResourceAddress(const std::string& path);

private:
    void Init(ResData& data, const std::string& path, const std::string& key, int owner, Callback cb,
              ResType type);
    void Finish(ResData& data);
    void Complete(std::unique_ptr<ResData> data, const eng::assets::LoadHandle& handle);
    void DelRef(const std::string& path);

    std::unordered_map<std::string, std::unique_ptr<ResData>> Cache;
    std::unordered_map<int, std::vector<std::string>> KeyToCachePathList;
    // loads in flight, so a teardown can let go of them
    std::vector<ResData*> loading_;
};

}  // namespace Orvane
