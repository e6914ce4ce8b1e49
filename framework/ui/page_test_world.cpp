/*
 * Sets up a UI world for page tests and cleans up its files afterwards. Build registers the
 * classes, loads and instantiates the frame, and starts the page manager on it. WritePage then
 * takes a page's address from that manager and puts a template there through WriteFile, so Build
 * has to come first. The destructor deletes the scratch directory.
 */
#include "framework/ui/page_test_world.h"

#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/template/template.h"
#include "engine/ui/registration.h"
#include "engine/ui/screen.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_registration.h"

namespace Orvane::testing {

void PageWorld::Build(bool realAssets) {
    eng::ui::SetScreenSize({1080, 1920});
    eng::ui::RegisterComponents();
    eng::tmpl::RegisterTemplateKind();
    RegisterUIComponents();
    std::string error;
    auto frameTemplate =
        std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(kUIFrameTemplate, &error));
    // Comes after the frame template is loaded, since from here on assets resolve against a new,
    // empty directory.
    if (!realAssets) MakeScratchRoot();
    frame = frameTemplate ? frameTemplate->Instantiate(nullptr, &error) : nullptr;
    // If loading or instantiating failed, frame stays null and the manager is not initialised
    // here.
    if (frame != nullptr) UIManager::instance().Init(eng::ui::AsRect(frame->GetTransform()));
}

void PageWorld::MakeScratchRoot() {
    // the process id too: tests run side by side in processes whose ids and heaps look alike
    root = std::filesystem::temp_directory_path() / ("pages_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(eng::NextObjectId()) + "_" +
                                                     std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(root);
    eng::assets::SetRoot(root);
}

PageWorld::~PageWorld() {
    std::error_code ec;
    // An empty root means no scratch directory was made; the error code keeps a failed removal
    // from throwing out of the destructor.
    if (!root.empty()) std::filesystem::remove_all(root, ec);
}

void PageWorld::WriteFile(const std::string& address, const std::string& text) {
    // The address must start with "Assets/", which is cut off: "Assets/ui/a.json" lands in
    // root/ui/a.json.
    std::filesystem::path path = root / address.substr(std::string("Assets/").size());
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void PageWorld::WritePage(int id, const std::string& panelChildren) {
    auto data = UIManager::instance().Controller()->uiMap.at(id);
    WriteFile(data->TemplatePath,
              R"({"name": ")" + data->ClassName +
                  R"(", "layer": "UI", "rect": {"anchorMin": 0, "anchorMax": 1, "size": [0, 0]},
 "children": [{"name": "Panel", "rect": {"size": [900, 1200]}, "components": ["Image"], "children": [)" +
                  panelChildren + "]}]}");
}

}  // namespace Orvane::testing
