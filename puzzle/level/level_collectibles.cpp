// The level driver's event collectibles, spawned on nails and cleared with the level.

#include "puzzle/level/level_manager.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "framework/assets/res_loader.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "puzzle/level/level_manager_state.h"
#include "puzzle/objects/nail_obj.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;
using level_detail::S;

// Shuffles the nails and gives each accepted one a collectible, until either the queue or the
// nails run out. With five queued infos and three accepted nails, three are placed and the other
// two go with the local queue.
void LevelManager::StartSpawnCollection(const std::vector<NailObj*>& nails) {
    if (!S().collectionInfos) {
        QuenraLogger::Log(TAG, "收集活动未接入，不放收集物");
        return;
    }
    std::deque<CollectionInfo> queue;
    for (const CollectionInfo& info : S().collectionInfos()) queue.push_back(info);
    if (queue.empty()) return;
    // Captured by the delivery callback below: if the driver's number has changed by the time the
    // object arrives, the object is destroyed rather than attached to a nail.
    const int generation = loadGeneration_;
    for (NailObj* nail : Utils::RandomSortList(nails)) {
        if (queue.empty()) break;
        // Checked before the queue is popped, so a skipped nail does not use up an info.
        if (!nail || nail->RaySphere(true)) continue;
        const CollectionInfo info = queue.front();
        queue.pop_front();
        auto& pool = collectionObjPoolDic_[info.id];
        // objects destroyed with their nail leave the pool
        std::erase_if(pool, [](const eng::Weak<eng::GameObject>& o) { return !o; });
        eng::GameObject* reuse = nullptr;
        for (const auto& o : pool) {
            // The purge above removed the empty handles, which is why o can be dereferenced here.
            // An inactive object is one that ClearAllCollection put away.
            if (!o->ActiveSelf()) reuse = o.Get();
        }
        if (reuse) {
            CollectionObjInit(reuse, info, nail);
        } else {
            eng::Weak<NailObj> weakNail(nail);
            // the driver may go with its scene before the collectible arrives
            eng::Weak<LevelManager> self(this);
            // Captures info by value because the loop's copy may be gone when a late load calls
            // back.
            auto made = [self, info, weakNail, generation](eng::GameObject* obj) {
                if (!obj) return;
                LevelManager* driver = self.Get();
                if (driver == nullptr || generation != driver->loadGeneration_ || !weakNail) {
                    eng::Destroy(obj);
                    return;
                }
                if (driver->collectionParent) obj->GetTransform()->SetParent(driver->collectionParent, false);
                driver->collectionObjPoolDic_[info.id].emplace_back(obj);
                driver->CollectionObjInit(obj, info, weakNail.Get());
            };
            if (S().collectibleMaker) {
                S().collectibleMaker(info.templatePath, made);
            } else {
                ResLoader::LoadItemCollect(info.templatePath, [made](std::shared_ptr<eng::tmpl::Template> tmpl) {
                    if (tmpl) made(tmpl->Instantiate());
                });
            }
        }
        QuenraLogger::Log(fmt::format("收集物创建----{0}----{1}", info.id, info.templatePath));
    }
}

void LevelManager::CollectionObjInit(eng::GameObject* obj, const CollectionInfo& info, NailObj* nail) {
    auto* collect = obj->GetComponent<CollectionObj>();
    if (!collect) collect = obj->AddComponent<CollectionObj>();
    obj->SetActive(true);
    eng::Transform* t = obj->GetTransform();
    // Sharing the nail's parent puts both in the same space, so the nail's local scale copied
    // below gives the collectible the same size.
    t->SetParent(nail->GetTransform()->GetParent(), true);
    collect->Init(info, collectionParent);
    t->SetUp(nail->GetTransform()->Forward());
    // Up has just been set to the nail's forward, so this must follow SetUp. At an x scale of 2
    // the offset is 0.3 against that direction.
    t->SetPosition(nail->rayPoint->Position() - t->Up() * 0.15f * nail->rayPoint->LossyScale().x);
    t->SetLocalScale(nail->GetTransform()->LocalScale());
    t->SetParent(nail->GetTransform(), true);
}

// Hides the objects instead of destroying them, so the next spawn can reuse them by id. Moving
// them to collectionParent takes them off nails that may be destroyed.
void LevelManager::ClearAllCollection() {
    for (auto& [id, pool] : collectionObjPoolDic_) {
        std::erase_if(pool, [](const eng::Weak<eng::GameObject>& o) { return !o; });
        for (const auto& o : pool) {
            o->SetActive(false);
            if (collectionParent) o->GetTransform()->SetParent(collectionParent, true);
        }
    }
}

}  // namespace Orvane
