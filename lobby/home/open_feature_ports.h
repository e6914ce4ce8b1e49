#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "lobby/home/lobby_ports.h"

// Feature ports whose show rules all hold while `open` does: every lobby button exists.
// For tests and the benchmark.
namespace Orvane::testing {

struct OpenFeatures {
    bool open = true;
};

// Inherits from the port itself, so the port must be default-constructible and any query left
// alone falls through to it.
template <typename Port>
struct Shown : Port {
    explicit Shown(std::shared_ptr<OpenFeatures> f) : f_(std::move(f)) {}
    // Shared ownership keeps the flag alive as long as any installed port does. It is dereferenced
    // without a check, so the pointer must not be null.
    std::shared_ptr<OpenFeatures> f_;
};

// Both packs show at once; code that asks for the starter pack first, as the lobby's StartPack
// step does, then never reaches the upgrade pack.
struct OpenShop : Shown<ShopQueries> {
    using Shown::Shown;
    bool IsShowStarterGiftPack() const override { return f_->open; }
    bool IsShowUpgradeGiftPack() const override { return f_->open; }
};
struct OpenDeposit : Shown<DepositQueries> {
    using Shown::Shown;
    bool IsValid() const override { return f_->open; }
};
struct OpenPass : Shown<PassQueries> {
    using Shown::Shown;
    // Closed answers None, and since HomePassPackBtn hides on anything but Activated, that button
    // disappears.
    PassState GetCurrentPassState() const override { return f_->open ? PassState::Activated : PassState::None; }
    bool IsShowPassBtnEnter() const override { return f_->open; }
    // Constant whether open or closed, so it does not run down between queries: a countdown
    // restarted from it begins at 3600 again.
    std::int64_t GetRemainingPassTime() const override { return 3600; }
};
struct OpenRace : Shown<RaceQueries> {
    using Shown::Shown;
    bool IsShowUI() const override { return f_->open; }
};
struct OpenPersonal : Shown<CollectionPersonalQueries> {
    using Shown::Shown;
    // The config id follows the flag too, so the id and the show answers never disagree: 1 with
    // everything shown, 0 with nothing shown.
    int CurCfgId() const override { return f_->open ? 1 : 0; }
    bool IsShowUI() const override { return f_->open; }
    bool IsShowGift() const override { return f_->open; }
};
struct OpenCollectionRace : Shown<CollectionRaceQueries> {
    using Shown::Shown;
    int CurCfgId() const override { return f_->open ? 1 : 0; }
    bool IsShowUI() const override { return f_->open; }
    bool IsShowGift() const override { return f_->open; }
};
struct OpenStreak : Shown<WinningStreakQueries> {
    using Shown::Shown;
    bool IsShowChargeGiftEnter() const override { return f_->open; }
};
struct OpenSupply : Shown<UnlimitSupplyQueries> {
    using Shown::Shown;
    bool IsShowUnlimitSupplyEnter() const override { return f_->open; }
};
struct OpenRebate : Shown<RechargeRebateQueries> {
    using Shown::Shown;
    bool IsShowRechargeRebateEnter() const override { return f_->open; }
};
struct OpenKitchen : Shown<SweetKitchenQueries> {
    using Shown::Shown;
    bool IsShowSweetKitchenEnter() const override { return f_->open; }
};
struct OpenFestival : Shown<FestivalQueries> {
    using Shown::Shown;
    // Not const, unlike the other overrides here, because the port declares it so; adding const
    // would no longer match the base method.
    bool IsShow() override { return f_->open; }
};
struct OpenStreakActivity : Shown<StreakActivityQueries> {
    using Shown::Shown;
    bool IsShowStreakActivityEnter() const override { return f_->open; }
};
struct OpenEaster : Shown<EasterActQueries> {
    using Shown::Shown;
    bool IsShowEasterActEnter() const override { return f_->open; }
};

inline void InstallOpenFeatures(const std::shared_ptr<OpenFeatures>& features) {
    LobbyPorts::Install<ShopQueries>(std::make_shared<OpenShop>(features));
    LobbyPorts::Install<DepositQueries>(std::make_shared<OpenDeposit>(features));
    LobbyPorts::Install<PassQueries>(std::make_shared<OpenPass>(features));
    LobbyPorts::Install<RaceQueries>(std::make_shared<OpenRace>(features));
    LobbyPorts::Install<CollectionPersonalQueries>(std::make_shared<OpenPersonal>(features));
    LobbyPorts::Install<CollectionRaceQueries>(std::make_shared<OpenCollectionRace>(features));
    LobbyPorts::Install<WinningStreakQueries>(std::make_shared<OpenStreak>(features));
    LobbyPorts::Install<UnlimitSupplyQueries>(std::make_shared<OpenSupply>(features));
    LobbyPorts::Install<RechargeRebateQueries>(std::make_shared<OpenRebate>(features));
    LobbyPorts::Install<SweetKitchenQueries>(std::make_shared<OpenKitchen>(features));
    LobbyPorts::Install<FestivalQueries>(std::make_shared<OpenFestival>(features));
    LobbyPorts::Install<StreakActivityQueries>(std::make_shared<OpenStreakActivity>(features));
    LobbyPorts::Install<EasterActQueries>(std::make_shared<OpenEaster>(features));
}

}  // namespace Orvane::testing
