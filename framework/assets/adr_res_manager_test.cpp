#include "framework/assets/adr_res_manager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/test_hooks.h"
#include "engine/testing/app_fixture.h"

namespace {

using AdrRes::AdrLoadType;
using AdrRes::AdrResManager;
using AssetPtr = std::shared_ptr<eng::assets::Asset>;

const std::string kA = "Assets/Adr/Config/Game_ConstCfg.json";
const std::string kB = "Assets/Adr/Config/Game_SkinCfg.json";
const std::string kC = "Assets/Adr/Config/Game_RankingCfg.json";
const std::string kD = "Assets/Adr/Config/Game_UserFakeCfg.json";
const std::string kMissing = "Assets/Adr/Config/Game_NoSuchCfg.json";

class AdrResManagerTest : public eng::testing::AppFixture {
protected:
    // Records which address each delivery was for, in delivery order.
    AdrResManager::Callback Record(const std::string& key) {
        return [this, key](const AssetPtr& asset) {
            delivered.push_back(key);
            assets.push_back(asset);
        };
    }
    std::vector<std::string> delivered;
    std::vector<AssetPtr> assets;
};

TEST_F(AdrResManagerTest, RequestsForOnePendingAddressShareOneLoadAndAreCountedEach) {
    AdrResManager::LoadAssetAsync(kA, Record("first"));
    AdrResManager::LoadAssetAsync(kA, Record("second"));
    EXPECT_EQ(eng::assets::RefCount(kA), 1);  // one engine load
    EXPECT_TRUE(delivered.empty());           // an engine load never answers inside the call

    StepFrames(2);
    ASSERT_EQ(delivered, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(assets[0], assets[1]);
    EXPECT_NE(std::dynamic_pointer_cast<eng::assets::TextAsset>(assets[0]), nullptr);
    EXPECT_EQ(AdrResManager::ResCount(kA), 2);
}

TEST_F(AdrResManagerTest, CachedAddressAnswersInsideTheCallAndAddsAHandOut) {
    AdrResManager::LoadAssetAsync(kA, Record("load"));
    StepFrames(2);
    ASSERT_EQ(AdrResManager::ResCount(kA), 1);

    AdrResManager::LoadAssetAsync(kA, Record("hit"));
    ASSERT_EQ(delivered, (std::vector<std::string>{"load", "hit"}));
    EXPECT_EQ(AdrResManager::ResCount(kA), 2);
    EXPECT_EQ(eng::assets::RefCount(kA), 1);  // the cache holds one engine handle for all
}

TEST_F(AdrResManagerTest, LoadsRunOneAtATimeInRequestOrderAndCallbackRequestsQueueBehind) {
    AdrResManager::LoadAssetAsync(kA, [this](const AssetPtr&) {
        delivered.push_back(kA);
        AdrResManager::LoadAssetAsync(kD, Record(kD));  // asked from inside A's delivery
    });
    AdrResManager::LoadAssetAsync(kB, Record(kB));
    AdrResManager::LoadAssetAsync(kC, Record(kC));
    EXPECT_EQ(AdrResManager::LoadType(), AdrLoadType::Loading);
    EXPECT_EQ(eng::assets::RefCount(kB), 0);  // B has not started while A loads
    EXPECT_EQ(AdrResManager::WaitingCount(), 3);

    ASSERT_TRUE(StepUntil([&] { return delivered.size() == 4; }, 20));
    EXPECT_EQ(delivered, (std::vector<std::string>{kA, kB, kC, kD}));
    EXPECT_EQ(AdrResManager::LoadType(), AdrLoadType::None);
    EXPECT_EQ(AdrResManager::WaitingCount(), 0);
}

TEST_F(AdrResManagerTest, ReleaseDownToZeroUnloadsOnceAndFurtherReleasesAreIgnored) {
    AdrResManager::LoadAssetAsync(kA, Record("a"));
    AdrResManager::LoadAssetAsync(kA, Record("b"));
    StepFrames(2);
    Log().Clear();

    AdrResManager::Release(kA);
    EXPECT_TRUE(Log().Contains("资源:" + kA + "，剩余引用：1"));
    EXPECT_EQ(eng::assets::RefCount(kA), 1);
    AdrResManager::Release(kA);
    EXPECT_TRUE(Log().Contains("资源:" + kA + "，剩余引用：0"));
    EXPECT_TRUE(Log().Contains("资源:" + kA + "，卸载！"));
    EXPECT_EQ(eng::assets::RefCount(kA), 0);
    EXPECT_EQ(AdrResManager::ResCount(kA), 0);

    Log().Clear();
    AdrResManager::Release(kA);
    AdrResManager::Release(kB);  // never loaded
    EXPECT_TRUE(Log().Lines().empty());

    // unloaded means a later request loads afresh, on a later frame
    AdrResManager::LoadAssetAsync(kA, Record("again"));
    EXPECT_EQ(delivered.size(), 2u);
    StepFrames(2);
    EXPECT_EQ(delivered.size(), 3u);
}

TEST_F(AdrResManagerTest, FailedLoadIsLoggedAndTheNextAddressStartsAtOnce) {
    bool failedCalled = false;
    AdrResManager::LoadAssetAsync(kMissing, Record("missing"));
    AdrResManager::LoadAssetAsync(
        kMissing, Record("missing-told"),
        [&](const std::string& key, const std::string&) { failedCalled = key == kMissing; });
    AdrResManager::LoadAssetAsync(kB, Record(kB));

    ASSERT_TRUE(StepUntil([&] { return failedCalled; }, 10));
    EXPECT_TRUE(Log().Contains("Can't find " + kMissing + " ResObj,Please check the address"));
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(eng::assets::RefCount(kB), 1);  // B started right after the failure
    EXPECT_EQ(AdrResManager::LoadType(), AdrLoadType::Loading);
    ASSERT_TRUE(StepUntil([&] { return !delivered.empty(); }, 10));
    EXPECT_EQ(delivered, (std::vector<std::string>{kB}));
}

TEST_F(AdrResManagerTest, RequestWithoutFailureHandlerKeepsWaitingForALaterSuccessfulLoad) {
    eng::assets::test_hooks::FailAddress(kA);
    AdrResManager::LoadAssetAsync(kA, Record("early"));
    StepFrames(3);
    EXPECT_TRUE(delivered.empty());

    eng::assets::test_hooks::FailAddress(kA, false);
    AdrResManager::LoadAssetAsync(kA, Record("late"));
    StepFrames(3);
    EXPECT_EQ(delivered, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(AdrResManager::ResCount(kA), 2);
}

TEST_F(AdrResManagerTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    AdrResManager::LoadAssetAsync(kA, [](const AssetPtr&) { throw std::runtime_error("boom"); });
    AdrResManager::LoadAssetAsync(kA, Record("after"));
    AdrResManager::LoadAssetAsync(kB, Record(kB));
    ASSERT_TRUE(StepUntil([&] { return delivered.size() == 2; }, 10));
    EXPECT_EQ(delivered, (std::vector<std::string>{"after", kB}));
    EXPECT_TRUE(Log().Contains("boom"));
}

}  // namespace
