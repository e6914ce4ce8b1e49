#pragma once

#include <string>

namespace eng {
class GameObject;
}

// Scenes the desktop viewer, the screenshot tests and the render benchmark share, so
// all three draw the same thing: a level-like scene of hinged plates and nails under
// a sky, and a page from a template.
namespace showcase {

// Registers the UI, effect, camera and renderer components and the sprite resolver.
void RegisterAll();

struct LevelSpec {
    int plates = 8;
    int nails = 26;
    unsigned seed = 7;
    bool hinged = true;  // some plates hang on one nail and swing (physics)
};
// Camera, plates with a hole under each nail (every third hanging on a hinge at its last
// nail), nails in the ten colours, a row of boxes and a home part half built. Answers the
// scene's root.
eng::GameObject* BuildLevelScene(const LevelSpec& spec = {});

// The page template at address, on its own canvas; null (error set) when it fails.
eng::GameObject* BuildPage(const std::string& address, std::string* error = nullptr);

// Puts a blurred capture of the next frame behind the page, dimmed, as pop-up pages sit
// on the screen behind them.
void AddBlurredBackdrop(eng::GameObject* page);

inline constexpr const char* kShowcasePage = "Assets/Adr/Template/UI/Showcase.template";

}  // namespace showcase
