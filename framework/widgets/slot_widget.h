#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/asset.h"
#include "engine/core/lazy.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/template/template.h"
#include "engine/ui/graphic.h"
#include "framework/assets/adr_res_manager.h"
#include "framework/core/quenra_logger.h"

// A later feature's widget in a page's plain slot: the first request loads the widget's
// template into the slot (its placeholder art gives way), later ones find it there.
namespace Orvane::slot_widget {

// What waits for a slot's widget to arrive, by slot: the latest request only (a widget shows
// one state); a request replaced meanwhile hears null.
template <typename W>
std::map<int, std::function<void(W*)>>& Waiting() {
    static eng::Lazy<std::map<int, std::function<void(W*)>>> waiting;
    return waiting.Get();
}

template <typename W>
std::function<void(W*)> Take(int slotId) {
    auto& waiting = Waiting<W>();
    const auto it = waiting.find(slotId);
    if (it == waiting.end()) return nullptr;
    auto fn = std::move(it->second);
    waiting.erase(it);
    return fn;
}

inline void ClearPlaceholder(eng::GameObject* slot) {
    if (auto* img = slot->GetComponent<eng::ui::Image>()) img->SetEnabled(false);
    for (int i = 0; i < slot->GetTransform()->ChildCount(); ++i)
        slot->GetTransform()->GetChild(i)->GetGameObject()->SetActive(false);
}

// Runs `use` with the slot's widget, loading it into the slot first when it has none; with
// null when the widget cannot be had. `tag` names the feature in log lines.
template <typename W>
void With(eng::GameObject* slot, const char* address, const char* tag, std::function<void(W*)> use) {
    using Quenra::Utils::QuenraLogger;
    if (slot == nullptr) {
        if (use) use(nullptr);
        return;
    }
    if (W* widget = slot->GetComponentInChildren<W>(true)) {
        if (use) use(widget);
        return;
    }
    const int id = slot->GetInstanceId();
    auto& waiting = Waiting<W>();
    if (auto it = waiting.find(id); it != waiting.end()) {
        auto replaced = std::exchange(it->second, std::move(use));
        if (replaced) replaced(nullptr);
        return;
    }
    waiting[id] = std::move(use);
    eng::Weak<eng::GameObject> weak(slot);
    const std::string key = address;
    const std::string logTag = tag;
    AdrRes::AdrResManager::LoadAssetAsync(
        key,
        [weak, id, key, logTag](const std::shared_ptr<eng::assets::Asset>& asset) {
            auto fn = Take<W>(id);
            W* widget = nullptr;
            auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(asset);
            if (eng::GameObject* target = weak.Get(); target != nullptr && tmpl) {
                ClearPlaceholder(target);
                std::string error;
                if (eng::GameObject* made = tmpl->Instantiate(target, &error)) {
                    widget = made->GetComponent<W>();
                } else {
                    QuenraLogger::LogError(logTag, key + ": " + error);
                }
            }
            AdrRes::AdrResManager::Release(key);
            if (fn) fn(widget);
        },
        [id, logTag](const std::string& address, const std::string& error) {
            QuenraLogger::LogError(logTag, address + ": " + error);
            if (auto fn = Take<W>(id)) fn(nullptr);
        });
}

}  // namespace Orvane::slot_widget
