#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/config/weekly_task_ports.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/event_recorder.h"
#include "engine/host/fake_host.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/guide_queries.h"
#include "puzzle/pages/shop_page_ports.h"

namespace Orvane::testing {

// The text of a committed asset by its address, for copying into a test's asset root.
inline std::string ReadAsset(const std::string& address) {
    const char* root = std::getenv("GAME_ASSET_ROOT");
    std::ifstream in(std::string(root ? root : "assets") + "/" + address.substr(std::string("Assets/").size()));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A tutorial whose due steps a test names; the steps the pages start are recorded in `shown`.
struct ScriptedGuide : GuideQueries {
    ScriptedGuide(std::function<bool(int)> due, std::vector<int>& shown) : due(std::move(due)), shown(shown) {}
    bool IsShowGuide(int type) const override { return due(type); }
    void ShowGuide(int type) override { shown.push_back(type); }
    std::function<bool(int)> due;
    std::vector<int>& shown;
};

inline void InstallScriptedGuide(std::function<bool(int)> due, std::vector<int>& shown) {
    PuzzlePorts::Install<GuideQueries>(std::make_shared<ScriptedGuide>(std::move(due), shown));
}

// The shop as a test scripts it; an unset answer is the null object's.
struct ScriptedShop : PurchaseQueries, NoAdsOffer {
    bool IsNotAD() const override { return notAD ? notAD() : false; }
    bool HasPurchasedAnyItem() const override { return paid ? paid() : false; }
    void Open(std::function<void()> closeAction) override {
        if (offer)
            offer(std::move(closeAction));
        else
            NoAdsOffer::Open(std::move(closeAction));
    }
    std::function<bool()> notAD;
    std::function<bool()> paid;
    std::function<void(std::function<void()> closeAction)> offer;
};

inline ScriptedShop& InstallScriptedShop() {
    auto shop = std::make_shared<ScriptedShop>();
    PuzzlePorts::Install<PurchaseQueries>(shop);
    PuzzlePorts::Install<NoAdsOffer>(shop);
    return *shop;
}

// The winning streak and the streak challenge as a test scripts them.
struct ScriptedStreaks : WinningStreakLevel, StreakChallengeStakes {
    int Lv() const override { return lv ? lv() : 0; }
    void AddLv(int n) override {
        if (addLv) addLv(n);
    }
    bool InInActivity() const override { return inActivity ? inActivity() : false; }
    std::string ProgressValStr() const override { return progress ? progress() : std::string(); }
    void UpdateFailSign(bool isFailSign) override {
        if (failSign) failSign(isFailSign);
    }
    std::function<int()> lv;
    std::function<void(int)> addLv;
    std::function<bool()> inActivity;
    std::function<std::string()> progress;
    std::function<void(bool)> failSign;
};

inline ScriptedStreaks& InstallScriptedStreaks() {
    auto streaks = std::make_shared<ScriptedStreaks>();
    PuzzlePorts::Install<WinningStreakLevel>(streaks);
    PuzzlePorts::Install<StreakChallengeStakes>(streaks);
    return *streaks;
}

// The weekly tasks, recording each report as a test asks.
struct ScriptedWeeklyTasks : WeeklyTaskReports {
    explicit ScriptedWeeklyTasks(std::function<void(WeeklyTaskType, int, int)> add) : add(std::move(add)) {}
    void AddTask(WeeklyTaskType type, int num, int itemId) override { add(type, num, itemId); }
    std::function<void(WeeklyTaskType, int, int)> add;
};

inline void InstallScriptedWeeklyTasks(std::function<void(WeeklyTaskType, int, int)> add) {
    DataPorts::Install<WeeklyTaskReports>(std::make_shared<ScriptedWeeklyTasks>(std::move(add)));
}

// The maker's SDK over a fake host, as the pages reach it: the calls they made and the
// activity's answers, delivered on the next frames.
class PageHost {
public:
    PageHost() : host_(eng::host::FakeHost::Install()) {
        NimbetSDK::instance().Init();
        host_.ClearCalls();
    }
    int Calls(const std::string& method) const {
        int n = 0;
        for (const auto& call : host_.Calls()) n += call.method == method;
        return n;
    }
    void Answer(const std::string& message) { host_.Inject("NimbetSDKCallBack", message); }
    void ClearCalls() { host_.ClearCalls(); }

private:
    eng::host::FakeHost& host_;
};

}  // namespace Orvane::testing
