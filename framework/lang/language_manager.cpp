/*
 * Holds the current language id in one state shared by the static methods and looks up texts by
 * it. Awake starts a routine that, at the end of the frame, settles the id from memory, the store
 * or the system language and passes it to SetLanguageId, which saves and announces it.
 * GetLanguageTxt asks the installed lookup for a row, picks the column of the current id, falls
 * back to English and escapes line breaks.
 */
#include "framework/lang/language_manager.h"

#include <locale>
#include <unordered_set>

#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/storage/store.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {

namespace {

constexpr char kStoreKey[] = "language_id";

struct State {
    int languageId = -1;
    eng::Weak<LanguageManager> instance;
    LanguageManager::TextLookup lookup;
    std::unordered_set<int> reported;  // ids whose missing text was logged
};

State& S() {
    static eng::Lazy<State> state;
    return state.Get();
}

// An id outside 0 to 3, -1 included, gives an empty view, which GetLanguageTxt treats like a
// missing translation and answers in English.
std::string_view Column(const LanguageTexts& row, int languageId) {
    switch (languageId) {
        case 0: return row.chs;
        case 1: return row.chs_t;
        case 2: return row.eng;
        case 3: return row.jpn;
        default: return {};
    }
}

void ReportOnce(int id, std::string_view why) {
    // The set is keyed by id alone, so an id logged for one language stays silent for the others.
    if (!S().reported.insert(id).second) return;
    eng::log::Warning("text " + std::to_string(id) + " " + std::string(why));
}

std::string BreakLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For "a[n]b" the match at i = 1 appends backslash and n, i moves to 3 and the loop steps
        // on to 4, the b.
        if (text.compare(i, 3, "[n]") == 0) {
            out += "\\n";
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void LanguageManager::SetTextLookup(TextLookup lookup) { S().lookup = std::move(lookup); }

LanguageManager* LanguageManager::Instance() { return S().instance.Get(); }

int LanguageManager::LanguageId() {
    State& s = S();
    if (s.languageId == -1) s.languageId = eng::storage::Default().GetInt(kStoreKey, -1);
    return s.languageId;
}

void LanguageManager::SetLanguageId(int languageId) {
    // Set in memory before the store is written, so after a failed write the new id still holds
    // for this run.
    S().languageId = languageId;
    const auto status = eng::storage::Default().SetInt(kStoreKey, languageId);
    if (!status) eng::log::Error(std::string("writing ") + kStoreKey + " failed: " + status.error);
    SwitchLanguageEvent();
}

void LanguageManager::SwitchLanguageEvent() {
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Language_Update);
}

std::string LanguageManager::GetLanguageTxt(int id) {
    State& s = S();
    const std::optional<LanguageTexts> row = s.lookup ? s.lookup(id) : std::nullopt;
    if (!row) {
        // the empty text: pages test for it to leave a label out
        ReportOnce(id, "has no row in the language table");
        return {};
    }
    // A view into the lookup's own storage, which has to stay valid until BreakLines has copied
    // it.
    std::string_view text = Column(*row, LanguageId());
    if (text.empty()) {
        ReportOnce(id, "is empty in language " + std::to_string(LanguageId()));
        text = row->eng;
        if (text.empty()) return {};
    }
    return BreakLines(text);
}

int LanguageManager::FromSystemLanguage(eng::SystemLanguage language) {
    switch (language) {
        case eng::SystemLanguage::ChineseSimplified:
        case eng::SystemLanguage::Chinese: return 0;
        case eng::SystemLanguage::ChineseTraditional: return 1;
        case eng::SystemLanguage::Japanese: return 3;
        case eng::SystemLanguage::English:
        case eng::SystemLanguage::Other: return 2;
    }
    return 2;
}

void LanguageManager::Awake() {
    S().instance = this;
    eng::DontDestroyOnLoad(GetGameObject());
    eng::StartRoutine(*this, AutoChoose());
}

void LanguageManager::OnDestroy() {
    // A later instance may have taken the slot in Awake, so only the current holder clears it.
    if (S().instance.Get() == this) S().instance = nullptr;
}

eng::Routine LanguageManager::AutoChoose() {
    co_await eng::WaitForEndOfFrame{};
    // A stored id, or one set earlier in the frame, wins over the system language. SetLanguageId
    // runs either way, so listeners get a message at each start.
    int id = LanguageId();
    if (id == -1) id = FromSystemLanguage(eng::language::System());
    SetLanguageId(id);
    // numbers and dates are written the same way whatever the phone's region
    std::locale::global(std::locale::classic());
    Quenra::Utils::QuenraLogger::Log("语言初始化");
}

}  // namespace Orvane
