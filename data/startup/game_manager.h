#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/startup/nail_materials.h"
#include "data/startup/system_unlock.h"
#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/camera/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_camera.h"


class PlayerSaveData;
namespace GameConfig {
struct Game_ConstCfg;
}

namespace Orvane {

enum class ProcedureState { None = 0, Home = 1, Game = 2 };

// The one scene component that lives for the whole run: it runs the start-up, ticks the
// deferred save queue, writes every record when the app loses focus or quits, and checks
// once a second whether the server day has turned.
class GameManager : public eng::Component {
public:
    static constexpr char CURRENT_ENGINE_VERSION[] = "eng-1.0";
    // Start-up goes on with defaults once a step has waited this long (real seconds; the
    // backend's own time-out is shorter). Tests that need the answer raise it.
    static float& StepBoundSeconds();
    static constexpr float kConfigBoundSeconds = 10.0f;

    static GameManager* Instance();

    // The feature gate, as the features ask it (`SystemUnlock` answers).
    static bool IsSystemUnlock(SystemUnlockType unlockType, bool isSlip = false) {
        return SystemUnlock::IsSystemUnlock(unlockType, isSlip);
    }
    static int GetSystemUnlockLevel(SystemUnlockType unlockType) { return SystemUnlock::GetSystemUnlockLevel(unlockType); }
    static bool IsSystemUnlockCache(SystemUnlockType unlockType) { return SystemUnlock::IsSystemUnlockCache(unlockType); }
    static void SetSystemUnlockCache(SystemUnlockType unlockType) { SystemUnlock::SetSystemUnlockCache(unlockType); }
    static void CheckSystemUnlock() { SystemUnlock::CheckSystemUnlock(); }

    // The nails' colours and materials; the scene's defaults until something sets others.
    // Kept apart from the component, so level models built without the launcher (tests,
    // tools) colour their nails the same way.
    static NailMaterials& NailMaterialSet();
    static const std::vector<MaterialPtr>& GetNailMaterials(MatchColorType colorType, bool isTransparent) {
        return NailMaterialSet().GetNailMaterials(colorType, isTransparent);
    }
    static std::optional<std::array<std::vector<MaterialPtr>, 2>> GetRandomCubeColor(int group, bool isReverse) {
        return NailMaterialSet().GetRandomCubeColor(group, isReverse);
    }

    eng::GameObject* UIRoot() const { return uiRoot.Get(); }
    eng::ui::Canvas* UICanvas() const { return uiCanvas.Get(); }
    eng::ui::UiCamera* UICamera() const { return uiCamera.Get(); }
    eng::Camera* MainCamera() const { return mainCamera.Get(); }

    const std::string& CurrentBGM() const { return currentBGM_; }
    void SetCurrentBGM(std::string name) { currentBGM_ = std::move(name); }

    ProcedureState procedureState = ProcedureState::None;

    // The new-day check: "EventId_NewDaily" once when the server day moves forward.
    void CheckDate();
    void RequestNewServerTime();

    PlayerSaveData* playerSaveData = nullptr;

    // set in the scene
    eng::Weak<eng::GameObject> uiRoot;
    eng::Weak<eng::ui::Canvas> uiCanvas;
    eng::Weak<eng::ui::UiCamera> uiCamera;
    eng::Weak<eng::Camera> mainCamera;

    // Row 1 of the constant table into the settings; what the row lacks keeps its
    // built-in value (logged).
    static void CopyConstRow(const GameConfig::Game_ConstCfg* row);

    // Reads the server-time reply; false (nothing set) when it is not the expected JSON.
    static bool ApplyServerTime(std::string_view replyText);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void InitGame();
    eng::Routine InitGameIEn();
    void OnChangeBGM(const std::any& on);
    void PlayAudio(const std::any& name);
    void PlayAudioLoop(const std::any& data);
    void SaveAll(std::string_view why);
    void CountLoginDays();

    std::string currentBGM_ = "BGM";
    bool tablesArrived_ = false;
    bool serverTimeSettled_ = false;
};

}  // namespace Orvane
