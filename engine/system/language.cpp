#include "engine/system/language.h"

#include <cstdlib>
#include <string>

#include "engine/core/lazy.h"

namespace eng::language {

namespace {

std::optional<SystemLanguage>& Override() {
    static Lazy<std::optional<SystemLanguage>> value;
    return value.Get();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '-') c = '_';
    }
    return out;
}

std::optional<SystemLanguage> FromList(const char* value) {
    if (value == nullptr) return std::nullopt;
    // LANGUAGE holds a preference list "zh_TW:zh:en"; the first readable entry wins
    std::string_view rest(value);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const auto language = FromLocaleName(rest.substr(0, colon));
        if (language) return language;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<SystemLanguage> FromLocaleName(std::string_view name) {
    // drop the code set and modifier: "zh_CN.UTF-8@cjk"
    name = name.substr(0, name.find_first_of(".@"));
    const std::string lower = Lower(name);
    if (lower.empty() || lower == "c" || lower == "posix") return std::nullopt;
    const std::string_view code = std::string_view(lower).substr(0, lower.find('_'));
    if (code == "zh") {
        auto has = [&lower](std::string_view part) {
            std::string_view rest(lower);
            while (!rest.empty()) {
                const std::size_t cut = rest.find('_');
                if (rest.substr(0, cut) == part) return true;
                if (cut == std::string_view::npos) break;
                rest.remove_prefix(cut + 1);
            }
            return false;
        };
        // a script tag says more than a region: Hong Kong may well read simplified
        if (has("hant")) return SystemLanguage::ChineseTraditional;
        if (has("hans")) return SystemLanguage::ChineseSimplified;
        if (has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
        if (has("cn") || has("sg")) return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    if (code == "en") return SystemLanguage::English;
    if (code == "ja") return SystemLanguage::Japanese;
    return SystemLanguage::Other;
}

SystemLanguage System() {
    if (Override()) return *Override();
    for (const char* variable : {"GAME_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto language = FromList(std::getenv(variable))) return *language;
    }
    return SystemLanguage::Other;
}

void SetOverride(SystemLanguage language) {
    Override() = language;
}

void ClearOverride() { Override().reset(); }

std::string_view Name(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Other: return "Other";
    }
    return "Other";
}

}  // namespace eng::language
