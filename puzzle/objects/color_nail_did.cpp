/*
 * Files nail pointers, which it does not own, under their colour in a vector of pairs searched
 * front to back. A nail is looked up by the ColorType it has at the time of the call, so it must
 * be removed before its colour changes.
 */
#include "puzzle/objects/color_nail_did.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "puzzle/objects/nail_obj.h"

namespace Orvane {

// Empties the lists but keeps the colour entries, and with them their order.
void ColorNailDid::Clear() {
    for (auto& [color, list] : dic_) list.clear();
}

void ColorNailDid::TryAddNailObj(NailObj* nail) {
    if (!nail) return;
    for (auto& [color, list] : dic_) {
        if (color == nail->ColorType) {
            list.push_back(nail);
            return;
        }
    }
    dic_.emplace_back(nail->ColorType, std::vector<NailObj*>{});
    dic_.back().second.reserve(10);
    dic_.back().second.push_back(nail);
}

void ColorNailDid::TryRemoveNailObj(NailObj* nail) {
    if (!nail) return;
    for (auto& [color, list] : dic_) {
        if (color != nail->ColorType) continue;
        auto it = std::find(list.begin(), list.end(), nail);
        if (it != list.end()) list.erase(it);
        return;
    }
}

// An empty list means the colour was seen but has no nails left. Adding a new colour may move the
// entries, so don't keep the pointer across TryAddNailObj.
const std::vector<NailObj*>* ColorNailDid::GetNailObjsByColor(MatchColorType color) const {
    for (const auto& [c, list] : dic_) {
        if (c == color) return &list;
    }
    return nullptr;
}

std::string ColorNailDid::ToString() const {
    std::string text = "ColorNailDid 内容:\n";
    int total = 0;
    for (const auto& [color, list] : dic_) {
        text += fmt::format("颜色类型: {0}\n钉子对象:\n", static_cast<int>(color));
        for (NailObj* nail : list) text += nail->GetGameObject()->Name() + "\n";
        text += "\n";
        total += static_cast<int>(list.size());
    }
    return text + fmt::format("钉子对象总数: {0}", total);
}

}  // namespace Orvane
