#include "framework/bus/call_sub_manager.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "framework/bus/pub_sub_runner.h"

namespace Orvane {

CallSubManager::CallSubManager() {
    auto* object = eng::GameObject::Create("CallSubManager");
    object->AddComponent<CallSubRunner>();
    eng::DontDestroyOnLoad(object);
    runner_ = object;
}

CallSubManager::~CallSubManager() {
    if (auto* object = runner_.Get()) eng::DestroyImmediate(object);
}

void CallSubManager::Register(std::string_view msgId, RequestFunc func) {
    std::string id(msgId);
    if (dic.count(id) > 0) {
        eng::log::Error("相同Call=====" + id);
        return;
    }
    dic.emplace(std::move(id), std::move(func));
}

void CallSubManager::UnRigster(std::string_view msgId) {
    dic.erase(std::string(msgId));
}

std::any CallSubManager::Call(std::string_view msgId, const std::any& o) {
    auto it = dic.find(std::string(msgId));
    if (it == dic.end() || !it->second) {
        eng::log::Error("不存在Call=====" + std::string(msgId));
        return {};
    }
    // copied, so a function that unregisters itself finishes safely
    auto func = it->second;
    return func(o);
}

}  // namespace Orvane
