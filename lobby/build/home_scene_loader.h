#pragma once

namespace Orvane {

class BuildHomeManager;

// Shows the 3D home scene, loading it on the first call behind the loading page. The load
// and the placing of the current home give up after `kHomeSceneTimeoutSeconds` (unscaled):
// the loading page closes, the failure is logged and the next call tries again.
inline constexpr float kHomeSceneTimeoutSeconds = 5.0f;
void ShowHomeScene();
// The scene root once loaded, else null.
BuildHomeManager* HomeScene();
// Whether a load is running now.
bool IsHomeSceneLoading();

}  // namespace Orvane
