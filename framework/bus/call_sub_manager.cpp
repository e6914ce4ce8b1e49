#include "framework/bus/call_sub_manager.h"

#include "engine/core/log.h"

namespace Orvane {

CallSubManager::CallSubManager() = default;

CallSubManager::~CallSubManager() = default;

void CallSubManager::Register(std::string_view msgId, RequestFunc func) {
    std::string id(msgId);
    if (dic.count(id) > 0) {
        eng::log::Error("相同Call=====" + id);
        return;
    }
    dic.emplace(std::move(id), std::move(func));
}

void CallSubManager::UnRigster(std::string_view msgId) { dic.erase(std::string(msgId)); }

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
