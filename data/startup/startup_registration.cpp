/*
 * Gets the game from an opened store to its first scene: StartGame opens the store, registers the
 * component classes and scene builders, then loads the first scene. The builders run later, when
 * their scene is loaded. The launcher's builder makes the UI frame and the launcher objects from
 * two templates and then ties them together through GameManager. Failed templates are logged and
 * leave the scene partly built, while a failed store stops the start.
 */
#include "data/startup/startup_registration.h"

#include <memory>
#include <system_error>
#include <vector>

#include "data/homebuild/home_build_save_link.h"
#include "data/startup/app_enter_page.h"
#include "data/startup/game_manager.h"
#include "data/startup/launcher_components.h"
#include "data/startup/store_retry.h"
#include "data/startup/ui_loading_page.h"
#include "engine/anim/registration.h"
#include "engine/assets/assets.h"
#include "engine/audio/registration.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/render/sprites.h"
#include "engine/rope/rope.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/store.h"
#include "engine/template/fields.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registration.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_camera.h"
#include "framework/lang/language_components.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_registration.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"

namespace Orvane {

namespace {

// Null, with the reason logged, when the asset is missing or is not a template, so callers only
// need a null check.
std::shared_ptr<eng::tmpl::Template> LoadTemplate(const char* address) {
    std::string error;
    auto t = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(address, &error));
    if (!t) eng::log::Error(std::string("start-up: cannot load ") + address + ": " + error);
    return t;
}

void BuildFirstScene() { eng::GameObject::Create("SDKSceneManager")->AddComponent<SDKSceneManager>(); }

void BuildLauncher() {
    // the page layers' root outlives the launcher scene, as the game manager does
    eng::GameObject* frame = nullptr;
    // The frame is built before the launcher, so it already exists when the launcher's objects are
    // made. If it fails, the launcher is still built and only the wiring at the end is skipped.
    if (auto t = LoadTemplate(kUIFrameTemplate)) {
        std::string error;
        frame = t->Instantiate(nullptr, &error);
        if (frame == nullptr) eng::log::Error("start-up: the UI frame failed: " + error);
        else eng::DontDestroyOnLoad(frame);
    }
    auto launcher = LoadTemplate(kLauncherTemplate);
    if (!launcher) return;
    std::string error;
    std::vector<eng::GameObject*> roots = launcher->InstantiateAll(nullptr, &error);
    // An empty list is how a failed build shows itself; the save link and the wiring are then left
    // out.
    if (roots.empty()) {
        eng::log::Error("start-up: the launcher failed: " + error);
        return;
    }
    GameConfig::InstallHomeBuildSaveLink();
    // The manager is one of the objects the launcher template has just made, so it can be asked
    // for only now.
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr || frame == nullptr) return;
    // The frame comes from another template, so the manager's references to it are set here by
    // hand.
    gm->uiRoot = frame;
    gm->uiCanvas = frame->GetComponent<eng::ui::Canvas>();
    // The camera is optional: without a child named UICamera the field keeps its value.
    if (eng::GameObject* cam = frame->FindChild("UICamera")) gm->uiCamera = cam->GetComponent<eng::ui::UiCamera>();
}

}  // namespace

void RegisterStartupComponents() {
    using eng::ComponentRegistry;
    // These strings are the names templates use for classes and fields, so renaming one here
    // without changing the templates breaks their loading. Each class is registered ahead of its
    // fields.
    ComponentRegistry::Register<GameManager>("GameManager");
    ENG_TEMPLATE_FIELD(GameManager, uiRoot);
    ENG_TEMPLATE_FIELD(GameManager, uiCanvas);
    ENG_TEMPLATE_FIELD(GameManager, uiCamera);
    ENG_TEMPLATE_FIELD(GameManager, mainCamera);
    ComponentRegistry::Register<SDKSceneManager>("SDKSceneManager");
    ComponentRegistry::Register<LaunchManager>("LaunchManager");
    ComponentRegistry::Register<LoadingManager>("LoadingManager");
    ENG_TEMPLATE_FIELD(LoadingManager, appEnterPage);
    ComponentRegistry::Register<AppEnterPage>("AppEnterPage");
    ENG_TEMPLATE_FIELD(AppEnterPage, percentTest);
    ENG_TEMPLATE_FIELD(AppEnterPage, progress_img);
    ENG_TEMPLATE_FIELD(AppEnterPage, progress_target);
    ComponentRegistry::Register<AppEnterLanguage>("AppEnterLanguage");
    ENG_TEMPLATE_FIELD(AppEnterLanguage, logoSps);
    ENG_TEMPLATE_FIELD(AppEnterLanguage, logoImg);
    ComponentRegistry::Register<UILoadingPage>("UILoadingPage");
    // Makes the method callable by name from template data, under the same name for both loading
    // pages.
    ComponentRegistry::RegisterMethod<UILoadingPage>("CloseLoading", &UILoadingPage::CloseLoading);
    ComponentRegistry::Register<UILoadingScenePage>("UILoadingScenePage");
    ComponentRegistry::RegisterMethod<UILoadingScenePage>("CloseLoading", &UILoadingScenePage::CloseLoading);
}

// Must finish before a scene is loaded, because building a template looks up its classes by name
// and the scene loader needs the two builders registered at the end.
void RegisterGame() {
    eng::ui::RegisterComponents();
    eng::ui::RegisterListComponents();
    eng::ui::RegisterEffectComponents();
    eng::camera::RegisterComponents();
    eng::render::RegisterRenderComponents();
    eng::render::sprites::InstallResolver();
    eng::anim::RegisterComponents();
    eng::audio::RegisterComponents();
    eng::physics::RegisterComponents();
    eng::rope::RegisterComponents();
    eng::tmpl::RegisterTemplateKind();
    RegisterUIComponents();
    RegisterWidgetComponents();
    RegisterSharedWidgetComponents();
    RegisterLanguageComponents();
    eng::ComponentRegistry::Register<LanguageManager>("LanguageManager");
    RegisterStartupComponents();
    eng::scene::RegisterScene(kFirstScene, BuildFirstScene);
    eng::scene::RegisterScene(SDKSceneManager::kLauncherScene, BuildLauncher);
}

bool OpenGameStore(const std::filesystem::path& dataDir, std::string* error) {
    // The error_code form does not throw, and a folder that already exists is no error. A folder
    // that could not be made shows up as a failed open below, which fills in the reason.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // a full disk or a read-only folder starts the game on what is stored
    return StoreRetry::Open((dataDir / "prefs.db").string(), error);
}

bool StartGame(const std::filesystem::path& dataDir, std::string* error) {
    // The store comes first, so a failure returns before anything is registered or loaded, and the
    // game's objects find their saved data ready.
    if (!OpenGameStore(dataDir, error)) return false;
    RegisterGame();
    eng::scene::LoadScene(kFirstScene);
    return true;
}

bool FirstPageShown() {
    // The missing page alone is not enough, as it is also missing before the launcher is built;
    // requiring the manager rules out that early moment.
    return GameManager::Instance() != nullptr && eng::GameObject::Find("AppEnterPage") == nullptr;
}

}  // namespace Orvane
