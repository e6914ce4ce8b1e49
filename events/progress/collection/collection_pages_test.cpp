/*
 * Checks the shipped page templates, config tables and atlas against what the code expects of
 * them, then plays both collecting events through the real UI manager. The fixture boots a test
 * world, builds the shipped pages into it and installs the controllers. A test sets the clock,
 * initialises a controller, adds collectibles, opens the page and steps frames until it shows,
 * then reads texts and active flags from its tree. The clock must be set before Init, because the
 * event window is worked out from the current time.
 */
#include "events/progress/collection/collection_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/assets.h"
#include "engine/render/renderers.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "framework/widgets/a_button.h"
#include "events/progress/collection/collection_install.h"
#include "events/progress/collection/collection_page_vo.h"
#include "events/progress/collection/collection_test_world.h"
#include "events/progress/race/shipped_pages_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {
namespace {

using namespace collection_testing;

// Pairs a template with the child paths that must exist under its root. The lists are named
// constants because theme variants share them: a theme may look different but must keep the same
// object names.
struct PageChildren {
    const char* address;
    std::vector<const char*> paths;
};

const std::vector<const char*> kPersonal = {
    "Panel/Title/Text", "Panel/Desc", "Panel/Time", "Panel/Progress/Forward", "Panel/BubbleItemReward3",
    "CollectionGiftBtn", "Panel/CloseBtn3", "Panel/CollectBtn", "Panel/StartBtn", "Panel/ItemEndlessX2Bar"};
// Panel/CollectionRaceItem1 is the player's own row; the board's rows live under the scroll view
// and are not listed.
const std::vector<const char*> kRace = {
    "Panel/Time", "Panel/Top/Items", "Panel/Scroll View", "Panel/CloseBtn3", "Panel/StartBtn", "Panel/CollectBtn",
    "Panel/CollectionRaceItem1", "Panel/BubbleItemReward3", "CollectionGiftBtn", "Panel/ItemEndlessX2Bar"};
const std::vector<const char*> kTips = {"Panel/Time", "Panel/CloseBtn3", "Panel/StartBtn"};
const std::vector<const char*> kPersonalGift = {"Panel/Title/CloseBtn3", "Panel/TimeItem", "Panel/ItemCollection",
                                                "Panel/Group", "Panel/Btn", "Panel/Btn/Text"};
const std::vector<const char*> kRaceGift = {"Panel/Title/CloseBtn3", "Panel/Time"};

// Nine templates: two themes for each page except the personal gift pack, which has a single one.
const PageChildren kPages[] = {
    {"Assets/Adr/Template/UI/CollectionPersonal/UICollectionPersonalPage1.template", kPersonal},
    {"Assets/Adr/Template/UI/CollectionPersonal/UICollectionPersonalPage2.template", kPersonal},
    {"Assets/Adr/Template/UI/CollectionPersonal/UICollectionPersonalGiftPackPage.template", kPersonalGift},
    {"Assets/Adr/Template/UI/CollectionRace/UICollectionRaceTipsPage1.template", kTips},
    {"Assets/Adr/Template/UI/CollectionRace/UICollectionRaceTipsPage2.template", kTips},
    {"Assets/Adr/Template/UI/CollectionRace/UICollectionRacePage1.template", kRace},
    {"Assets/Adr/Template/UI/CollectionRace/UICollectionRacePage2.template", kRace},
    {"Assets/Adr/Template/UI/CollectionRace/UICollectionRaceGiftPackPage1.template", kRaceGift},
    {"Assets/Adr/Template/UI/CollectionRace/UICollectionRaceGiftPackPage2.template", kRaceGift},
};

// Order matters in SetUp: the base world comes first, then the boot, the shipped pages, and last
// the components and controllers that work on them. A failed ASSERT leaves SetUp at once; gtest
// then skips the test body but still runs TearDown.
class CollectionPagesTest : public CollectionWorld {
protected:
    void SetUp() override {
        CollectionWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        std::string error;
        ASSERT_TRUE(testing::BuildShippedPages(world, &error)) << error;
        RegisterCollectionComponents();
        InstallCollections();
    }
    void TearDown() override {
        // The table is static and would otherwise carry over into the next test, so it is dropped
        // before the base class takes its world down.
        GameConfig::ConfigData::game_language.reset();
        CollectionWorld::TearDown();
    }
    // Calls the button's callback directly instead of sending a touch. The ASSERT returns from
    // this helper alone, so after a missing button the calling test goes on with a recorded
    // failure.
    void Click(eng::GameObject* root, const char* path) {
        eng::GameObject* o = root ? root->FindChild(path) : nullptr;
        auto* button = o ? o->GetComponent<AButton>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->TouchCallback();
        StepFrames(15);  // past the click's debounce
    }
    static bool Shown(const char* name) { return UIManager::instance().IsShowView(UIConfig::GetId(name)); }
    // Gives null while the page is not open. The helpers below accept a null root, so a page that
    // never came up fails an expectation instead of crashing the run.
    static eng::GameObject* Page(const char* name) {
        UIBase* page = UIManager::instance().GetUI(UIConfig::GetId(name));
        return page ? page->GetGameObject() : nullptr;
    }
    // Looks at the whole chain of parents, not just the object's own flag. A missing child counts
    // as inactive, so an EXPECT_FALSE does not prove that the child exists; the template test does
    // that for the paths in its lists.
    static bool ActiveAt(eng::GameObject* root, const char* path) {
        eng::GameObject* go = root ? root->FindChild(path) : nullptr;
        return go != nullptr && go->ActiveInHierarchy();
    }
    static std::string TextAt(eng::GameObject* root, const char* path) {
        eng::GameObject* go = root ? root->FindChild(path) : nullptr;
        auto* t = go ? go->GetComponent<eng::ui::Text>() : nullptr;
        // A marker instead of an empty string, so that a missing text object is told apart from a
        // text that is blank.
        return t ? t->GetText() : "<none>";
    }

