#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/routine.h"
#include "engine/scene/component.h"
#include "engine/system/language.h"

// Language ids: -1 not chosen yet, 0 simplified Chinese, 1 traditional Chinese,
// 2 English, 3 Japanese.
namespace Orvane {

// The texts of one row of the language table.
struct LanguageTexts {
    std::string_view chs;
    std::string_view chs_t;
    std::string_view eng;
    std::string_view jpn;
};

// The current language, chosen from the system language on the first launch and kept
// in "language_id"; turns text ids into texts and announces a change with
// "EventId_Language_Update". One instance, on a scene object kept across scene loads.
class LanguageManager : public eng::Component {
public:
    // Answers the row of a text id, nothing when there is none. The language table
    // installs it once it is loaded (the framework cannot reach the config tables).
    using TextLookup = std::function<std::optional<LanguageTexts>(int id)>;
    static void SetTextLookup(TextLookup lookup);

    static LanguageManager* Instance();
    // Read from "language_id" while still -1.
    static int LanguageId();
    // Stores any id and publishes "EventId_Language_Update".
    static void SetLanguageId(int languageId);
    static void SwitchLanguageEvent();
    // The current language's text of row id, "[n]" turned into the two characters
    // backslash and n. An empty text shows the English one; a missing row answers the empty
    // text, which pages test for. Either is logged once per id.
    static std::string GetLanguageTxt(int id);

    // The automatic choice: 0 for simplified Chinese and Chinese with no script, 1 for
    // traditional, 3 for Japanese, 2 for English and every other language.
    static int FromSystemLanguage(eng::SystemLanguage language);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine AutoChoose();
};

}  // namespace Orvane
