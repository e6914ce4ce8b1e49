/*
 * Carries the app from its first scene into start-up. SDKSceneManager loads the launcher scene,
 * where LaunchManager publishes the init event from Start, after LoadingManager has registered for
 * progress in Awake. Progress values then travel over the bus to the start-up page.
 */
#include "data/startup/launcher_components.h"

#include "data/config/global_config.h"
#include "data/startup/app_enter_page.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

namespace {

LoadingManager* g_loading = nullptr;

void LoadLauncher() {
    // Noted before the load begins, so the time spent loading the scene falls after this mark.
    GlobalConfig::LastLoadingTime() = static_cast<float>(eng::Time::RealTimeSinceStart());
    eng::scene::LoadScene(SDKSceneManager::kLauncherScene);
}

eng::Routine LoadAfterFixedStep() {
    co_await eng::WaitForFixedStep{};
    LoadLauncher();
}

}  // namespace

void SDKSceneManager::Start() { LoadLauncher(); }

void SDKSceneManager::Init() { eng::StartRoutine(*this, LoadAfterFixedStep()); }

void LaunchManager::Start() { PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_InitGame); }

LoadingManager* LoadingManager::Instance() { return g_loading; }

void LoadingManager::Awake() {
    g_loading = this;
    eng::DontDestroyOnLoad(GetGameObject());
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Loading_SetProgress, GetInstanceId(),
                                       PayloadHandler(this, &LoadingManager::SetProgress));
}

void LoadingManager::OnDestroy() {
    PubSubManager::instance().unRegister(GetInstanceId());
    // A newer instance may have taken the pointer already; then it stays.
    if (g_loading == this) g_loading = nullptr;
}

void LoadingManager::SetProgress(const std::any& value) {
    // Only a float payload counts; anything else is dropped.
    const float* f = std::any_cast<float>(&value);
    if (f == nullptr) return;
    // The page is held weakly, so values published after it has gone do nothing.
    if (AppEnterPage* page = appEnterPage.Get()) page->SetProgress(*f);
}

}  // namespace Orvane
