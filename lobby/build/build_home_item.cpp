/*
 * Shows one home in the scene and keeps its look in step with a progress entry. GameInit binds the
 * entry, then Refresh colours the home as a whole and sets each step's area to unlocked, next or
 * locked. A step reaches its area through the game_build row for the home's group, whose
 * ParentName is the name of the area's object. UpdateProgress and TriggerBounce change single
 * areas between refreshes, and bus messages bring wins, home switches and skin changes.
 */
#include "lobby/build/build_home_item.h"

#include <string>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/system_unlock.h"
#include "engine/anim/animation.h"
#include "engine/anim/particle_system.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "lobby/build/build_home_area.h"
#include "lobby/build/build_home_controller.h"

namespace Orvane {
namespace {

using Events = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;

// Looks at direct children only and returns the first match; go must not be null.
eng::GameObject* Child(eng::GameObject* go, std::string_view name) {
    for (int i = 0; i < go->ChildCount(); ++i)
        if (go->GetChild(i)->Name() == name) return go->GetChild(i);
    return nullptr;
}

// An empty name stands for a table that is not loaded or a skin without a row; LoadRole stops on
// it.
std::string RoleTemplate(int skinId) {
    const auto& skins = GameConfig::ConfigData::game_skin;
    const auto* row = skins ? skins->GetById(skinId, false) : nullptr;
    return row ? row->TemplateName : std::string();
}

int PlayerSkin() {
    return DataSaveManager::instance().GetData<PlayerSaveData>()->currentSkinId;
}

}  // namespace

// a copy is collected afresh: nothing it points at belongs to it
BuildHomeItem::BuildHomeItem(const BuildHomeItem& other)
    : ABehaviour(other), buildType(other.buildType), BlackCoefficient(other.BlackCoefficient),
      AutoRotateSpeed(other.AutoRotateSpeed) {}

// OnDisable does not undo this registration, unlike the three made in OnEnable.
void BuildHomeItem::InitEvent() {
    ABehaviour::InitEvent();
    PubSubManager::instance().Register(Events::EventId_Skin_SetCurrentSkinId, *this,
                                       PayloadHandler([this](const std::any&) { SwitchRole(); }, this, 1));
}

// Each message registered here is also in OnDisable's list. One added here alone would be
// registered again on every enable.
void BuildHomeItem::OnEnable() {
    auto& bus = PubSubManager::instance();
    bus.Register(Events::EventId_Game_LevelWinEnd, *this, PayloadHandler([this](const std::any&) { Refresh(); }, this, 2));
    bus.Register(Events::EventId_Home_Build_SwitchStart, *this,
                 PayloadHandler([this](const std::any&) { PauseRole(true); }, this, 3));
    bus.Register(Events::EventId_Home_Build_SwitchEnd, *this,
                 PayloadHandler([this](const std::any&) { PauseRole(false); }, this, 4));
    // Before GameInit there is no entry to compare. A mismatch is only logged; nothing is
    // corrected.
    if (proess_ != nullptr) {
        const bool same = buildType == BuildHomeController::instance().CurBuildHomeType();
        QuenraLogger::Log(fmt::format("当前建筑类型：{0} ,是否与当前建筑线一致: {1}",
                                      buildType == GameConfig::BuildType::Normal ? "Normal" : "TimeLimit",
                                      same ? "True" : "False"));
        if (!same) QuenraLogger::LogError("错误！不应该不一样的");
    }
}

void BuildHomeItem::OnDisable() {
    auto& bus = PubSubManager::instance();
    const int id = GetInstanceId();
    for (const char* msg : {Events::EventId_Game_LevelWinEnd, Events::EventId_Home_Build_SwitchStart,
                            Events::EventId_Home_Build_SwitchEnd})
        bus.unRegister(msg, id);
}

void BuildHomeItem::DestroyView() {
    ABehaviour::DestroyView();
}

// Collects areas and anchors once, since GameInit passes false each time. A forced call collects
// them again but keeps the red point already made, so there is never a second one.
void BuildHomeItem::InitComponent(bool forceInit) {
    if (isInitComponent_ && !forceInit) return;
    isInitComponent_ = true;
    eng::GameObject* go = GetGameObject();
    areas_.clear();
    go->GetComponentsInChildren(areas_, true);
    roleAnchor_ = Child(go, "role");
    bg_ = Child(go, "bg");
    if (bg_ != nullptr) bg_->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    if (roleAnchor_ != nullptr && redPoint_ == nullptr) {
        redPoint_ = eng::GameObject::Create("redPoint", roleAnchor_);
        auto* sprite = redPoint_->AddComponent<eng::render::SpriteRenderer>();
        sprite->SetSpriteName("Build/icon_remind");
        eng::Transform* t = redPoint_->GetTransform();
        t->SetLocalPosition({-0.5f, 1.3f, 0.0f});
        t->SetLocalScale(glm::vec3(1.5f));
        t->SetLocalEulerAngles({35.0f, 180.0f, 0.0f});
        redPoint_->SetLayer(eng::layers::kBuildHomeObj);
        redPoint_->SetActive(false);
    }
    for (BuildHomeArea* area : areas_) area->Init();
}

// The order matters: Refresh needs the collected areas, and its row lookups use both the entry and
// the kind. The entry is kept as a pointer, so it must stay at the same address for as long as
// this home uses it.
void BuildHomeItem::GameInit(::BuildHomeDataProess* proess, GameConfig::BuildType type) {
    InitComponent(false);
    proess_ = proess;
    buildType = type;
    Refresh();
}

const GameConfig::Game_BuildCfg* BuildHomeItem::RowOfStep(int step) const {
    const auto& table = GameConfig::ConfigData::game_build;
    if (!table || proess_ == nullptr) return nullptr;
    return table->GetConfigByStep({proess_->Group, step}, buildType);
}

BuildHomeArea* BuildHomeItem::AreaNamed(const std::string& name) const {
    for (BuildHomeArea* area : areas_)
        if (area->GetGameObject()->Name() == name) return area;
    return nullptr;
}

// Null when the step has no row or no area bears its name; callers then skip the step.
BuildHomeArea* BuildHomeItem::AreaOfStep(int step) const {
    const GameConfig::Game_BuildCfg* row = RowOfStep(step);
    return row ? AreaNamed(row->ParentName) : nullptr;
}

// Paid amount over cost, so 12 of 30 gives 0.4. It is not capped: 120 recorded against a cost of
// 100 gives 1.2, which is why UpdateProgress tests for 1 or more. Text that does not parse as a
// number counts as nothing paid.
float BuildHomeItem::PaidShare(int step) const {
    const GameConfig::Game_BuildCfg* row = RowOfStep(step);
    if (row == nullptr || proess_ == nullptr) return 0.0f;
    auto it = proess_->BuildIdCostMoneyDic.find(std::to_string(step));
    if (it == proess_->BuildIdCostMoneyDic.end()) return 0.0f;
    // Avoids dividing by zero. A free step counts as paid only once it has a recorded payment,
    // because a missing one has already returned 0.
    if (row->enableCost <= 0) return 1.0f;
    try {
        return std::stof(it->second) / static_cast<float>(row->enableCost);
    } catch (...) {
        return 0.0f;
    }
}

void BuildHomeItem::Refresh() {
    if (proess_ == nullptr) return;
    const auto& table = GameConfig::ConfigData::game_build;
    if (!table) return;
    auto& homes = BuildHomeController::instance();
    const int last = table->GetMaxLevelByGroup(proess_->Group, buildType);
    const bool workable = homes.IsUnlockByGroup(proess_->Group, buildType);
    // Colours and the role need both conditions. The open step needs only workable; while the
    // system is locked it is shown full instead of with its paid share.
    const bool unlocked = SystemUnlock::IsSystemUnlock(SystemUnlockType::Build);
    if (workable && unlocked) {
        RestoreOriginalColors();
        LoadRole();
    } else {
        SetColorToBlack();
    }
    // With BuildId 1 and last 3, steps 0 and 1 are unlocked, 2 is shown as next and 3 is locked.
    // If the home is not workable, step 2 is locked as well.
    for (int step = 0; step <= last; ++step) {
        if (step <= proess_->BuildId)
            Unlock(step, false);
        else if (step == proess_->BuildId + 1 && workable)
            ShowNext(true, -1, !unlocked);
        else
            Lock(step, true);
    }
}

void BuildHomeItem::Unlock(int step, bool isInit) {
    // Step 0 leaves the dark tint alone, so a home with nothing built stays black. From step 1 on
    // the colours come back, even if Refresh has just darkened the home.
    if (step >= 1) RestoreOriginalColors();
    BuildHomeArea* area = AreaOfStep(step);
    if (area == nullptr) return;
    area->PlayAnim();
    area->IEAnimateUnlock(isInit);
    area->SetTotalFragmentProgress(1.0f, isInit);
}

void BuildHomeItem::Lock(int step, bool isInit) {
    BuildHomeArea* area = AreaOfStep(step);
    if (area == nullptr) return;
    area->Lock();
    area->SetTotalFragmentProgress(0.0f, isInit);
}

// A buildId of -1 means the step after the last finished one. An area already on show is left as
// it is, so repeated refreshes do not restart its animation.
void BuildHomeItem::ShowNext(bool isInit, int buildId, bool isFull) {
    if (proess_ == nullptr) return;
    const int step = buildId == -1 ? proess_->BuildId + 1 : buildId;
    BuildHomeArea* area = AreaOfStep(step);
    if (area == nullptr || area->IsOnShow) return;
    area->IEAnimateShowNext(isInit);
    area->SetTotalFragmentProgress(isFull ? 1.0f : PaidShare(step), isInit);
}

void BuildHomeItem::UpdateProgress(int build) {
    BuildHomeArea* area = AreaOfStep(build);
    const float progress = PaidShare(build);
    if (area == nullptr) return;
    area->SetTotalFragmentProgress(progress, false);
    // At 29 of 30 only the fill changes; at 30 of 30 the finish follows. A share of 1 or more also
    // proves that the entry is bound, which the lines below rely on.
    if (progress < 1.0f) return;
    const auto& table = GameConfig::ConfigData::game_build;
    // The step is named outright, so the right area opens whether or not BuildId has moved on yet.
    // After the last step there is nothing to open.
    if (table && build < table->GetMaxLevelByGroup(proess_->Group, buildType)) ShowNext(false, build + 1, false);
    area->PlayJumpEffect([area] {
        area->PlayAnim();
        area->PlayEffect();
    });
}

void BuildHomeItem::TriggerBounce(int build) {
    if (BuildHomeArea* area = AreaOfStep(build))
        for (BuildHomeFragment* f : area->buildObjAndTXs) f->TriggerBounce();
}

// Darkens through each renderer's property block and leaves the material untouched, because other
// renderers may share it.
void BuildHomeItem::SetColorToBlack() {
    for (BuildHomeArea* area : areas_) {
        for (BuildHomeFragment* f : area->buildObjAndTXs) {
            eng::render::MeshRenderer* r = f->Renderer();
            if (r == nullptr) continue;
            const auto& materials = r->SharedMaterials();
            for (int i = 0; i < static_cast<int>(materials.size()); ++i) {
                const eng::render::Material* m = materials[i].get();
                if (m == nullptr) continue;
                const auto key = std::make_pair(m, r);
                // A pair is recorded once until the colours are restored. Without this a second
                // call would save the dark tint as the original: at a coefficient of 0.5, a home
                // would come back at half brightness.
                if (originalColors_.count(key) != 0) continue;
                r->GetPropertyBlock(block_, i);
                // the colour it shows: the block's own tint over the material's
                const glm::vec4 shown = block_.Has("_Color") ? block_.GetColor("_Color") : m->Color();
                // Recorded before the water check, so that RestoreOriginalColors also finds the
                // water objects it has to switch on again. The slot index is kept because the
                // block is set per material slot.
                originalColors_[key] = {shown, i};
                if (m->Name().find("Water") != std::string::npos) {
                    f->GetGameObject()->SetActive(false);
                    continue;
                }
                block_.SetColor("_Color", shown * BlackCoefficient);
                r->SetPropertyBlock(block_, i);
            }
        }
    }
}

// Does nothing when no colours are recorded, so Refresh and Unlock can call it freely. The keys
// are plain pointers, so the renderers must still exist.
void BuildHomeItem::RestoreOriginalColors() {
    for (const auto& [key, value] : originalColors_) {
        const auto& [material, renderer] = key;
        // Reads the current block first, so that only the colour is replaced and other properties
        // survive.
        renderer->GetPropertyBlock(block_, value.second);
        if (material->Name().find("Water") != std::string::npos) {
            renderer->GetGameObject()->SetActive(true);
        } else {
            block_.SetColor("_Color", value.first);
        }
        renderer->SetPropertyBlock(block_, value.second);
    }
    // Emptied so that the next darkening records the colours afresh.
    originalColors_.clear();
}

void BuildHomeItem::LoadRole() {
    if (isLoadRole_ || roleAnchor_ == nullptr) return;
    // Set before the load is requested, so another Refresh does not ask for a second role while
    // the first is on its way.
    isLoadRole_ = true;
    curSkinId_ = PlayerSkin();
    const std::string name = RoleTemplate(curSkinId_);
    if (name.empty()) return;
    // The home may be destroyed before the template arrives; the weak reference turns the callback
    // into a no-op then.
    eng::Weak<BuildHomeItem> self(this);
    ResLoader::Load3DRole(name, [self](std::shared_ptr<eng::tmpl::Template> tmpl) {
        BuildHomeItem* home = self.Get();
        if (home == nullptr || tmpl == nullptr) return;
        home->role_ = tmpl->Instantiate(home->roleAnchor_);
        if (home->role_ == nullptr) return;
        home->role_->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
        home->role_->GetTransform()->SetLocalEulerAngles(glm::vec3(0.0f));
    });
}

void BuildHomeItem::SwitchRole() {
    // a home whose role load has not started takes the new skin when it does
    if (!isLoadRole_ || role_ == nullptr || curSkinId_ == PlayerSkin()) return;
    eng::Destroy(role_);
    role_ = nullptr;
    // Must come before LoadRole, which overwrites curSkinId_ with the new skin; the old role could
    // not be named for release afterwards.
    ResLoader::Release3DRole(RoleTemplate(curSkinId_));
    // Without this LoadRole would return at once and the home would be left without a role.
    isLoadRole_ = false;
    LoadRole();
}

// Has no effect until a role has been loaded. Particle objects are switched off and on, while the
// animation is stopped and played.
void BuildHomeItem::PauseRole(bool pause) {
    if (role_ == nullptr) return;
    for (auto* p : role_->GetComponentsInChildren<eng::anim::ParticleSystem>(true)) p->GetGameObject()->SetActive(!pause);
    if (auto* anim = role_->GetComponent<eng::anim::Animation>()) {
        if (pause)
            anim->Stop();
        else
            anim->Play();
    }
}

void BuildHomeItem::ShowOrHideredPoint(bool show) {
    // A home without a "role" child never got a red point.
    if (redPoint_ != nullptr) redPoint_->SetActive(show);
}

}  // namespace Orvane
