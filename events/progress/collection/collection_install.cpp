/*
 * Connects the two collection events to the rest of the game. Small adapter classes forward the
 * lobby's, inventory's and puzzle's questions to the personal and race controllers, and
 * InstallCollections hands them to the port registries. The adapters hold no data of their own, so
 * answers come from the controller singletons at the moment of the call. Start-up and gift
 * purchases are handed over as callbacks, and collectibles as a function pointer, so those too
 * reach the controllers only when run.
 */
#include "events/progress/collection/collection_install.h"

#include <memory>
#include <string>
#include <vector>

#include "data/config/data_ports.h"
#include "data/items/item_ports.h"
#include "data/startup/controller_inits.h"
#include "events/progress/collection/collection_page_vo.h"
#include "events/progress/collection/collection_pages.h"
#include "events/progress/collection/collection_personal_controller.h"
#include "events/progress/collection/collection_race_controller.h"
#include "events/progress/collection/collection_widgets.h"
#include "framework/widgets/slot_widget.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/state/puzzle_ports.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

// Short accessors that fetch the singleton on each call, so no adapter keeps a pointer to a
// controller.
CollectionPersonalController& P() { return CollectionPersonalController::instance(); }
CollectionRaceController& R() { return CollectionRaceController::instance(); }

class LivePersonal final : public CollectionPersonalQueries {
public:
    // Callers get a plain number, so 0 stands for having no current config.
    int CurCfgId() const override {
        const auto* cfg = P().CurCfg();
        return cfg ? cfg->id : 0;
    }
    bool IsOpen() const override { return P().IsOpen(); }
    bool IsShowGift() const override { return P().IsShowGift(); }
    bool IsShowUI() const override { return P().IsShowUI(); }
    bool IsShowFinishResult() const override { return P().IsShowFinishResult(); }
    std::int64_t EndTimeStamp() const override { return P().EndTimeStamp(); }
    bool HasReward() const override { return P().HasReward(); }
    bool IsAutoPop() const override { return P().IsAutoPop(); }
    void SetAutoPop() override { P().SetAutoPop(); }
    bool IsAutoPopWin() override { return P().IsAutoPopWin(); }
    std::string GetCollectionImgPath(bool isBig) const override { return P().GetCollectionImgPath(isBig); }
    void OpenPageUI() override { P().OpenPageUI(); }
    void OpenGiftPageUI(int openIndex) override { P().OpenGiftPageUI(openIndex); }
};

class LiveRace final : public CollectionRaceQueries {
public:
    int CurCfgId() const override {
        const auto* cfg = R().CurCfg();
        return cfg ? cfg->id : 0;
    }
    bool IsOpen() const override { return R().IsOpen(); }
    bool IsShowGift() const override { return R().IsShowGift(); }
    bool IsShowUI() const override { return R().IsShowUI(); }
    bool IsShowFinishResult() const override { return R().IsShowFinishResult(); }
    std::int64_t EndTimeStamp() const override { return R().EndTimeStamp(); }
    bool CanCollectReward() const override { return R().CanCollectReward(); }
    bool IsAutoPop1() const override { return R().IsAutoPop1(); }
    bool IsAutoPop2() const override { return R().IsAutoPop2(); }
    void SetAutoPop1() override { R().SetAutoPop1(); }
    void SetAutoPop2() override { R().SetAutoPop2(); }
    std::string GetCollectionImgPath(bool isBig) const override { return R().GetCollectionImgPath(isBig); }
    // The race controller takes a page payload, so the number is wrapped in one; no closing
    // callback is set on it here.
    void OpenPageUI(int openIndex) override {
        auto vo = std::make_shared<UICollectionRacePageVo>();
        vo->openIndex = openIndex;
        R().OpenPageUI(std::move(vo));
    }
    void OpenGiftPageUI(int openIndex) override { R().OpenGiftPageUI(openIndex); }
};

class PersonalIcon final : public CollectionPersonalIcon {
public:
    std::string ImgPath(bool isBig) const override { return P().GetCollectionImgPath(isBig); }
};

