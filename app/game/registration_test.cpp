#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/install_game.h"
#include "data/startup/startup_registration.h"
#include "engine/scene/component_registry.h"
#include "engine/testing/app_fixture.h"
#include "framework/ui/ui_controller.h"
#include "framework/ui/ui_data.h"

namespace Orvane {
namespace {

// Every class a node's "components" names, through the whole tree.
void CollectClasses(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_array()) {
        for (const auto& child : node) CollectClasses(child, out);
        return;
    }
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (c.is_string()) out.insert(c.get<std::string>());
            else if (c.is_object())
                for (const auto& [name, fields] : c.items()) out.insert(name);
        }
    }
    for (const auto& [key, value] : node.items())
        if (key != "components") CollectClasses(value, out);
}

class RegistrationTest : public eng::testing::AppFixture {};

// A class a template names but nobody registered leaves its node without the component (a
// page without its page class, a level without its belt), logged only once it loads.
TEST_F(RegistrationTest, EveryComponentClassTheTemplatesNameIsRegistered) {
    RegisterGame();
    RegisterGameComponents();
    const char* root = std::getenv("GAME_ASSET_ROOT");
    const std::filesystem::path assets = root != nullptr ? root : "assets";
    ASSERT_TRUE(std::filesystem::is_directory(assets)) << assets;
    int templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".template") continue;
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << entry.path();
        ++templates;
        std::set<std::string> classes;
        CollectClasses(doc, classes);
        for (const std::string& name : classes)
            EXPECT_TRUE(eng::ComponentRegistry::IsRegistered(name)) << name << " in " << entry.path();
    }
    EXPECT_GT(templates, 0);
}

// A page opens with the class its row in the page table names; an unregistered one opens as a
// bare page that answers nothing. Rows whose template is not shipped yet are features to come.
TEST_F(RegistrationTest, EveryPageWhoseTemplateShipsOpensWithARegisteredClass) {
    RegisterGame();
    RegisterGameComponents();
    const char* root = std::getenv("GAME_ASSET_ROOT");
    const std::filesystem::path assets = root != nullptr ? root : "assets";
    UIController table;
    table.Init();
    int shipped = 0;
    for (const auto& [id, page] : table.uiMap) {
        const std::string prefix = "Assets/";
        if (!page->TemplatePath.starts_with(prefix)) continue;
        if (!std::filesystem::exists(assets / page->TemplatePath.substr(prefix.size()))) continue;
        ++shipped;
        EXPECT_TRUE(eng::ComponentRegistry::IsRegistered(page->ClassName)) << page->ClassName << " (page " << id << ")";
    }
    EXPECT_GT(shipped, 0);
}

// Classes the level models and the driver's tree carry, named by levels to come.
TEST_F(RegistrationTest, ThePuzzlesObjectClassesAreRegistered) {
    RegisterGameComponents();
    for (const char* name : {"ItemObj", "NailObj", "PlateCollider", "ChainLook", "ConveyerBelt", "ConveyorPath",
                             "PathFollower", "WinStage", "CollectionObj"})
        EXPECT_TRUE(eng::ComponentRegistry::IsRegistered(name)) << name;
}

}  // namespace
}  // namespace Orvane
