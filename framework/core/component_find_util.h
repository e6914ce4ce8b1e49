#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"

namespace Orvane {

// Child lookups cached per transform (by its id). A cached object that has been
// destroyed counts as absent; an occupied path is never re-cached, so such a path
// is looked up afresh on every call. Destroy forgets a transform's lookups.
class ComponentFindUtil {
public:
    static eng::GameObject* Find(std::string_view path, const eng::Transform* transform);

    template <typename T>
    static T* Find(std::string_view path, const eng::Transform* transform) {
        if (transform == nullptr) return nullptr;
        if (auto* cached = dynamic_cast<T*>(GetCache(path, transform))) return cached;
        eng::Transform* child = transform->Find(path);
        if (child == nullptr) return nullptr;
        T* found = child->GetComponent<T>();
        if (found != nullptr) SetCache(path, transform, found);
        return found;
    }

    static void Destroy(const eng::Transform* transform);

    // Number of lookups held for a transform; for tests.
    static int CachedCount(const eng::Transform* transform);

private:
    static eng::Object* GetCache(std::string_view path, const eng::Transform* transform);
    static void SetCache(std::string_view path, const eng::Transform* transform, eng::Object* obj);
};

}  // namespace Orvane