    testing::PageWorld world;
};

TEST_F(CollectionPagesTest, EveryPageHoldsEveryChildItsCodeLooksUp) {
    for (const PageChildren& page : kPages) {
        SCOPED_TRACE(page.address);
        eng::GameObject* root = BuildTemplate(page.address);
        ASSERT_NE(root, nullptr);
        for (const char* path : page.paths) EXPECT_NE(root->FindChild(path), nullptr) << path;
        const std::string address = page.address;
        // The page's full class name is needed here: "UICollectionPersonalPage" matches both theme
        // pages but not UICollectionPersonalGiftPackPage, which has no boxes.
        if (address.find("UICollectionPersonalPage") != std::string::npos) {
            std::vector<int> indices;
            for (const CollectionBoxItem* box : root->GetComponentsInChildren<CollectionBoxItem>(true)) {
                indices.push_back(box->index);
                EXPECT_TRUE(box->button && box->openTran && box->closeTran && box->lightTran && box->pointTran);
            }
            // Compares the whole list, so a missing box, a duplicate index and a wrong order all
            // fail. Two boxes left at the default index would give 0, 0, 2, for example.
            EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
        }
        if (address.find("UICollectionRacePage") != std::string::npos) {
            // Covers the player's own row as well as any row found under the scroll view, since
            // both are the same component.
            for (const CollectionRaceItem* row : root->GetComponentsInChildren<CollectionRaceItem>(true)) {
                EXPECT_EQ(row->ranks.size(), 4u);
                EXPECT_EQ(row->boxs.size(), 4u);
                EXPECT_EQ(row->bgs.size(), 2u);
                EXPECT_TRUE(row->rank4Text && row->skinImg && row->nameText && row->collectNumText && row->boxBtn);
            }
        }
        // Both words are needed: "GiftPackPage" alone also matches the personal pack page, which
        // has no race packs.
        if (address.find("GiftPackPage") != std::string::npos && address.find("Race") != std::string::npos) {
            std::vector<int> packs;
            for (const CollectionRaceGiftPackItem* pack : root->GetComponentsInChildren<CollectionRaceGiftPackItem>(true)) {
                packs.push_back(pack->packIndex);
                EXPECT_TRUE(pack->buyBtn && pack->buyText);
                EXPECT_FALSE(pack->rewardItems.empty());
            }
            EXPECT_EQ(packs, (std::vector<int>{0, 1, 2}));
        }
    }
}

// Every theme of the shipped tables has its collectible's display object and both icons.
TEST_F(CollectionPagesTest, EveryShippedThemeHasItsCollectibleAndIcons) {
    std::vector<std::string> templates;
    std::vector<std::string> icons;
    std::string error;
    // Reads a shipped table straight from the assets. A failed load is recorded and "{}" returned,
    // so the reader still gets valid JSON; EXPECT is used because gtest's ASSERT macros cannot
    // return from a function that yields a value.
    const auto table = [&error](const char* name) {
        auto text = std::dynamic_pointer_cast<eng::assets::TextAsset>(
            eng::assets::LoadNow(std::string("Assets/Adr/Config/") + name + ".json", &error));
        EXPECT_TRUE(text) << error;
        return text ? text->Text() : std::string("{}");
    };
    auto personal = GameConfig::BuildReader<GameConfig::Game_CollectionPersonalCfgReader>(
        table("Game_CollectionPersonalCfg"));
    for (const auto* row : personal->GetAll()) {
        templates.push_back(row->CollectTemplate);
        icons.push_back(row->IconPath);
    }
    auto race = GameConfig::BuildReader<GameConfig::Game_CollectionRaceCfgReader>(table("Game_CollectionRaceCfg"));
    for (const auto* row : race->GetAll()) {
        templates.push_back(row->CollectTemplate);
        icons.push_back(row->IconPath);
    }
    // Guards the loops below, which would pass without checking anything if the tables came out
    // empty.
    ASSERT_GE(templates.size(), 4u);
    // The collectibles are display objects, so the render component types are registered before
    // their templates are built.
    eng::render::RegisterRenderComponents();
    for (const std::string& name : templates)
        EXPECT_NE(BuildTemplate("Assets/Adr/Template/Levels/ItemCollect/" + name + ".template"), nullptr) << name;
    auto atlas = std::dynamic_pointer_cast<eng::assets::SpriteAtlas>(
        eng::assets::LoadNow("Assets/Adr/Atlas/Collection.atlas", &error));
    ASSERT_TRUE(atlas) << error;
    for (const std::string& icon : icons) {
        EXPECT_NE(atlas->GetSprite(icon), nullptr) << icon;
        // The same suffix that GetCollectionImgPath(true) appends, so an icon named "a" needs "a"
        // and "a_big" in the atlas.
        EXPECT_NE(atlas->GetSprite(icon + "_big"), nullptr) << icon << "_big";
    }
}

TEST_F(CollectionPagesTest, ThePersonalPageShowsTheBoxesAndInTheRewardPhaseClaimsWhatIsLeft) {
    At("2024-03-10 10:00:00 +08:00");
    Personal().Init();
    // With 35 collected the first two targets are reached and the third, 60, is not: two boxes
    // light up, and the description asks for 60 - 35 = 25 more.
    Personal().AddCollection(35);
    Personal().OpenPageUI();
    // A page does not show in the same frame it is opened, so frames are stepped until it does, up
    // to the limit of 120.
    ASSERT_TRUE(StepUntil([] { return Shown("UICollectionPersonalPage2"); }, 120));
    eng::GameObject* page = Page("UICollectionPersonalPage2");
    EXPECT_EQ(TextAt(page, "Panel/Title/Text"), "Dessert Collection");
    EXPECT_EQ(TextAt(page, "Panel/Desc"), "Collect 25 more for the reward");
    EXPECT_TRUE(ActiveAt(page, "Panel/CollectBtn"));
    EXPECT_FALSE(ActiveAt(page, "Panel/StartBtn"));
    EXPECT_TRUE(ActiveAt(page, "Panel/Boxes/Box0/Light"));
    EXPECT_TRUE(ActiveAt(page, "Panel/Boxes/Box1/Light"));
    EXPECT_FALSE(ActiveAt(page, "Panel/Boxes/Box2/Light"));
    UIManager::instance().CloseView(UIConfig::GetId("UICollectionPersonalPage2"), false, PopupType::None);
    StepFrames(5);

    At("2024-03-12 06:00:00 +08:00");  // the reward phase
    // The phase is stored in the record and changes only when UpdateTime runs. Calling it here
    // applies the new clock at once instead of waiting for the timer.
    Personal().UpdateTime();
    // Counted before the page opens, so that the difference below includes the claim wherever in
    // the flow it is made.
    const int stars = Count(1);
    Personal().OpenPageUI();
    ASSERT_TRUE(StepUntil([] { return Shown("UITipsConfirmPage"); }, 180)) << "the result dialog follows";
    Click(Page("UITipsConfirmPage"), "Panel/CloseBtn");
    EXPECT_EQ(Count(1), stars + 300) << "both reached boxes in one claim";
    EXPECT_TRUE(PersonalRecord().isResult);
    // The clock is still in the reward phase; it is isResult that now hides the event, so the
    // result cannot be shown twice.
    EXPECT_FALSE(Personal().IsShowUI());
}

TEST_F(CollectionPagesTest, ARaceBoardRowPastTwentyShowsItsNumberWithoutABox) {
    At("2024-03-06 10:00:00 +08:00");
    Race().Init();
    Race().AddCollection(1);
    Race().JoinIn();
    for (auto& u : RaceRecord().userInfos) {
        // The 49 others stand at 100 and the player at 2 after the next call, which puts him last
        // on the board of 50.
        if (!u.isOwn) u.collectNum = 100;  // every simulated player ahead: the player ranks 50th
    }
    Race().AddCollection(1);
    auto vo = std::make_shared<UICollectionRacePageVo>();
    // This value selects the start button checked at the end. The personal test passes no vo and
    // gets the collect button instead.
    vo->openIndex = 1;
    Race().OpenPageUI(vo);
    ASSERT_TRUE(StepUntil([] { return Shown("UICollectionRacePage2"); }, 120));
    eng::GameObject* page = Page("UICollectionRacePage2");
    const char* own = "Panel/CollectionRaceItem1";
    EXPECT_TRUE(ActiveAt(page, (std::string(own) + "/Ranks/R4").c_str()));
    EXPECT_EQ(TextAt(page, (std::string(own) + "/Ranks/R4/Text").c_str()), "50");
    // The row still shows its rank and its count; just the four box objects stay hidden.
    for (const char* b : {"/Box/B1", "/Box/B2", "/Box/B3", "/Box/B4"})
        EXPECT_FALSE(ActiveAt(page, (std::string(own) + b).c_str())) << b;
    EXPECT_EQ(TextAt(page, (std::string(own) + "/Num").c_str()), "2");
    EXPECT_TRUE(ActiveAt(page, "Panel/StartBtn"));
    EXPECT_FALSE(ActiveAt(page, "Panel/CollectBtn"));
}

TEST_F(CollectionPagesTest, NothingCollectedOpensTheIntroInsteadOfTheBoard) {
    At("2024-03-06 10:00:00 +08:00");
    Race().Init();
    Race().OpenPageUI();
    ASSERT_TRUE(StepUntil([] { return Shown("UICollectionRaceTipsPage2"); }, 120));
    // Opening the intro must not enter the player in the race; that takes a separate JoinIn, as in
    // the test above.
    EXPECT_FALSE(RaceRecord().isJoinIn);
    EXPECT_FALSE(Shown("UICollectionRacePage2"));
}

}  // namespace
}  // namespace Orvane
