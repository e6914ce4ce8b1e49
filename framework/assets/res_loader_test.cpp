#include "framework/assets/res_loader.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/testing/app_fixture.h"
#include "framework/assets/adr_res_manager.h"

namespace {

namespace fs = std::filesystem;
using AdrRes::AdrResManager;
using TemplatePtr = std::shared_ptr<eng::tmpl::Template>;

const std::string kLevel1 = "Assets/Adr/Template/Levels/Level_1.template";
const std::string kLevel2 = "Assets/Adr/Template/Levels/Level_2.template";

class ResLoaderTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        root_ = fs::temp_directory_path() / ("res_loader_test_" + std::to_string(std::random_device()()));
        eng::assets::SetRoot(root_);
        Write("Adr/Template/Levels/Level_1.template", R"({"name": "Level_1"})");
        Write("Adr/Template/Levels/Level_2.template", R"({"name": "Level_2"})");
        Write("Adr/Template/Festival/Shop1.json", R"({"name": "NotATemplate"})");
        Write("Adr/Texture/Bg/bg_a.jpg", "JPEGA");
        Write("Adr/Texture/Bg/bg_b.jpg", "JPEGB");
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
    ResLoader::TemplateCallback Keep(std::vector<std::string>& names) {
        return [&names](const TemplatePtr& t) { names.push_back(t ? t->Name() : "null"); };
    }
    fs::path root_;
};

TEST_F(ResLoaderTest, ReplayingALevelAnswersAtOnceFromTheHeldModelWithoutANewHandOut) {
    std::vector<std::string> got;
    bool isLoading = false;
    ResLoader::LoadLevel("Levels/Level_1", Keep(got), isLoading);
    EXPECT_TRUE(isLoading);
    StepFrames(2);
    ASSERT_EQ(got, (std::vector<std::string>{"Level_1"}));

    ResLoader::LoadLevel("Levels/Level_1", Keep(got), isLoading);
    EXPECT_FALSE(isLoading);
    EXPECT_EQ(got, (std::vector<std::string>{"Level_1", "Level_1"}));
    EXPECT_EQ(AdrResManager::ResCount(kLevel1), 1);
}

TEST_F(ResLoaderTest, AnotherLevelGivesTheHeldModelBackBeforeLoading) {
    std::vector<std::string> got;
    bool isLoading = false;
    ResLoader::LoadLevel("Levels/Level_1", Keep(got), isLoading);
    StepFrames(2);
    ResLoader::LoadLevel("Levels/Level_2", Keep(got), isLoading);
    EXPECT_EQ(AdrResManager::ResCount(kLevel1), 0);
    EXPECT_EQ(eng::assets::RefCount(kLevel1), 0);  // unloaded: nobody else held it
    StepFrames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"Level_1", "Level_2"}));
    EXPECT_EQ(ResLoader::CachedLevelPath(), kLevel2);
}

TEST_F(ResLoaderTest, SameLevelAskedTwiceWhilePendingIsDeliveredToBothAndHeldTwice) {
    std::vector<std::string> got;
    bool isLoading = false;
    ResLoader::LoadLevel("Levels/Level_1", Keep(got), isLoading);
    ResLoader::LoadLevel("Levels/Level_1", Keep(got), isLoading);
    EXPECT_TRUE(isLoading);
    StepFrames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"Level_1", "Level_1"}));
    EXPECT_EQ(AdrResManager::ResCount(kLevel1), 2);
}

TEST_F(ResLoaderTest, LevelSwitchedWhileLoadingDropsTheStaleModelSoTheHeldOneMatchesItsPath) {
    std::vector<std::string> got;
    bool isLoading = false;
    ResLoader::LoadLevel("Levels/Level_1", Keep(got), isLoading);
    ResLoader::LoadLevel("Levels/Level_2", Keep(got), isLoading);
    StepFrames(4);
    // the superseded request still hears back, with nothing
    EXPECT_EQ(got, (std::vector<std::string>{"null", "Level_2"}));
    ASSERT_NE(ResLoader::CachedLevel(), nullptr);
    EXPECT_EQ(ResLoader::CachedLevel()->Name(), "Level_2");
    EXPECT_EQ(AdrResManager::ResCount(kLevel1), 0);
    EXPECT_EQ(AdrResManager::ResCount(kLevel2), 1);
}

TEST_F(ResLoaderTest, BackgroundGoesToTheLatestCallerAndTheNewestPictureIsHeld) {
    std::vector<std::string> got;
    ResLoader::LoadBg("bg_a", [&](const std::shared_ptr<eng::assets::Sprite>&) { got.push_back("first"); });
    ResLoader::LoadBg("bg_b", [&](const std::shared_ptr<eng::assets::Sprite>&) { got.push_back("second"); });
    StepFrames(3);
    EXPECT_EQ(got, (std::vector<std::string>{"second"}));
    ASSERT_NE(ResLoader::HeldBg(), nullptr);
    EXPECT_EQ(ResLoader::HeldBg()->GetTexture()->Bytes(), "JPEGB");
    EXPECT_EQ(eng::assets::RefCount("Assets/Adr/Texture/Bg/bg_a.jpg"), 0);
    EXPECT_EQ(eng::assets::RefCount("Assets/Adr/Texture/Bg/bg_b.jpg"), 1);

    ResLoader::LoadBg("missing",
                      [&](const std::shared_ptr<eng::assets::Sprite>&) { got.push_back("missing"); });
    StepFrames(3);
    EXPECT_TRUE(Log().Contains("背景家装失败：Failed"));
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(ResLoader::HeldBg()->GetTexture()->Bytes(), "JPEGB");
}

TEST_F(ResLoaderTest, UnknownTabOrStripAnswersNullAtOnceWithAnError) {
    std::vector<std::string> got;
    ResLoader::LoadTabPage(3, Keep(got));
    EXPECT_TRUE(Log().Contains("Res - 找不到3 TabPage ！"));
    ResLoader::LoadGiftBottom(GiftBottomType::None, Keep(got));
    EXPECT_TRUE(Log().Contains("Res - 找不到None类型预制体！"));
    EXPECT_EQ(got, (std::vector<std::string>{"null", "null"}));
}

TEST_F(ResLoaderTest, AssetOfAnotherKindArrivesAsNullAndSkeletonPathsKeepTheirOwnExtension) {
    std::vector<std::string> got;
    ResLoader::LoadSkeletonTemplate("Festival/Shop1.json", Keep(got));
    ResLoader::LoadSkeletonTemplate("Festival/Shop1", Keep(got));
    EXPECT_EQ(AdrResManager::WaitingCount(), 2);
    EXPECT_EQ(eng::assets::RefCount("Assets/Adr/Template/Festival/Shop1.json"), 1);
    StepFrames(4);
    EXPECT_EQ(got, (std::vector<std::string>{"null"}));
    EXPECT_TRUE(Log().Contains("Can't find Assets/Adr/Template/Festival/Shop1 ResObj"));
}

}  // namespace
