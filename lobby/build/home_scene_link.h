#pragma once

#include <string>

#include "data/config/shop_rows.h"
#include "data/save/shop_home_records.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

namespace Orvane {

// What the home-building rules ask of the 3D home scene. The scene implements it; the
// rules' tests put a recording one in its place, so the rules run without a renderer.
class HomeSceneLink {
public:
    virtual ~HomeSceneLink() = default;

    // The home in the centre slot and its progress entry (the record's own object), or
    // null while no home has been placed there.
    virtual BuildHomeDataProess* CurrentEntry() = 0;
    // Whether the scene holds a home in the next slot.
    virtual bool HasNextHome() = 0;

    // One tap on the part of `step`: its fragments bounce and the coins fly to it.
    virtual void TriggerBounce(int step) = 0;
    // `parentName` names the part being built; the scene finds its coin target.
    virtual void PlayCoinFlight(const std::string& parentName) = 0;
    // The paid share of `step` was written: the part fills (and finishes when full).
    virtual void UpdateProgress(int step) = 0;
    // The current home was completed: the next home comes out of grey with its first part.
    virtual void WakeNextHome() = 0;

    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual bool CheckLast() = 0;
    virtual bool CheckNext() = 0;
    virtual void OnclickLast() = 0;
    virtual void OnclickNext() = 0;
    virtual void JumpByGroup(int group, GameConfig::BuildType type) = 0;
    // Tweens the scene camera's orthographic size over 0.5 s.
    virtual void SetCameraSize(float size) = 0;
    // Whether the part of that name exists on the current home.
    virtual bool HasArea(const std::string& parentName) = 0;
    // The current home's red point.
    virtual void ShowRedPoint(bool show) = 0;
    // Where the part of that name stands on the current home (its first object), or null.
    virtual eng::Transform* AreaPoint(const std::string& /*parentName*/) { return nullptr; }
    // The camera the homes are seen through, or null.
    virtual eng::Camera* SceneCamera() { return nullptr; }
};

}  // namespace Orvane
