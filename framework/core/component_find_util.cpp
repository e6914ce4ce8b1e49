#include "framework/core/component_find_util.h"

#include "engine/core/lazy.h"

namespace Orvane {
namespace {

using Cache = std::unordered_map<int, std::map<std::string, eng::Weak<eng::Object>, std::less<>>>;

eng::Lazy<Cache> g_cache;

Cache& cacheDic() { return g_cache.Get(); }

}  // namespace

eng::GameObject* ComponentFindUtil::Find(std::string_view path, const eng::Transform* transform) {
    if (transform == nullptr) return nullptr;
    if (auto* cached = dynamic_cast<eng::GameObject*>(GetCache(path, transform))) return cached;
    eng::Transform* child = transform->Find(path);
    if (child == nullptr) return nullptr;
    eng::GameObject* found = child->GetGameObject();
    SetCache(path, transform, found);
    return found;
}

void ComponentFindUtil::Destroy(const eng::Transform* transform) {
    if (transform != nullptr && g_cache.Peek() != nullptr) cacheDic().erase(transform->GetInstanceId());
}

int ComponentFindUtil::CachedCount(const eng::Transform* transform) {
    if (transform == nullptr || g_cache.Peek() == nullptr) return 0;
    auto it = cacheDic().find(transform->GetInstanceId());
    return it == cacheDic().end() ? 0 : static_cast<int>(it->second.size());
}

eng::Object* ComponentFindUtil::GetCache(std::string_view path, const eng::Transform* transform) {
    auto& cache = cacheDic();
    auto inner = cache.find(transform->GetInstanceId());
    if (inner == cache.end()) return nullptr;
    auto entry = inner->second.find(path);
    return entry == inner->second.end() ? nullptr : entry->second.Get();
}

void ComponentFindUtil::SetCache(std::string_view path, const eng::Transform* transform, eng::Object* obj) {
    auto& inner = cacheDic()[transform->GetInstanceId()];
    if (inner.find(path) == inner.end()) inner.emplace(std::string(path), eng::Weak<eng::Object>(obj));
}

}  // namespace Orvane
