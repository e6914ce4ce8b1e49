#pragma once

#include <functional>
#include <string>
#include <vector>

#include "puzzle/level/level_flow_ports.h"
#include "puzzle/state/puzzle_ports.h"

namespace eng {
class GameObject;
}

// What the level pages ask of the shop and event features, one port per feature, in
// `PuzzlePorts`. The widgets these features own sit in the page templates as plain slots;
// the feature receives the slot object and dresses it. Without the feature nothing shows.
namespace Orvane {

class PropItem;

// The skin the player has dressed, which the fail page's marker wears; the lobby's skins.
struct DressedSkin {
    virtual ~DressedSkin() = default;
    // The icon's name in the skin atlas; "" leaves the page's own.
    virtual std::string IconPath() const { return ""; }
};

struct PiggyBankLooks {
    virtual ~PiggyBankLooks() = default;
    virtual bool IsValid() const { return false; }
    // Coins shown plus coins earned and not yet shown.
    virtual int Coins() const { return 0; }
    virtual int FullVal() const { return 0; }
};

struct WinningStreakBadges {
    virtual ~WinningStreakBadges() = default;
    // The badge in a slot: shown at a level, or filled from one level to another.
    virtual void BadgeInit(eng::GameObject* /*slot*/, int /*lv*/) {}
    virtual void BadgePlayAdd(eng::GameObject* /*slot*/, int /*lastLv*/, int /*targetLv*/) {}
    // The streak lost: the badge empties and breaks, its effect drawn above the page's order.
    virtual void BadgePlayBreak(eng::GameObject* /*slot*/, int /*lastLv*/, int /*orderInLayer*/) {}
    // The level-start hand-out: makes that many props free, then calls done. Without the
    // streak the hand-out is skipped and done runs at once.
    virtual void PlayWinningStreak(eng::GameObject* /*slot*/, int /*lv*/, const std::vector<PropItem*>& /*props*/,
                                   std::function<void()> done) {
        if (done) done();
    }
};

// The bottom gift-pack strip.
struct GiftBottomStrip {
    virtual ~GiftBottomStrip() = default;
    virtual void Init(eng::GameObject* /*slot*/, const std::string& /*scene*/) {}
    virtual void Remove(eng::GameObject* /*slot*/) {}
};

// The strips of event collectibles: the win page's, and the game page's counters.
struct CollectionStrips {
    virtual ~CollectionStrips() = default;
    virtual void ItemCollectionInit(eng::GameObject* /*slot*/) {}
    virtual void GameCollectionInit(eng::GameObject* /*slot*/) {}
};

// Whether a random gift box can be offered, drawing one (its page name, "" for none), opening its page.
struct RandomGiftBoxes {
    virtual ~RandomGiftBoxes() = default;
    virtual bool IsHaveRandomGiftBox() const { return false; }
    virtual std::string GetRandomGiftBox() { return {}; }
    virtual void OpenRandomGiftPackPage(const std::string& /*pageName*/) {}
};

}  // namespace Orvane
