/*
 * Kills a child process at each successive step of a purchase, then starts the game twice on what
 * is left and compares its records with what the store charged. Two databases carry state across
 * the kill, the game's save and the desktop store's file, while a text file collects the analytics
 * sent. Run() builds the game over them for both the child, which buys and can die, and the
 * restarts, which do neither. CheckInvariants() derives its expectations from the store's order
 * history, so a kill before the charge expects no grant.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/crash_child.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/progress_event_records.h"
#include "data/save/shop_home_records.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/controller_inits.h"
#include "engine/core/log.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/json/date_time.h"
#include "engine/json/json.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "events/progress/pass/pass_install.h"
#include "events/progress/turntable/turntable_install.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/timer_util.h"
#include "shop/piggy/piggy_install.h"
#include "shop/purchase/pay_controller.h"
#include "shop/purchase/purchase_test_world.h"
#include "shop/purchase/shop_completions.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_install.h"

namespace Orvane {
namespace {

namespace fs = std::filesystem;
using Ev = GameGlobalEventConfig;
using eng::json::Json;

// A star pack with a first-purchase bonus, one whose bonus was paid before, the starter
// pack, an upgrade pack, a limited pack, the no-ads subscription, and a row of each
// feature family (whose grant is the feature's own).
constexpr char kRows[] = R"({"game_shop":[
  {"id":1001,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p1001","RewardType":[3],"RewardAmount":[2]},
  {"id":2001,"PayType":9000,"ShopType":[1],"Price":2.99,"IAPId":"p2001","RewardType":[1],"RewardAmount":[500]},
  {"id":2002,"PayType":9000,"ShopType":[1],"Price":3.99,"IAPId":"p2002","RewardType":[3],"RewardAmount":[2]},
  {"id":4002,"PayType":9001,"ShopType":[3],"Price":5.99,"LifeTime":"2592000","IAPId":"p4002","RewardType":[1],
   "RewardAmount":[50]},
  {"id":5001,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p5001","RewardType":[1],"RewardAmount":[100],
   "FirstRewardType":[1,3],"FirstRewardAmount":[100,1]},
  {"id":5002,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p5002","RewardType":[1],"RewardAmount":[220],
   "FirstRewardType":[1],"FirstRewardAmount":[220]},
  {"id":6002,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p6002","IsNotUseReawrd":1},
  {"id":8001,"PayType":9000,"ShopType":[3],"Price":2.99,"IAPId":"p8001","IsNotUseReawrd":1},
  {"id":10001,"PayType":9000,"ShopType":[1],"Price":4.99,"IAPId":"p10001","IsNotUseReawrd":1},
  {"id":10002,"PayType":9000,"ShopType":[1],"Price":9.99,"IAPId":"p10002","IsNotUseReawrd":1},
  {"id":10003,"PayType":9000,"ShopType":[1],"Price":4.99,"IAPId":"p10003","IsNotUseReawrd":1},
  {"id":11001,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p11001","IsNotUseReawrd":1},
  {"id":12001,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p12001","IsNotUseReawrd":1},
  {"id":13001,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p13001","RewardType":[1],"RewardAmount":[10],
   "LimitedInfo":[2]},
  {"id":14001,"PayType":9000,"ShopType":[3],"Price":2.99,"IAPId":"p14001","IsNotUseReawrd":1},
  {"id":14002,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p14002","IsNotUseReawrd":1},
  {"id":15001,"PayType":9000,"ShopType":[3],"Price":2.99,"IAPId":"p15001","IsNotUseReawrd":1},
  {"id":16001,"PayType":9000,"ShopType":[1],"Price":2.99,"IAPId":"p16001","IsNotUseReawrd":1},
  {"id":16002,"PayType":9000,"ShopType":[1],"Price":4.99,"IAPId":"p16002","IsNotUseReawrd":1}]})";

// Stars, cards, and one counter per feature family that its completion adds to.
constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":901,"type":1},
  {"id":906,"type":1},{"id":908,"type":1},{"id":910,"type":1},{"id":911,"type":1},{"id":912,"type":1},
  {"id":914,"type":1},{"id":915,"type":1},{"id":916,"type":1},{"id":10,"type":1},{"id":920,"type":1},{"id":921,"type":1}]})";

// The season pass's own tables: one level, and each product's rewards in item 920 at its own
// scale, so the sum tells which were paid.
constexpr char kPassLevels[] = R"({"game_pass":[{"id":1,"ThemeId":1,"Level":0,"Rate":0}]})";
constexpr char kPassRewards[] = R"({"game_passshop":[
  {"id":1,"Theme":1,"ShopId":10001,"RewardType":[920],"RewardAmount":[1]},
  {"id":2,"Theme":1,"ShopId":10002,"RewardType":[920],"RewardAmount":[10]},
  {"id":3,"Theme":1,"ShopId":10003,"RewardType":[920],"RewardAmount":[100]}]})";

// The turntable's wheels, every paid-wheel prize one of item 921: the count tells the spins.
constexpr char kWheels[] = R"({"game_turntable":[
  {"id":1,"Type":0,"Sort":1,"RewardType":[1],"RewardAmount":[5],"Ratio":10},
  {"id":2,"Type":1,"Sort":1,"RewardType":[921],"RewardAmount":[1],"Ratio":10},
  {"id":3,"Type":1,"Sort":2,"RewardType":[921],"RewardAmount":[1],"Ratio":10}]})";
// The chest prizes are stars, so a chest paid out by a bought spin would show as five stars too
// many in CheckInvariants.
constexpr char kChests[] = R"({"game_turntablebox":[
  {"id":1,"Type":0,"Sort":1,"RewardType":[1],"RewardAmount":[5],"Ratio":10},
  {"id":2,"Type":1,"Sort":1,"RewardType":[1],"RewardAmount":[5],"Ratio":10}]})";

// Repeats the amounts of kPassRewards by hand, so the two must change together. Buying 10001 and
// 10003 expects 1 + 100 = 101, and a reward paid twice or left out changes one digit of that sum.
int PassRewardOf(int shopId) { return shopId == 10001 ? 1 : shopId == 10002 ? 10 : shopId == 10003 ? 100 : 0; }


// An inclusive range of shop ids and the item whose count records how often a completion ran for
// that range.
struct Family {
    int first, last, counter;
};
// The ranges must not overlap, because CounterOf takes the first match. They may cover ids that
// have no row in kRows, such as 8002.
constexpr Family kFamilies[] = {{1001, 1001, 901},   {6002, 6002, 906},   {8001, 8002, 908},
                                {10001, 10003, 910}, {11001, 11003, 911}, {12001, 12001, 912},
                                {14001, 14003, 914}, {15001, 15007, 915}, {16001, 16002, 916}};

// Returns 0 for an id outside the ranges, such as 5001, which CheckInvariants takes to mean that
// no feature completion is due.
int CounterOf(int shopId) {
    for (const Family& f : kFamilies)
        if (shopId >= f.first && shopId <= f.last) return f.counter;
    return 0;
}

constexpr std::int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC, a period boundary

// The table of cases fills this struct by position, so a new field belongs at the end, with a
// default, or the existing cases change their meaning.
struct Case {
    const char* name;
    std::vector<int> buys;  // bought one after another, both in flight
    // An empty value, zero and one are all expected to count as one unit; only a value above one
    // multiplies the rewards.
    std::optional<int> quantity = 1;
    bool seconds = false;
    bool firstInstall = false;        // nothing bought before on this install
    // A month ahead is 30 * 86400 = 2592000 seconds, the same as the LifeTime of row 4002, so
    // judging the subscription by the device clock could show it as lapsed.
    std::int64_t deviceAhead = 0;     // device clock minus the server's
    // Handed to the store and also added to both waits in Run, so that a late acknowledgement
    // still has time to arrive within the run.
    float ackSeconds = 0;
    bool piggy = false;  // the piggy bank's own completion breaks a bank of 110 coins
    bool pass = false;   // the season pass's own completion, in a running cycle
    bool turntable = false;  // the turntable's own completion spins the paid wheel
};

// Seeds both the bank's CurProcess and the count of item 10, and one break is expected to take 50
// from each, leaving 60.
constexpr int kPiggyBefore = 110;
// These three repeat entries of kFamilies, and RealFamily matches them by first id alone, so a
// changed range start has to be changed in both places.
constexpr Family kPiggyFamily = {8001, 8002, 908};
constexpr Family kPassFamily = {10001, 10003, 910};
constexpr Family kTurntableFamily = {6002, 6002, 906};

// The family whose own controller completes its rows in this case, instead of a counter.
bool RealFamily(const Case& c, const Family& f) {
    return (c.piggy && f.first == kPiggyFamily.first) || (c.pass && f.first == kPassFamily.first) ||
           (c.turntable && f.first == kTurntableFamily.first);
}

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Where a test process stands in for the outside world: the analytics and attribution it
// was sent, one line each, appended as they leave (they survive the kill).
std::string g_outside;

// The desktop store, with what the game tells analytics and attribution noted outside.
class OutsideHost final : public eng::host::Host {
public:
    explicit OutsideHost(std::unique_ptr<eng::host::Host> inner) : inner_(std::move(inner)) {}
    bool IsAvailable() const override { return inner_->IsAvailable(); }
    // The message is noted before it goes on to the inner host, whose result is returned
    // unchanged.
    std::string CallStatic(std::string_view method, const eng::host::Args& args) override {
        Note(method, args);
        return inner_->CallStatic(method, args);
    }
    // Instance calls pass through without a note; the two messages the test counts are looked for
    // among the static calls.
    std::string Call(std::string_view method, const eng::host::Args& args) override {
        return inner_->Call(method, args);
    }
    void Tick() override { inner_->Tick(); }

private:
    // Keeps two kinds of message, a Purchase event reduced to its pack_id and an attribution event
    // reduced to its first argument. With no path set, no arguments or a first argument that is
    // not a string, it writes nothing.
    static void Note(std::string_view method, const eng::host::Args& args) {
        if (g_outside.empty() || args.empty()) return;
        const auto* first = std::get_if<std::string>(&args[0]);
        if (first == nullptr) return;
        std::string line;
        if (method == "trackEvent2" && *first == "Purchase" && args.size() == 2) {
            Json props;
            // A missing pack_id is written as "Purchase 0", which matches no expected line, so the
            // comparison fails instead of losing the event.
            if (eng::json::Parse(std::get<std::string>(args[1]), props)) line = "Purchase " + std::to_string(props.value("pack_id", 0));
        } else if (method == "trackAdjustEvent") {
            line = "adjust " + *first;
        }
        if (line.empty()) return;
        // The temporary stream is closed at the end of this statement, so the line has left the
        // process's own buffers before a later event can kill it. Append mode lets the restarts
        // add to what the child wrote, which is how a report sent twice becomes visible.
        std::ofstream(g_outside, std::ios::app) << line << "\n";
    }
    std::unique_ptr<eng::host::Host> inner_;
};

// What the store charged and still lists, read from its file.
struct StoreState {
    std::vector<Json> charged;
    std::vector<std::string> unacked;  // tokens
    std::vector<std::string> subscriptions;  // product ids
};

StoreState ReadStore(const std::string& path) {
    StoreState state;
    auto store = eng::storage::Store::Open(path);
    // A store file that cannot be opened gives an empty state, which the checks read as nothing
    // charged.
    if (!store) return state;
    auto list = [&](std::string_view key) {
        Json value;
        // A missing key falls back to "[]", and a value that does not parse or is no array also
        // becomes an empty list, so the loops below need no checks.
        if (!eng::json::Parse(store->GetString(key, "[]"), value) || !value.is_array()) return Json::array();
        return value;
    };
    for (const auto& r : list("order_history")) state.charged.push_back(r);
    for (const auto& r : list("unacknowledged_orders")) state.unacked.push_back(r.value("purchaseToken", ""));
    for (const auto& r : list("subscriptions")) state.subscriptions.push_back(r.value("productId", ""));
    return state;
}

class PurchaseCrashTest : public eng::testing::AppFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "purchase_crash_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        folder_ = mkdtemp(pattern.data());
        // the record before: one star pack bought, its bonus paid, unless this is a new install
        ASSERT_TRUE(eng::storage::OpenDefault(folder_ + "/before.db"));
        DataSaveManager& saves = DataSaveManager::instance();
        saves.LoadData();
        // CheckInvariants starts from these same numbers: 220 stars, one earlier order of 5002 and
        // a total_pay_num of 1. A change here needs the same change there. Listing 5002 in
        // firstPurchaseShopIds is what makes its bonus already spent.
        if (!GetParam().firstInstall) {
            auto& shop = *saves.GetData<ShopSaveData>();
            shop.orderList["5002"] = 1;
            shop.firstPurchaseShopIds = {5002};
            shop.total_pay_num = 1;
            shop.total_pay_amount = 1.99f;
            saves.GetData<PlayerSaveData>()->itemDic["1"] = 220;
        }
        if (GetParam().piggy) {
            saves.GetData<PiggyBankData>()->CurProcess = kPiggyBefore;
            saves.GetData<PlayerSaveData>()->itemDic["10"] = kPiggyBefore;
        }
        // three win points banked towards the next free spin
        if (GetParam().turntable) saves.GetData<TurntableSaveData>()->currentProgress = 3;
        if (GetParam().pass) {
            // a cycle that started yesterday
            auto& pass = *saves.GetData<PassData>();
            pass.PassState = ::PassState::Activated;
            pass.PassStartTime = *eng::DateTime::FromUnixSeconds(kNow - 86400);
        }
        ASSERT_TRUE(saves.SaveData());
        // With the default store moved to memory, later writes stay out of before.db, the template
        // that is copied for each kill point, until a Run opens a file of its own.
        eng::storage::OpenDefaultInMemory();
    }
    void TearDown() override {
        AppFixture::TearDown();
        // The path is a global, so it is cleared to keep later host calls from writing into a
        // folder that is about to be removed.
        g_outside.clear();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // One run of the game over the two files: start-up, the store's answers, and then
    // `buy` (the purchases of the case), stepping until everything is delivered.
    void Run(const std::string& game, const std::string& store, bool buy, bool killable) {
        const Case& c = GetParam();
        // The device clock here and the server time set further down both start one second before
        // kNow, so the period boundary is still ahead when the run begins. deviceAhead shifts the
        // device clock alone.
        eng::clock::SetFakeSeconds(static_cast<double>(kNow + c.deviceAhead) - 1.0);
        // A run is worthless without its save file. _exit ends the process at once, with no
        // destructors or exit handlers run.
        if (!eng::storage::OpenDefault(game)) _exit(3);
        DataSaveManager::instance().LoadData();
        GameConfig::ConfigData::game_shop = GameConfig::BuildReader<GameConfig::Game_ShopCfgReader>(kRows);
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        // The expectations for 5001 include a first-purchase bonus, so the switch is set here
        // instead of being left to its default.
        TeskConfig::data().PURCHASE_FIRST_REWARD = 1;
        if (c.pass) {
            GameConfig::ConfigData::game_pass = GameConfig::BuildReader<GameConfig::Game_PassCfgReader>(kPassLevels);
            GameConfig::ConfigData::game_passshop =
                GameConfig::BuildReader<GameConfig::Game_PassShopCfgReader>(kPassRewards);
        }
        if (c.turntable) {
            GameConfig::ConfigData::game_turntable = GameConfig::BuildReader<GameConfig::Game_TurntableCfgReader>(kWheels);
            GameConfig::ConfigData::game_turntablebox =
                GameConfig::BuildReader<GameConfig::Game_TurntableBoxCfgReader>(kChests);
        }
        // the passes and the Easter gifts are owned for good, the rest consumed
        shop_testing::WriteCatalogue(folder_ + "/catalogue.json", {"p10001", "p10002", "p10003", "p16001", "p16002"});
        Quenra::UI::Util::TimerUtil::SetServerTimeStamp(kNow - 1);
        eng::host::DesktopHostOptions options;
        options.catalogue = folder_ + "/catalogue.json";
        options.storePath = store;
        options.quantity = c.quantity;
        options.timesInSeconds = c.seconds;
        options.ackSeconds = c.ackSeconds;
        // Store events count as kill points in the child only; the restarts install no hook and
        // run to their end.
        if (killable) options.onStoreEvent = [](std::string_view) { crash_child::Event(); };
        eng::host::Install(std::make_unique<OutsideHost>(eng::host::MakeDesktopHost(options)));
        NimbetSDK::instance().Init();
        GameTrackEvent::Init();
        ItemController::instance().Init();
        // each feature's controller registers its completion at start-up
        for (const Family& f : kFamilies) {
            // A family served by its real controller gets no counter, so its range is not
            // registered a second time and CheckInvariants can expect its counter to stay at zero.
            if (RealFamily(c, f)) continue;
            // Adds one per call whatever the quantity, so the item's count is the number of
            // completions and a repeated one shows. The counter id is captured by value because
            // the lambda outlives the loop.
            ShopCompletions::Register(f.first, f.last, [counter = f.counter](const GameConfig::Game_ShopCfg&,
                                                                             const std::string&) {
                ItemController::instance().AddItem(counter, 1, "test");
            });
        }
        InstallShop();
        if (c.piggy) InstallPiggyBank();
        if (c.pass) InstallPass();
        if (c.turntable) InstallTurntable();
        ShopController::instance().init();
        // Has to be on the bus before time advances below, or a Pay_PayFinish from the store would
        // find no handler to pass it to the shop.
        PayController::instance().init();
        if (c.pass) ControllerInits::Run("PassController");
        if (c.turntable) ControllerInits::Run("TurntableController");
        if (killable) {
            // Every delivery of these messages is a further kill point besides the store events
            // and the database commits, so the sweep also lands between the stages of a grant.
            for (const char* message : {Ev::Pay_PayFinish, Ev::EventId_SaveAllData, Ev::Shop_BuyCharge})
                PubSubManager::instance().Register(message, 777, PayloadHandler([](const std::any&) { crash_child::Event(); },
                                                                                this, 9));
        }
        // Gives start-up time to settle first, so that a purchase does not mix with the store's
        // opening answers. In a restart this is the only wait, and what the kill left open has to
        // be finished within it.
        AdvanceTime(3.0f + c.ackSeconds);
        if (buy) {
            auto& table = GameConfig::ConfigData::game_shop;
            // No time passes between the calls, so with two ids the second purchase starts before
            // the first is answered. Each id in buys must have a row in kRows, because the lookup
            // is dereferenced directly.
            for (int id : c.buys) ShopController::instance().Buy(*table->GetById(id), nullptr, "Crash");
            AdvanceTime(3.0f + c.ackSeconds);
        }
    }

    // The first run in a child that dies just before event `killAt` (0: never). True when
    // it died.
    bool RunChild(const std::string& game, const std::string& store, std::int64_t killAt) {
        const crash_child::ChildEnd end = crash_child::Run([&] {
            // The kill point and the commit observer are set before Run, so that the commits made
            // during start-up are counted as well.
            crash_child::KillAtEvent(killAt);
            eng::storage::crash::ObserveCommits(crash_child::Event);
            Run(game, store, true, true);
            eng::storage::crash::ObserveCommits(nullptr);
        });
        // A planned kill has to pass as Ok too, since the sweep stops at the first failure; killed
        // then tells the two good endings apart.
        EXPECT_TRUE(end.Ok()) << "status " << end.status;
        return end.killed;
    }

    // A fresh start of the game on what the kill left.
    void Restart(const std::string& game, const std::string& store) {
        // The kill took place in the child, so this process still holds the world of SetUp or of
        // the previous restart. Clearing it leaves the files as the only source of state.
        eng::testing::FreshWorld();
        eng::log::SetStderr(false);
        // Buys nothing, so a grant made now can only stem from an order the store already holds.
        Run(game, store, false, false);
    }

    // A file that was never written gives an empty list, which is right when the kill came before
    // any report.
    std::vector<std::string> Outside() const {
        std::vector<std::string> lines;
        std::ifstream in(g_outside);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // After each restart: every order charged changed the inventory by exactly one grant,
    // ran its feature's completion once, was booked and reported once; a subscription is
    // held exactly while the store lists it.
    void CheckInvariants(const std::string& store, std::int64_t at, int restart) {
        SCOPED_TRACE("killed at event " + std::to_string(at) + ", restart " + std::to_string(restart));
        const Case& c = GetParam();
        const StoreState state = ReadStore(store);
        auto& shop = ShopController::instance();
        auto& items = ItemController::instance();
        // Mirrors the rule for odd quantities: absent, zero and negative all count as one unit.
        const int units = c.quantity && *c.quantity > 1 ? *c.quantity : 1;
        std::map<int, int> unitsOf;  // shop id -> units charged
        std::map<int, int> counters;
        int stars = c.firstInstall ? 0 : 220;
        int cards = 0;
        std::vector<std::string> expectedOutside;
        bool bonus5001 = false;
        int passRewards = 0;
        int spins = 0;  // one a paid-wheel order, whatever its units
        // Goes through what the store charged and not through c.buys, because a kill may come
        // before the charge of one or both purchases, and an uncharged one must leave no trace.
        for (const Json& order : state.charged) {
            const std::string product = order.value("productId", "");
            // Product ids in kRows are the shop id behind a single letter, so "p5001" gives 5001.
            // A row with another form of IAPId would break this.
            const int id = std::stoi(product.substr(1));
            unitsOf[id] += units;
            bool real = false;
            for (const Family& f : kFamilies) real = real || (id >= f.first && id <= f.last && RealFamily(c, f));
            // One completion per order, not per unit, and none for a family whose real controller
            // is running.
            if (const int counter = CounterOf(id); counter && !real) counters[counter] += 1;
            passRewards += c.pass ? PassRewardOf(id) : 0;
            spins += c.turntable && id == kTurntableFamily.first ? 1 : 0;
            // The bonus is added once and is not multiplied by the units. With a quantity of three
            // on the usual save that makes 220 + 3 * 100 + 100 = 620 stars and one card.
            if (id == 5001) {
                stars += 100 * units;
                if (!bonus5001) {
                    stars += 100;
                    cards += 1;
                }
                bonus5001 = true;
            }
            // No bonus here, since the save already lists 5002 as paid: one unit takes 220 stars
            // to 440.
            if (id == 5002) stars += 220 * units;
            if (id == 2001) stars += 500 * units;
            if (id == 2002 || id == 1001) cards += 2 * units;
            if (id == 4002) stars += 50 * units;
            if (id == 13001) stars += 10 * units;
            expectedOutside.push_back("Purchase " + std::to_string(id));
            // Of all the rows, only the subscription is expected to send an attribution line
            // besides its purchase line.
            if (id == 4002) expectedOutside.push_back("adjust k3q8wd");
        }
        EXPECT_EQ(items.Has(1), stars);
        if (c.piggy) {
            const auto& bank = *DataSaveManager::instance().GetData<PiggyBankData>();
            // Indexing the map adds a zero entry for a product that was not charged, so the
            // uncharged case needs no branch of its own.
            const int broken = unitsOf[8001] > 0 ? 1 : 0;  // one break, whatever the units
            EXPECT_EQ(bank.IsBuy, broken == 1);
            EXPECT_EQ(bank.CurProcess, kPiggyBefore - 50 * broken);
            EXPECT_EQ(items.Has(10), kPiggyBefore - 50 * broken);
        }
        EXPECT_EQ(items.Has(3), cards);
        if (c.pass) {
            const auto& pass = *DataSaveManager::instance().GetData<PassData>();
            EXPECT_EQ(items.Has(920), passRewards) << "each pass product's rewards once";
            // Each product sets its own flag, so buying 10001 and 10003 together must leave
            // IsBuyHeightPass false.
            EXPECT_EQ(pass.IsBuyPass, unitsOf[10001] > 0);
            EXPECT_EQ(pass.IsBuyHeightPass, unitsOf[10002] > 0);
            EXPECT_EQ(pass.IsBuyUpgratePass, unitsOf[10003] > 0);
        }
        if (c.turntable) {
            const auto& turntable = *DataSaveManager::instance().GetData<TurntableSaveData>();
            const auto it = turntable.progressDic.find("1");
            // An absent key counts as zero spins, the state a kill before the charge leaves
            // behind.
            EXPECT_EQ(it == turntable.progressDic.end() ? 0 : it->second, spins) << "one spin an order";
            EXPECT_EQ(items.Has(921), spins) << "each spin's prize once";
            EXPECT_EQ(turntable.currentProgress, 3) << "a bought spin takes no points";
        }
        // Checks every family and not just those bought, so a completion run for the wrong range
        // fails here as well.
        for (const Family& f : kFamilies) EXPECT_EQ(items.Has(f.counter), counters[f.counter]) << f.first;
        const auto& record = shop.Record();
        for (int id : c.buys) {
            if (id == 13001) continue;  // its count starts again at the period boundary
            const int before = (!c.firstInstall && id == 5002) ? 1 : 0;
            // This count goes by units while total_pay_num below goes by orders: three units of
            // 5001 give 3 here but raise total_pay_num by one.
            EXPECT_EQ(shop.CheckOrderNum(std::to_string(id)), before + unitsOf[id]) << id;
        }
        EXPECT_EQ(record.total_pay_num, (c.firstInstall ? 0 : 1) + static_cast<float>(state.charged.size()));
        std::vector<std::string> outside = Outside();
        // Two purchases in flight may be reported in either order, so both lists are sorted.
        // Comparing whole lists catches a doubled line as well as a missing one.
        std::sort(outside.begin(), outside.end());
        std::sort(expectedOutside.begin(), expectedOutside.end());
        EXPECT_EQ(outside, expectedOutside);
        const bool listed = std::find(state.subscriptions.begin(), state.subscriptions.end(), "p4002") !=
                            state.subscriptions.end();
        EXPECT_EQ(shop.IsNotAD(), listed);
        // the second start leaves nothing unacknowledged
        if (restart == 2) {
            EXPECT_TRUE(state.unacked.empty()) << state.unacked.size() << " left";
        }
        for (const Json& order : state.charged) {
            const std::string token = order.value("purchaseToken", "");
            const auto it = std::find_if(record.purchaseTokens.begin(), record.purchaseTokens.end(),
                                         [&](const PurchaseTokenEntry& e) { return e.token == token; });
            // Each charged token must have an entry, and the check has to be fatal because the
            // iterator is dereferenced right after it.
            ASSERT_NE(it, record.purchaseTokens.end());
            if (restart == 2) {
                EXPECT_EQ(it->state, PurchaseTokenEntry::kAcknowledged);
            }
        }
    }

    std::string folder_;
};

// Raises the kill point by one per round until a child gets through alive. If a run has 40 events,
// rounds 1 to 40 are killed and round 41 completes; that last round is restarted and checked as
// well. The limit of 2000 only stops a sweep that would never end.
TEST_P(PurchaseCrashTest, AKillAtEveryStepGrantsEachChargedOrderExactlyOnce) {
    int kills = 0;
    bool completed = false;
    for (std::int64_t at = 1; at < 2000 && !completed; ++at) {
        const std::string game = folder_ + "/game" + std::to_string(at) + ".db";
        const std::string store = folder_ + "/store" + std::to_string(at) + ".db";
        g_outside = folder_ + "/outside" + std::to_string(at) + ".txt";
        // Every round starts from the same save under a new name. The store file is not copied, so
        // each round begins with no orders.
        fs::copy_file(folder_ + "/before.db", game);
        completed = !RunChild(game, store, at);
        if (!completed) ++kills;
        for (int restart = 1; restart <= 2; ++restart) {
            Restart(game, store);
            CheckInvariants(store, at, restart);
            // A fatal assertion leaves only CheckInvariants, so the failure has to be looked for
            // here to stop the sweep.
            if (HasFailure()) return;
        }
        std::error_code ec;
        // SQLite keeps the -wal and -shm files next to a database, so they go with it. The error
        // code swallows the case where one does not exist.
        for (const auto& file : {game, store})
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file + suffix, ec);
    }
    EXPECT_TRUE(completed) << "the run never got through";
    // Guards against a sweep that proves nothing because the hooks no longer fire and the first
    // child already completes.
    EXPECT_GE(kills, 10) << "the sweep must land inside the purchase";
}

// The values after the ids are quantity, seconds, firstInstall, deviceAhead, ackSeconds, piggy,
// pass and turntable, in that order. The same product may appear twice, once with its family's
// counter and once with the real controller, as 8001 does.
const Case kCases[] = {
    {"StarPackWithBonus", {5001}},
    {"StarPackBoughtBefore", {5002}},
    {"StarterPack", {2001}},
    {"UpgradePack", {2002}},
    {"LimitedPackAtTheBoundary", {13001}},
    {"NoAdsSubscription", {4002}},
    {"WinningStreakCharge", {1001}},
    {"TurntableOffer", {6002}},
    {"TurntableSpunByThePurchase", {6002}, 1, false, false, 0, 0.0f, false, false, true},
    {"TurntableSpinAndStarPackInFlight", {6002, 5001}, 1, false, false, 0, 0.0f, false, false, true},
    {"PiggyBank", {8001}},
    {"PiggyBankBrokenOnce", {8001}, 1, false, false, 0, 0.0f, true},
    {"SeasonPass", {10001}},
    {"SeasonPassCompletedByThePass", {10001}, 1, false, false, 0, 0.0f, false, true},
    {"HighPassCompletedByThePass", {10002}, 1, false, false, 0, 0.0f, false, true},
    {"PassAndUpgradeInFlight", {10001, 10003}, 1, false, false, 0, 0.0f, false, true},
    {"CollectionRaceGift", {11001}},
    {"PersonalCollectionGift", {12001}},
    {"UnlimitedSupply", {14001}},
    {"UnlimitedSupplySecondPaidStep", {14002}},
    {"FestivalHomePack", {15001}},
    {"EasterGift", {16001}},
    {"EasterAllLevelsGift", {16002}},
    {"QuantityAbsent", {5001}, std::nullopt},
    {"QuantityZero", {5001}, 0},
    {"QuantityThree", {5001}, 3},
    {"TimesInSeconds", {4002}, 1, true},
    {"FirstPurchaseOfTheInstall", {5001}, 1, false, true},
    {"TwoPurchasesInFlight", {5001, 4002}},
    {"DeviceClockAMonthAhead", {4002, 13001}, 1, false, false, 30LL * 86400},
    {"DeviceClockAYearBehind", {4002, 13001}, 1, false, false, -365LL * 86400},
    {"LateAcknowledgement", {5001, 4002}, 1, false, false, 0, 5.0f},
};

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Purchases, PurchaseCrashTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvane
