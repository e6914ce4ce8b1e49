/*
 * Routes the level pages' calls to shop and event features through one table of callbacks that the
 * features fill in. Each seam function looks its entry up at call time, so a feature may be set
 * after the pages exist. An unset entry is reported by name and the page goes on with a neutral
 * answer or no action.
 */
#include "puzzle/pages/event_page_services.h"

#include <utility>

#include "engine/core/lazy.h"
#include "puzzle/pages/game_page_services.h"

namespace Orvane {
namespace {

eng::Lazy<EventPageServices>& S() {
    static eng::Lazy<EventPageServices> services;
    return services;
}

// For calls that need an answer: the type of the neutral value fixes the return type, which is why
// the string entry passes std::string() and not a literal.
template <typename R, typename F, typename... A>
R Ask(const F& f, std::string_view name, R neutral, A&&... args) {
    if (f) return f(std::forward<A>(args)...);
    page_seam::ReportMissing(name);
    return neutral;
}

template <typename F, typename... A>
void Tell(const F& f, std::string_view name, A&&... args) {
    if (f) {
        f(std::forward<A>(args)...);
        return;
    }
    page_seam::ReportMissing(name);
}

}  // namespace

EventPageServices& EventServices() { return S().Get(); }
// Replaces the whole table, so entries left unset in the new one lose what they held. To fill a
// single entry, assign it through EventServices().
void SetEventPageServices(EventPageServices services) { S().Get() = std::move(services); }

namespace event_seam {

bool PiggyIsValid() { return Ask(EventServices().piggyIsValid, "piggyIsValid", false); }
int PiggyCoins() { return Ask(EventServices().piggyCoins, "piggyCoins", 0); }
int PiggyFullVal() { return Ask(EventServices().piggyFullVal, "piggyFullVal", 0); }
void StreakBadgeInit(eng::GameObject* slot, int lv) { Tell(EventServices().streakBadgeInit, "streakBadgeInit", slot, lv); }
void StreakBadgePlayAdd(eng::GameObject* slot, int lastLv, int targetLv) {
    Tell(EventServices().streakBadgePlayAdd, "streakBadgePlayAdd", slot, lastLv, targetLv);
}
// Does not go through Tell, because the caller waits for done: with no feature set, it must still
// run here or the level start would never continue.
void PlayWinningStreak(eng::GameObject* slot, int lv, const std::vector<PropItem*>& props, std::function<void()> done) {
    if (auto& f = EventServices().playWinningStreak) {
        f(slot, lv, props, std::move(done));
        return;
    }
    page_seam::ReportMissing("playWinningStreak");
    if (done) done();
}
void GiftBottomInit(eng::GameObject* slot, const std::string& scene) {
    Tell(EventServices().giftBottomInit, "giftBottomInit", slot, scene);
}
void GiftBottomRemove(eng::GameObject* slot) { Tell(EventServices().giftBottomRemove, "giftBottomRemove", slot); }
void ItemCollectionInit(eng::GameObject* slot) { Tell(EventServices().itemCollectionInit, "itemCollectionInit", slot); }
void GameCollectionInit(eng::GameObject* slot) { Tell(EventServices().gameCollectionInit, "gameCollectionInit", slot); }
bool IsHaveRandomGiftBox() { return Ask(EventServices().isHaveRandomGiftBox, "isHaveRandomGiftBox", false); }
std::string GetRandomGiftBox() { return Ask(EventServices().getRandomGiftBox, "getRandomGiftBox", std::string()); }
void OpenRandomGiftPackPage(const std::string& pageName) {
    Tell(EventServices().openRandomGiftPackPage, "openRandomGiftPackPage", pageName);
}

}  // namespace event_seam
}  // namespace Orvane
