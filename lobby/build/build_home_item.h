#pragma once

#include <map>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "data/config/shop_rows.h"
#include "data/save/shop_home_records.h"
#include "engine/render/material.h"
#include "framework/ui/a_behaviour.h"

namespace eng {
class GameObject;
class Transform;
namespace render {
class MeshRenderer;
}
}  // namespace eng

namespace Orvane {

class BuildHomeArea;

// A home of the 3D scene: one part per build step, named like the step's part name. It
// shows the built parts whole, the open step's part filled by what was paid, hides the
// rest, and greys out a home that cannot be worked on yet.
class BuildHomeItem : public ABehaviour {
public:
    BuildHomeItem() = default;
    BuildHomeItem(const BuildHomeItem& other);

    GameConfig::BuildType buildType = GameConfig::BuildType::Normal;
    float BlackCoefficient = 0.05f;
    float AutoRotateSpeed = 5.0f;

    void GameInit(::BuildHomeDataProess* proess, GameConfig::BuildType type);
    // Refreshes the whole model from its record.
    void Refresh();
    void Unlock(int step, bool isInit);
    void Lock(int step, bool isInit);
    void ShowNext(bool isInit, int buildId, bool isFull);
    // The paid share of `build` was written: fills its part, and finishes it when full.
    void UpdateProgress(int build);
    void TriggerBounce(int build);
    void SetColorToBlack();
    void RestoreOriginalColors();
    void LoadRole();
    void SwitchRole();
    void ShowOrHideredPoint(bool show);

    const std::vector<BuildHomeArea*>& BuildHomeAreas() const { return areas_; }
    ::BuildHomeDataProess* BuildHomeDataProess() const { return proess_; }
    // The part of a step, or null.
    BuildHomeArea* AreaOfStep(int step) const;
    BuildHomeArea* AreaNamed(const std::string& name) const;
    eng::GameObject* Background() const { return bg_; }
    eng::GameObject* Role() const { return role_; }
    bool IsGreyed() const { return !originalColors_.empty(); }

protected:
    void InitEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void DestroyView() override;

private:
    void InitComponent(bool forceInit);
    const GameConfig::Game_BuildCfg* RowOfStep(int step) const;
    float PaidShare(int step) const;
    void PauseRole(bool pause);

    ::BuildHomeDataProess* proess_ = nullptr;
    std::vector<BuildHomeArea*> areas_;
    bool isInitComponent_ = false;
    eng::GameObject* roleAnchor_ = nullptr;
    eng::GameObject* bg_ = nullptr;
    eng::GameObject* redPoint_ = nullptr;
    eng::GameObject* role_ = nullptr;
    bool isLoadRole_ = false;
    int curSkinId_ = -1;
    eng::render::MaterialPropertyBlock block_;
    // (material slot's material, renderer) -> (colour shown before the grey-out, slot)
    std::map<std::pair<const eng::render::Material*, eng::render::MeshRenderer*>, std::pair<glm::vec4, int>>
        originalColors_;
};

}  // namespace Orvane
