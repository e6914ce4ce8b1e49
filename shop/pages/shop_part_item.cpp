/*
 * Gives the shop sections their shared behaviour: it resolves a section's ids to shop rows,
 * follows scene changes, switches the parent object on or off, and drops the bus registrations
 * when the view is destroyed.
 */
#include "shop/pages/shop_part_item.h"

#include <algorithm>

#include "data/config/config_data.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {

void ShopPartItem::SetData(const std::vector<int>& configIds, eng::GameObject* parentObj, const std::string& sceneVal) {
    Ids_ = configIds;
    parent = parentObj;
    scene = sceneVal;
    // Cleared ahead of the table check, so a missing table leaves no rows instead of stale ones.
    cfgs.clear();
    const auto& table = GameConfig::ConfigData::game_shop;
    if (!table) return;
    for (const auto* row : table->GetAllNoSort()) {
        if (std::find(Ids_.begin(), Ids_.end(), row->id) != Ids_.end()) cfgs.push_back(row);
    }
}

void ShopPartItem::UpdateShopPartScene(const std::string& sceneVal) {
    if (sceneVal.empty()) return;
    Quenra::Utils::QuenraLogger::Log("更新场景值 调用父函数更新" + sceneVal);
    scene = sceneVal;
}

void ShopPartItem::ParentHandle(bool isactive, bool /*isinit*/) {
    if (auto* go = parent.Get()) go->SetActive(isactive);
}

void ShopPartItem::DestroyView() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
    ABehaviour::DestroyView();
}

}  // namespace Orvane
