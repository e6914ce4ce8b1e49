#pragma once

#include <functional>
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/weak.h"
#include "engine/tween/tween.h"
#include "framework/ui/a_behaviour.h"
#include "lobby/build/home_scene_link.h"

namespace eng {
class Camera;
class GameObject;
class Transform;
}  // namespace eng

namespace Orvane {

class BuildHomeController;
class BuildHomeItem;

// The flying coin of a build tap.
class BuildHomeCoin : public eng::Component {
public:
    BuildHomeCoin() = default;
    BuildHomeCoin(const BuildHomeCoin& o) : eng::Component(o) {}
};

// The 3D view behind the home tab: the homes of the current kind in three slots (the
// previous, the current and the next group), swiped and jumped between, the slow turn of
// the shown home and the coins of each build tap.
class BuildHomeManager : public ABehaviour, public HomeSceneLink {
public:
    enum class Slot { Last = 0, Current = 1, Next = 2 };

    BuildHomeManager() = default;
    BuildHomeManager(const BuildHomeManager& o);

    float duration = 1.0f;
    float maxOffsetY = 1.0f;
    float maxOffsetX = 1.0f;
    float midHeight = 11.0f;
    int gN = 2;

    void Init(BuildHomeController* controller);
    void ShowHome();
    void CloseHome();
    bool IsOnShow() const { return isOnShow_; }

    BuildHomeItem* SlotHome(Slot slot) const { return slots_[static_cast<int>(slot)]; }
    const std::vector<BuildHomeItem*>& BuildHomeItems() const { return homes_; }
    eng::Camera* Camera() const { return camera_; }
    eng::Transform* Anchor(Slot slot) const { return anchors_[static_cast<int>(slot)]; }
    eng::Transform* PoolTransform() const { return pool_; }
    // Raised after every forward swipe.
    std::function<void()> OnCilckNextEvent;
    // Where the coins start, in world space (the build button seen by the scene camera);
    // without one they rise from below the current home.
    std::function<glm::vec3()> coinStart;

    void PlayCostCointAnim(eng::Transform* endTransform);
    void OnGmJumpByGroup(int group, GameConfig::BuildType type);

    // HomeSceneLink
    BuildHomeDataProess* CurrentEntry() override;
    bool HasNextHome() override { return SlotHome(Slot::Next) != nullptr; }
    void TriggerBounce(int step) override;
    void PlayCoinFlight(const std::string& parentName) override;
    void UpdateProgress(int step) override;
    void WakeNextHome() override;
    void Show() override { ShowHome(); }
    void Close() override { CloseHome(); }
    bool CheckLast() override { return SlotHome(Slot::Last) != nullptr; }
    bool CheckNext() override { return SlotHome(Slot::Next) != nullptr; }
    void OnclickLast() override;
    void OnclickNext() override;
    void JumpByGroup(int group, GameConfig::BuildType type) override;
    void SetCameraSize(float size) override;
    bool HasArea(const std::string& parentName) override;
    void ShowRedPoint(bool show) override;
    eng::Transform* AreaPoint(const std::string& parentName) override;
    eng::Camera* SceneCamera() override { return camera_; }

protected:
    void Update() override;
    void DestroyView() override;

private:
    void InitHome();
    void Refresh3ByCurrentGroud(BuildHomeDataProess* proess);
    // Places the group's home into a slot (or the pool, for a preload). A home that arrives
    // after its slot was asked for another one goes to the pool instead.
    void CreateOrLoadBHItem(int group, BuildHomeDataProess* proess, int slot);
    void Place(BuildHomeItem* home, int slot);
    void ToPool(BuildHomeItem* home);
    void SetBackground(BuildHomeItem* home, bool shown);
    void UpdateCurSelectGroup(int group);
    void StartAutoRotate();
    void PlaceNeighbour(int slot, int group);
    // The home of `incoming` moves to the centre, the centre one to `outgoing`.
    void Swipe(Slot incoming, Slot outgoing);
    void GetOrCreateCoin(std::function<void(eng::GameObject*)> ready);

    static constexpr int kPoolSlot = -1;
    BuildHomeController* controller_ = nullptr;
    eng::Transform* anchors_[3] = {nullptr, nullptr, nullptr};
    eng::Transform* pool_ = nullptr;
    eng::Transform* coinPool_ = nullptr;
    eng::Transform* bgs_ = nullptr;
    eng::Transform* coinPoint_ = nullptr;
    eng::Camera* camera_ = nullptr;
    BuildHomeItem* slots_[3] = {nullptr, nullptr, nullptr};
    int slotTokens_[3] = {0, 0, 0};
    // group -> (slot, token) of the latest request while its home loads
    std::map<int, std::pair<int, int>> loading_;
    std::vector<BuildHomeItem*> homes_;
    bool isOnShow_ = false;
    bool isInitHome_ = false;
    double autoRotateStartTime_ = 0.0;
    bool isAutoRotating_ = false;
    eng::tween::Tween currentTween_;
    bool rotationStarted_ = false;
    double lastPlayTimer_ = -1.0;
};

}  // namespace Orvane
