#pragma once

#include <optional>
#include <string_view>

namespace eng {

enum class SystemLanguage { ChineseSimplified, Chinese, ChineseTraditional, English, Japanese, Other };

namespace language {

// The device's language: an override when set, else GAME_LANGUAGE, else the
// first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that names a language.
// "C", "POSIX" and an empty environment give Other.
SystemLanguage System();

// The phone host or a test states the language outright.
void SetOverride(SystemLanguage language);
void ClearOverride();

// Reads one locale name: "zh_CN.UTF-8", "zh-Hant-TW", "zh_TW", "ja_JP", "en".
// A script tag decides first (Hans simplified, Hant traditional), then the
// region (CN, SG simplified; TW, HK, MO traditional); plain "zh" is Chinese. Nothing for an empty, "C" or "POSIX" name.
std::optional<SystemLanguage> FromLocaleName(std::string_view name);

std::string_view Name(SystemLanguage language);

}  // namespace language
}  // namespace eng
