#pragma once

#include <string>

namespace eng {
class GameObject;
}

// A game page from its template on a full-screen canvas, its labels in one of the
// four languages, for looking at pages in the desktop window and its screenshots.
namespace preview {

// Registers the game's page and widget classes and the language table's texts.
void RegisterGamePages();
// Sets the language (0 simplified Chinese, 1 traditional, 2 English, 3 Japanese).
void SetLanguage(int languageId);
// The page at address under a canvas of its own; null (error set) when it fails.
eng::GameObject* BuildGamePage(const std::string& address, std::string* error = nullptr);

}  // namespace preview
