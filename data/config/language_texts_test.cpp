#include "data/config/language_texts.h"

#include <string>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "engine/core/cs_format.h"
#include "engine/testing/app_fixture.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_utils.h"

namespace {

using GameConfig::ConfigData;
using Orvane::LanguageManager;

class LanguageTextsTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        bool done = false;
        ConfigData::Step1([&] { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }, 400));
    }
};

TEST_F(LanguageTextsTest, ShippedTextsFillTheirPlaceholderInEveryLanguage) {
    const std::string want[] = {"剩余次数：5", "剩餘次數：5", "Spins left: 5", "残り回数：5"};
    for (int language = 0; language < 4; ++language) {
        LanguageManager::SetLanguageId(language);
        EXPECT_EQ(eng::CsFormat(LanguageManager::GetLanguageTxt(38), 5), want[language]);
        // every shipped text with a placeholder takes a number in every language
        for (const auto* row : ConfigData::game_language->GetAll()) {
            const std::string text = LanguageManager::GetLanguageTxt(row->id);
            if (text.find("{0}") == std::string::npos) continue;
            std::string out;
            EXPECT_TRUE(eng::TryCsFormat(out, text, 7, 8, 9)) << row->id << " in " << language << ": " << text;
        }
    }
}

TEST_F(LanguageTextsTest, AnIdMissingFromTheTableAnswersTheEmptyTextAndIsLoggedOnce) {
    LanguageManager::SetLanguageId(2);
    EXPECT_EQ(LanguageManager::GetLanguageTxt(2), "Completed");
    EXPECT_EQ(LanguageManager::GetLanguageTxt(987654), "");
    EXPECT_EQ(LanguageManager::GetLanguageTxt(987654), "");
    EXPECT_EQ(Log().Count("987654"), 1);
}

// Sign-in, the pass and the events show reward boxes by row of the reward-box table; an
// unknown box shows row 1's.
TEST_F(LanguageTextsTest, RewardBoxesFindTheirSpriteNamesInTheTable) {
    int answers = 0;
    for (int box : {1, 3, 987654}) {
        Orvane::Utils::LoadAwardBoxSprite(box, true, [&](std::shared_ptr<eng::assets::Sprite>) { ++answers; });
        Orvane::Utils::LoadAwardBoxSprite(box, false, [&](std::shared_ptr<eng::assets::Sprite>) { ++answers; });
    }
    StepFrames(5);
    EXPECT_FALSE(Log().Contains("no reward box row"));
    EXPECT_EQ(answers, 6);
}

}  // namespace
