#pragma once

namespace GameConfig {

// Gives the language manager its texts: rows of the language table once it is loaded.
// Idempotent; ConfigData::Step1 calls it.
void InstallLanguageTexts();

}  // namespace GameConfig
