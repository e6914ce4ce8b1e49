#include "puzzle/pages/game_page_services.h"

#include <set>
#include <string_view>
#include <utility>

#include "engine/core/lazy.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {
namespace {

struct State {
    GamePageServices services;
    std::set<std::string_view> reported;
};

eng::Lazy<State>& S() {
    static eng::Lazy<State> state;
    return state;
}

// Unset seams log once: a page asks every frame and the log must stay readable.
template <typename R>
R Missing(std::string_view name, R neutral) {
    if (S().Get().reported.insert(name).second)
        Quenra::Utils::QuenraLogger::LogWarning("GamePage", std::string("未接入: ") + std::string(name));
    return neutral;
}

}  // namespace

GamePageServices& PageServices() { return S().Get().services; }

void SetGamePageServices(GamePageServices services) { S().Get().services = std::move(services); }

namespace page_seam {

LevelManager* LevelDriver() {
    auto& f = PageServices().levelDriver;
    return f ? f() : Missing<LevelManager*>("levelDriver", nullptr);
}

int GetItemCount(int itemId) {
    auto& f = PageServices().getItemCount;
    return f ? f(itemId) : Missing("getItemCount", 0);
}

bool UseItem(int itemId, int num) {
    auto& f = PageServices().useItem;
    return f ? f(itemId, num) : Missing("useItem", false);
}

int GetItemUseCount(int itemId) {
    auto& f = PageServices().getItemUseCount;
    return f ? f(itemId) : Missing("getItemUseCount", 0);
}

void ShowBanner(std::function<void()> success, std::function<void(std::string)> fail) {
    auto& f = PageServices().showBanner;
    if (f) {
        f(std::move(success), std::move(fail));
        return;
    }
    Missing("showBanner", 0);
    if (fail) fail("no banner service");
}

void HideBanner() {
    auto& f = PageServices().hideBanner;
    if (f) {
        f();
        return;
    }
    Missing("hideBanner", 0);
}

bool IsNotAD() {
    auto& f = PageServices().isNotAD;
    return f ? f() : Missing("isNotAD", false);
}

std::vector<int> BannerInfo() {
    auto& f = PageServices().bannerInfo;
    return f ? f() : Missing("bannerInfo", std::vector<int>{});
}

int LevelIdFromLevelType() {
    auto& f = PageServices().levelIdFromLevelType;
    return f ? f() : Missing("levelIdFromLevelType", 0);
}

std::string GamePageTitle() {
    auto& f = PageServices().gamePageTitle;
    return f ? f() : Missing("gamePageTitle", std::string());
}

bool IsGuiding() {
    auto& f = PageServices().isGuiding;
    return f ? f() : Missing("isGuiding", false);
}

}  // namespace page_seam
}  // namespace Orvane
