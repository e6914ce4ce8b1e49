#pragma once

#include <filesystem>
#include <string>

namespace Orvane {

// The first scene (notes the start time, loads "Launcher") and the launcher's template.
inline constexpr char kFirstScene[] = "SDKScene";
inline constexpr char kLauncherTemplate[] = "Assets/Adr/Template/Launcher/Launcher.template";

// The start-up's component classes.
void RegisterStartupComponents();

// Every component class the game's scenes use (engine, pages, widgets, start-up) and the
// two start-up scenes. Called once before the first frame, and by tests after each reset.
void RegisterGame();

// Opens the key-value store under the data folder (made when missing); false with the
// reason when it cannot be opened.
bool OpenGameStore(const std::filesystem::path& dataDir, std::string* error = nullptr);

// What an app does before its first frame: the store under the data folder, the classes
// and scenes, and the first scene's load. False with the reason when the store fails.
bool StartGame(const std::filesystem::path& dataDir, std::string* error = nullptr);

// Whether the start-up page has gone, i.e. the first page is up.
bool FirstPageShown();

}  // namespace Orvane
