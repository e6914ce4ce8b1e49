#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace Orvane {

class PropItem;

// What the level pages need from the shop and event features (piggy bank,
// winning streak, gift packs, collections, random gifts). Those features fill these
// when they land; until then each unset entry logs once and answers a neutral value.
// The widgets these features own sit in the page templates as plain slots; the
// features receive the slot object and dress it.
struct EventPageServices {
    // Piggy bank.
    std::function<bool()> piggyIsValid;
    // Coins shown plus coins earned and not yet shown.
    std::function<int()> piggyCoins;
    std::function<int()> piggyFullVal;
    // The winning-streak badge in a slot: shown at a level, or filled from one level to another.
    std::function<void(eng::GameObject* slot, int lv)> streakBadgeInit;
    std::function<void(eng::GameObject* slot, int lastLv, int targetLv)> streakBadgePlayAdd;
    // The level-start hand-out: makes that many props free, then calls done.
    std::function<void(eng::GameObject* slot, int lv, const std::vector<PropItem*>& props, std::function<void()> done)>
        playWinningStreak;
    // The bottom gift-pack strip.
    std::function<void(eng::GameObject* slot, const std::string& scene)> giftBottomInit;
    std::function<void(eng::GameObject* slot)> giftBottomRemove;
    // The strips of event collectibles: the win page's, and the game page's counters.
    std::function<void(eng::GameObject* slot)> itemCollectionInit;
    std::function<void(eng::GameObject* slot)> gameCollectionInit;
    // Random gift box: whether one can be offered, draw one (its page name, empty for
    // none), open its page.
    std::function<bool()> isHaveRandomGiftBox;
    std::function<std::string()> getRandomGiftBox;
    std::function<void(const std::string& pageName)> openRandomGiftPackPage;
};

EventPageServices& EventServices();
void SetEventPageServices(EventPageServices services);

namespace event_seam {
bool PiggyIsValid();
int PiggyCoins();
int PiggyFullVal();
void StreakBadgeInit(eng::GameObject* slot, int lv);
void StreakBadgePlayAdd(eng::GameObject* slot, int lastLv, int targetLv);
// Without the streak feature the hand-out is skipped and done runs at once.
void PlayWinningStreak(eng::GameObject* slot, int lv, const std::vector<PropItem*>& props, std::function<void()> done);
void GiftBottomInit(eng::GameObject* slot, const std::string& scene);
void GiftBottomRemove(eng::GameObject* slot);
void ItemCollectionInit(eng::GameObject* slot);
void GameCollectionInit(eng::GameObject* slot);
bool IsHaveRandomGiftBox();
std::string GetRandomGiftBox();
void OpenRandomGiftPackPage(const std::string& pageName);
}  // namespace event_seam

}  // namespace Orvane
