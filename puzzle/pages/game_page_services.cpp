/*
 * Holds one table of callable services and forwards each page request to its entry, looked up at
 * the moment of the call, so a newly installed table takes effect from the next call on. An empty
 * entry yields a neutral result through Missing, which also keeps the set of names already logged.
 * Banner requests share a counter that lets late answers be recognised, and reward callbacks are
 * wrapped so that they depend on the page's showing.
 */
#include "puzzle/pages/game_page_services.h"

#include <set>
#include <string_view>
#include <utility>

#include "engine/core/cs_format.h"
#include "engine/core/lazy.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_base.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

struct State {
    GamePageServices services;
    // Holds views, not copies, so a name passed to Missing must outlive the state; the wrappers
    // here pass string literals.
    std::set<std::string_view> reported;
    int bannerRequest = 0;  // raised by every show and hide request
};

eng::Lazy<State>& S() {
    static eng::Lazy<State> state;
    return state;
}

// Unset seams log once: a page asks every frame and the log must stay readable.
template <typename R>
R Missing(std::string_view name, R neutral) {
    // insert reports whether the name was new, so the second and later calls with the same name
    // skip the log and just return the neutral value.
    if (S().Get().reported.insert(name).second)
        Quenra::Utils::QuenraLogger::LogWarning("GamePage", std::string("未接入: ") + std::string(name));
    return neutral;
}

template <typename R, typename F, typename... A>
R Call(const F& f, std::string_view name, R neutral, A&&... args) {
    // Only one branch of the conditional runs, so neutral is moved from only when the entry is
    // empty.
    return f ? f(std::forward<A>(args)...) : Missing(name, std::move(neutral));
}

template <typename F, typename... A>
void Run(const F& f, std::string_view name, A&&... args) {
    if (f)
        f(std::forward<A>(args)...);
    else
        Missing(name, 0);
}

}  // namespace

GamePageServices& PageServices() { return S().Get().services; }

// Replaces the whole table: an entry left empty in the new one is empty afterwards, even if it was
// set before. The names already logged stay logged.
void SetGamePageServices(GamePageServices services) { S().Get().services = std::move(services); }

namespace page_seam {

LevelManager* LevelDriver() {
    auto& f = PageServices().levelDriver;
    // The type is spelled out because a bare nullptr would deduce std::nullptr_t instead of the
    // pointer type.
    return f ? f() : Missing<LevelManager*>("levelDriver", nullptr);
}

int GetItemCount(int itemId) {
    auto& f = PageServices().getItemCount;
    return f ? f(itemId) : Missing("getItemCount", 0);
}

bool UseItem(int itemId, int num, const std::string& scene) {
    auto& f = PageServices().useItem;
    return f ? f(itemId, num, scene) : Missing("useItem", false);
}

void AddItem(int itemId, int num, const std::string& scene) {
    Run(PageServices().addItem, "addItem", itemId, num, scene);
}

int GetItemUseCount(int itemId) {
    auto& f = PageServices().getItemUseCount;
    return f ? f(itemId) : Missing("getItemUseCount", 0);
}

// The SDK may answer late: an answer outlived by a newer show or a hide is dropped, so the
// bar's layout always follows the latest request.
void ShowBanner(std::function<void()> success, std::function<void(std::string)> fail) {
    auto& f = PageServices().showBanner;
    if (f) {
        const int request = ++S().Get().bannerRequest;
        // Compares the number taken at the request with the latest one. Show takes 1, a hide
        // raises the counter to 2, and an answer to request 1 then runs neither success nor fail.
        auto current = [request] { return S().Get().bannerRequest == request; };
        f(
            [current, success = std::move(success)] {
                if (success && current()) success();
            },
            [current, fail = std::move(fail)](const std::string& error) {
                if (fail && current()) fail(error);
            });
        return;
    }
    Missing("showBanner", 0);
    // Without a service the failure is reported at once, inside this call, so a caller must be
    // ready for fail before ShowBanner returns.
    if (fail) fail("no banner service");
}

void HideBanner() {
    // Raised before the service is checked, so a hide cancels a pending show's answer even when no
    // hide entry is set.
    ++S().Get().bannerRequest;
    auto& f = PageServices().hideBanner;
    if (f) {
        f();
        return;
    }
    Missing("hideBanner", 0);
}

std::vector<int> BannerInfo() {
    auto& f = PageServices().bannerInfo;
    return f ? f() : Missing("bannerInfo", std::vector<int>{});
}

int LevelIdFromLevelType() {
    auto& f = PageServices().levelIdFromLevelType;
    return f ? f() : Missing("levelIdFromLevelType", 0);
}

// Until the level flow names the title, the level number in the title format.
std::string GamePageTitle() {
    auto& f = PageServices().gamePageTitle;
    if (f) return f();
    Missing("gamePageTitle", 0);
    return eng::CsFormat(LanguageManager::GetLanguageTxt(5001), LevelGlobal::Level());
}


void ShowReward(const UIBase& page, const std::string& buttonId, std::function<void()> success) {
    // The showing is taken now, when the page asks, and tested when the advertisement ends;
    // success is held until then.
    std::function<void()> guarded = [showing = page.Showing(), success = std::move(success)] {
        if (!showing.Holds()) {
            Quenra::Utils::QuenraLogger::LogWarning("GamePage", "an advertisement ended after its page closed: nothing is paid");
            return;
        }
        if (success) success();
    };
    Run(PageServices().showReward, "showReward", buttonId, std::move(guarded));
}
bool IsBuildLevel() { return Call(PageServices().isBuildLevel, "isBuildLevel", false); }
// The neutral answer here is true while IsBuildLevel's is false, so an unconnected level flow
// reads as a normal level.
bool IsNormalLevel() { return Call(PageServices().isNormalLevel, "isNormalLevel", true); }
int LevelId() { return Call(PageServices().levelId, "levelId", 0); }
int AddReviveCount() { return Call(PageServices().addReviveCount, "addReviveCount", 0); }
void AddReviewAdCount(int levelId) { Run(PageServices().addReviewAdCount, "addReviewAdCount", levelId); }
bool IsWinningStreakUnlocked() {
    return Call(PageServices().isWinningStreakUnlocked, "isWinningStreakUnlocked", false);
}
void ShowInterstitial() { Run(PageServices().showInterstitial, "showInterstitial"); }
void Share() { Run(PageServices().share, "share"); }
void ReportMissing(std::string_view name) { Missing(name, 0); }

void TrackEvent(const std::string& name, std::vector<std::pair<std::string, int>> properties) {
    Run(PageServices().trackEvent, "trackEvent", name, std::move(properties));
}

}  // namespace page_seam
}  // namespace Orvane
