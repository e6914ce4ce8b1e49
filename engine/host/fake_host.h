#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/host/host.h"

namespace eng::host {

// A host for tests: available, records every call, answers what was scripted.
//
//   auto& fake = FakeHost::Install();
//   fake.Answer("getProductList", R"([{"product":"p1"}])");
//   ... game code calls ...
//   EXPECT_EQ(fake.Calls()[0].method, "showReward");
//   fake.Inject("NimbetSDKCallBack", "onRewardVideoFinish");
class FakeHost final : public Host {
public:
    struct CallRecord {
        bool isStatic = true;
        std::string method;
        Args args;
    };

    static FakeHost& Install();

    // The answer of every later call of the method (static or not); "" when none.
    void Answer(const std::string& method, std::string result) { answers_[method] = std::move(result); }
    void SetAvailable(bool available) { available_ = available; }
    // Queues a message as the activity would send it.
    void Inject(std::string object, std::string method, std::string arg = {});

    const std::vector<CallRecord>& Calls() const { return calls_; }
    // The methods called, in order, as Describe writes them.
    std::vector<std::string> CallLines() const;
    void ClearCalls() { calls_.clear(); }

    bool IsAvailable() const override { return available_; }
    std::string CallStatic(std::string_view method, const Args& args) override;
    std::string Call(std::string_view method, const Args& args) override;

private:
    std::string Record(bool isStatic, std::string_view method, const Args& args);

    std::map<std::string, std::string, std::less<>> answers_;
    std::vector<CallRecord> calls_;
    bool available_ = true;
};

}  // namespace eng::host
