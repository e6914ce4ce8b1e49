/*
 * Loads the home scene, keeps it, and shows it again on later calls. ShowHomeScene either asks the
 * kept scene to place the current home or requests the template; unless the home stands at once,
 * WaitForCurrentHome then polls until a current entry exists or the time runs out. One static
 * LoadState carries the scene, the running flag and the attempt number, so the template callback
 * and the wait meet only through it.
 */
#include "lobby/build/home_scene_loader.h"

#include <memory>

#include "engine/core/teardown.h"
#include "engine/core/weak.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/tween/tween.h"
#include "framework/assets/res_loader.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_manager.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/build_home_manager.h"

namespace Orvane {
namespace {

namespace tw = eng::tween;
using Quenra::Utils::QuenraLogger;

struct LoadState {
    eng::Weak<BuildHomeManager> scene;
    bool loading = false;
    // Raised by each new load or retry; a wait started under an older number sees the difference
    // and stops.
    int attempt = 0;
    tw::Tween wait;
};

LoadState& State() {
    static LoadState* state = [] {
        // The tween is killed before the state is wiped, because wiping first would lose the
        // handle needed to stop it.
        eng::teardown::Register([] {
            State().wait.Kill();
            State() = LoadState{};
        });
        return new LoadState();
    }();
    return *state;
}

void CloseLoading() {
    if (UIManager::instance().IsInited()) UIManager::instance().CloseLoadingScene();
}

// Checks every frame until the current home stands, or gives up at the deadline.
void WaitForCurrentHome(int attempt, float left) {
    LoadState& s = State();
    if (attempt != s.attempt) return;
    BuildHomeManager* scene = s.scene.Get();
    if (scene != nullptr && scene->CurrentEntry() != nullptr) {
        s.loading = false;
        CloseLoading();
        return;
    }
    if (left <= 0.0f) {
        s.loading = false;
        QuenraLogger::LogError("BuildHomeController",
                               scene == nullptr ? "home scene did not load in time" : "current home did not load in time");
        CloseLoading();
        return;
    }
    // Each check books the next one with the time left: at 0.02 s a frame, 5.0 becomes 4.98, then
    // 4.96.
    s.wait = tw::DelayedCall(0.0f, [attempt, left] { WaitForCurrentHome(attempt, left - eng::Time::UnscaledDeltaTime()); }, true);
}

}  // namespace

BuildHomeManager* HomeScene() {
    return State().scene.Get();
}

bool IsHomeSceneLoading() {
    return State().loading;
}

void ShowHomeScene() {
    auto& homes = BuildHomeController::instance();
    if (!homes.IsEnabled()) return;
    LoadState& s = State();
    if (s.loading) return;  // a second call during the load does nothing
    BuildHomeManager* scene = s.scene.Get();
    if (scene != nullptr) {
        scene->ShowHome();
        // An entry right after ShowHome means the home already stands, so no loading page is
        // needed.
        if (scene->CurrentEntry() != nullptr) return;
        // the last placing failed: try again
        s.loading = true;
        const int attempt = ++s.attempt;
        if (UIManager::instance().IsInited()) UIManager::instance().OpenLoadingScene();
        homes.JumpCurrentProssGroup();
        WaitForCurrentHome(attempt, kHomeSceneTimeoutSeconds);
        return;
    }
    s.loading = true;
    const int attempt = ++s.attempt;
    if (UIManager::instance().IsInited()) UIManager::instance().OpenLoadingScene();
    ResLoader::LoadBuildHomeMgr([](std::shared_ptr<eng::tmpl::Template> tmpl) {
        LoadState& st = State();
        // A load that outlived its deadline can land after a retry has begun; the first root to
        // arrive stays and the later template is dropped.
        if (st.scene.Get() != nullptr) return;
        if (tmpl == nullptr) {
            QuenraLogger::LogError("BuildHomeController", "home scene template failed");
            return;  // the wait gives up at its deadline
        }
        eng::GameObject* go = tmpl->Instantiate(nullptr);
        auto* root = go ? go->GetComponent<BuildHomeManager>() : nullptr;
        if (root == nullptr) {
            QuenraLogger::LogError("BuildHomeController", "home scene template without its root");
            return;
        }
        eng::DontDestroyOnLoad(go);
        st.scene = root;
        auto& controller = BuildHomeController::instance();
        controller.SetScene(root);
        root->Init(&controller);
        root->ShowHome();
    });
    WaitForCurrentHome(attempt, kHomeSceneTimeoutSeconds);
}

}  // namespace Orvane
