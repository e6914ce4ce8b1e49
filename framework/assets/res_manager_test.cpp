#include "framework/assets/res_manager.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/system/resources.h"
#include "engine/testing/app_fixture.h"

namespace {

namespace fs = std::filesystem;
using Orvane::ResManager;
using Orvane::ResType;

class ResManagerTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        root_ = fs::temp_directory_path() / ("res_manager_test_" + std::to_string(std::random_device()()));
        eng::assets::SetRoot(root_);
        eng::resources::SetRoot(root_ / "Resources");
        Write("Resources/Icons/star.png", "PNG");
        Write("Resources/Icons/pack.atlas", R"({"sprites": [{"name": "gem", "rect": [0, 0, 8, 8]}]})");
        Write("Resources/Icons/pack.png", "PNG");
        Write("Resources/Prefabs/Chest.template", R"({"name": "Chest"})");
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    ResManager& res() { return ResManager::instance(); }
    fs::path root_;
};

TEST_F(ResManagerTest, CachedPathAnswersAtOnceAndEachOwnerGivesBackOnlyItsOwnHandOuts) {
    int delivered = 0;
    res().Load(
        "Icons/star", 1, [&](const std::any& a) { delivered += a.has_value(); }, ResType::Texture);
    EXPECT_EQ(delivered, 0);
    StepFrames(2);
    ASSERT_EQ(delivered, 1);

    res().Load(
        "Icons/star", 2, [&](const std::any& a) { delivered += a.has_value(); }, ResType::Texture);
    EXPECT_EQ(delivered, 2);
    ASSERT_NE(res().GetCache("Icons/star"), nullptr);
    EXPECT_EQ(res().GetCache("Icons/star")->RefCount, 2);

    res().UnLoad(2);
    ASSERT_NE(res().GetCache("Icons/star"), nullptr);
    EXPECT_EQ(res().GetCache("Icons/star")->RefCount, 1);
    res().UnLoad(2);  // nothing left for that owner
    EXPECT_EQ(res().GetCache("Icons/star")->RefCount, 1);
    res().UnLoad(1);
    EXPECT_EQ(res().GetCache("Icons/star"), nullptr);
    EXPECT_EQ(eng::assets::RefCount("Assets/Resources/Icons/star.png"), 0);
}

TEST_F(ResManagerTest, ResultsComeAsTheRequestedKind) {
    std::shared_ptr<eng::assets::Sprite> whole, gem, none;
    res().Load(
        "Icons/star", 1,
        [&](const std::any& a) { whole = std::any_cast<std::shared_ptr<eng::assets::Sprite>>(a); },
        ResType::Sprite);
    res().Load(
        "Icons/pack", "gem", 1,
        [&](const std::any& a) { gem = std::any_cast<std::shared_ptr<eng::assets::Sprite>>(a); },
        ResType::Sprite);
    StepFrames(2);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Pivot(), glm::vec2(0, 0));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->Name(), "gem");

    bool empty = false;
    res().Load(
        "Icons/pack", "nothing", 1, [&](const std::any& a) { empty = !a.has_value(); }, ResType::Sprite);
    EXPECT_TRUE(empty);
}

TEST_F(ResManagerTest, SceneObjectRequestsGetAFreshCopyEachTime) {
    std::vector<eng::GameObject*> copies;
    auto keep = [&](const std::any& a) { copies.push_back(std::any_cast<eng::GameObject*>(a)); };
    res().Load("Prefabs/Chest", 1, keep, ResType::SceneObject);
    StepFrames(2);
    res().Load("Prefabs/Chest", 1, keep, ResType::SceneObject);
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_NE(copies[0], nullptr);
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_EQ(copies[1]->Name(), "Chest");
}

TEST_F(ResManagerTest, TwoLoadsOfOnePathInFlightBothDeliverAndCountOnOneRecord) {
    int delivered = 0;
    res().Load(
        "Icons/star", 1, [&](const std::any&) { ++delivered; }, ResType::Texture);
    res().Load(
        "Icons/star", 2, [&](const std::any&) { ++delivered; }, ResType::Texture);
    StepFrames(3);
    EXPECT_EQ(delivered, 2);
    ASSERT_NE(res().GetCache("Icons/star"), nullptr);
    EXPECT_EQ(res().GetCache("Icons/star")->RefCount, 2);
    EXPECT_EQ(eng::assets::RefCount("Assets/Resources/Icons/star.png"), 1);
    res().UnLoad(1);
    res().UnLoad(2);
    EXPECT_EQ(eng::assets::RefCount("Assets/Resources/Icons/star.png"), 0);
}

TEST_F(ResManagerTest, MissingLocalPathDeliversNothingAndWebPathsAreNeverDelivered) {
    bool called = false, empty = false;
    res().Load(
        "Icons/none", 1,
        [&](const std::any& a) {
            called = true;
            empty = !a.has_value();
        },
        ResType::Texture);
    StepFrames(2);
    EXPECT_TRUE(called);
    EXPECT_TRUE(empty);
    ASSERT_NE(res().GetCache("Icons/none"), nullptr);
    EXPECT_EQ(res().GetCache("Icons/none")->Content, nullptr);

    bool web = false;
    res().Load(
        "https://example.com/a.png", 1, [&](const std::any&) { web = true; }, ResType::Texture);
    StepFrames(3);
    EXPECT_FALSE(web);
    EXPECT_TRUE(Log().Contains("Load Remot Resource Error URL =https://example.com/a.png"));
    EXPECT_TRUE(Orvane::ResData::IsRemotePath("cdn:http://x"));
    EXPECT_FALSE(Orvane::ResData::IsRemotePath("Icons/http"));
}

}  // namespace