class RaceIcon final : public CollectionRaceIcon {
public:
    std::string ImgPath(bool isBig) const override { return R().GetCollectionImgPath(isBig); }
};

class LiveLevelCollections final : public LevelCollections {
public:
    // Event ids other than these two fall through to 1.0, so the caller needs no special case for
    // them.
    float GetCollectionMuti(int eventId) const override {
        if (eventId == CollectionPersonalController::EVENT_ID) return static_cast<float>(P().GetCollectionMuti());
        if (eventId == CollectionRaceController::EVENT_ID) return static_cast<float>(R().GetCollectionMuti());
        return 1.0f;
    }
    // An amount for an id that matches neither event is dropped silently; count goes on as given,
    // without a range check.
    void AddCollection(int eventId, int count) override {
        if (eventId == CollectionPersonalController::EVENT_ID) P().AddCollection(count);
        if (eventId == CollectionRaceController::EVENT_ID) R().AddCollection(count);
    }
};

// The win page's strip and the game page's counters dress their slots.
class LiveStrips final : public CollectionStrips {
public:
    void ItemCollectionInit(eng::GameObject* slot) override {
        // The callback allows for a null widget, and Init is then skipped.
        slot_widget::With<ItemCollection>(slot, kItemCollectionTemplate, "Collection", [](ItemCollection* w) {
            if (w) w->Init();
        });
    }
    void GameCollectionInit(eng::GameObject* slot) override {
        slot_widget::With<GameCollectionItem>(slot, kGameCollectionItemTemplate, "Collection",
                                              [](GameCollectionItem* w) {
                                                  if (w) w->Init();
                                              });
    }
};

// The personal event's collectibles first, then the race's.
std::vector<CollectionInfo> LevelCollectibles() {
    // The race entries are appended to a local copy, so the result belongs to the caller. With two
    // personal entries and one from the race, the list holds three, the race's last; an empty list
    // on either side adds nothing.
    std::vector<CollectionInfo> infos = P().GetCollectionInfo();
    const std::vector<CollectionInfo> race = R().GetCollectionInfo();
    infos.insert(infos.end(), race.begin(), race.end());
    return infos;
}

}  // namespace

// Kept apart from InstallCollections, so templates can learn the component names without any port
// or controller being set up.
void RegisterCollectionComponents() {
    RegisterCollectionWidgetComponents();
    RegisterCollectionPageComponents();
}

void InstallCollections() {
    // Claim is handed a lambda, which leaves the moment of Init to start-up instead of to this
    // call.
    ControllerInits::Claim("CollectionPersonalController", [] { P().Init(); });
    ControllerInits::Claim("CollectionRaceController", [] { R().Init(); });
    LobbyPorts::Install<CollectionPersonalQueries>(std::make_shared<LivePersonal>());
    LobbyPorts::Install<CollectionRaceQueries>(std::make_shared<LiveRace>());
    DataPorts::Install<CollectionPersonalIcon>(std::make_shared<PersonalIcon>());
    DataPorts::Install<CollectionRaceIcon>(std::make_shared<RaceIcon>());
    PuzzlePorts::Install<LevelCollections>(std::make_shared<LiveLevelCollections>());
    PuzzlePorts::Install<CollectionStrips>(std::make_shared<LiveStrips>());
    // Passing the function, not a finished list, lets each call ask both controllers again.
    LevelManager::SetCollectionInfoSource(&LevelCollectibles);
    // inside the shop's commit, so a pack recovered after a kill sets its flag exactly once
    ShopCompletions::Register(CollectionPersonalController::kGiftShopId, CollectionPersonalController::kGiftShopId,
                              [](const GameConfig::Game_ShopCfg&, const std::string&) { P().SetPurchaseGift(); });
    // The two numbers are the ends of an id range, so 11001, 11002 and 11003 share this handler
    // and buying one marks the race gift as bought. The personal event has a single pack and
    // passes the same id for both ends.
    ShopCompletions::Register(11001, 11003,
                              [](const GameConfig::Game_ShopCfg&, const std::string&) { R().SetPurchaseGift(); });
}

}  // namespace Orvane
