#include "data/config/language_texts.h"

#include "data/config/config_data.h"
#include "framework/lang/language_manager.h"

namespace GameConfig {

void InstallLanguageTexts() {
    Orvane::LanguageManager::SetTextLookup([](int id) -> std::optional<Orvane::LanguageTexts> {
        auto& table = ConfigData::game_language;
        // the manager logs a missing text once per id; the table would log every call
        const Game_LanguageCfg* row = table ? table->GetById(id, false) : nullptr;
        if (row == nullptr) return std::nullopt;
        return Orvane::LanguageTexts{row->chs, row->chs_t, row->eng, row->jpn};
    });
}

}  // namespace GameConfig
