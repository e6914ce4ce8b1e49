#pragma once

#include <cstdint>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/shop_home_records.h"
#include "engine/system/calendar.h"
#include "framework/time/event_calendar.h"
#include "framework/time/zone_test_fixture.h"
#include "shop/piggy/deposit_controller.h"

namespace Orvane::piggy_testing {

inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":10,"type":1}]})";

// Moments written with their own offset, so the answers do not lean on the zone code.
inline std::int64_t Moment(const char* text) { return eng::calendar::ParseStamp(text).value_or(0); }

// A piggy bank over a small item table, in a zone of the test's choosing, on a fake clock.
class PiggyWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        ZoneTest::At(Moment("2024-03-06 12:00:00 +08:00"));
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        ItemController::instance().Init();
    }
    void TearDown() override {
        GameConfig::ConfigData::game_itemprop.reset();
        ZoneTest::TearDown();
    }
    static DepositController& Bank() { return DepositController::instance(); }
    static PiggyBankData& Record() { return *DataSaveManager::instance().GetData<PiggyBankData>(); }
    static ItemController& Items() { return ItemController::instance(); }
    // A bank in a cycle begun now, as Init leaves a fresh one.
    static void FreshCycle() {
        Record() = PiggyBankData{};
        Record().LastResetTime = Quenra::UI::Util::EventCalendar::Now() + DepositController::kCycleSeconds;
    }
    // The bank holding `shown` coins and `pending` not yet animated, all of them in the bag.
    static void Holding(int shown, int pending) {
        Record().CurProcess = shown;
        Record().CacheProcess = pending;
        Items().AddItem(DepositController::kPiggyCoin, shown + pending, "test");
        Record().CacheProcess = pending;
    }
};

}  // namespace Orvane::piggy_testing
