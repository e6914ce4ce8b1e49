/*
 * Builds the join, race and rules page templates of both themes and checks the child paths and
 * marker bindings in them. The fixture registers the component classes, a helper loads and
 * instantiates one template, and the single test runs the same path lists over two folder
 * prefixes. A child renamed in just one theme therefore fails here, with the missing path in the
 * message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/scene/game_object.h"
#include "engine/template/template.h"
#include "engine/testing/app_fixture.h"
#include "engine/ui/lists/list_registration.h"
#include "engine/ui/registration.h"
#include "events/progress/race/race_pages.h"
#include "framework/lang/language_components.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"

namespace Orvane {
namespace {

class RaceTemplatesTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Registration comes before any Build call, so that the component classes named by the
        // templates are known when they are instantiated.
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterComponents();
        eng::ui::RegisterListComponents();
        RegisterRaceComponents();
    }
    // Uses EXPECT because gtest's fatal ASSERT macros work only in functions returning void. A
    // failure comes back as null, and the test itself stops on it with ASSERT_NE.
    static eng::GameObject* Build(const std::string& address) {
        std::string error;
        auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(address, &error));
        EXPECT_TRUE(tmpl) << address << ": " << error;
        // After a failed load nothing is instantiated, so one bad address reports two failures:
        // the missing template and the missing object.
        eng::GameObject* made = tmpl ? tmpl->Instantiate(nullptr, &error) : nullptr;
        EXPECT_NE(made, nullptr) << address << ": " << error;
        return made;
    }
};

// Every child the race pages look up is in both themes' templates, and every marker is bound.
TEST_F(RaceTemplatesTest, BothThemesHoldEveryChildTheRacePagesLookUp) {
    const std::vector<std::string> raceChildren = {
        "Top/TipsBtn", "Top/CloseBtn", "Title/Top/Text", "Title/Top2/Text", "Title/Time", "Users/Points/P1",
        "Users/Points/P2", "Users/Points/P3", "Users/Points/P4", "BgTop/R1Btn", "BgTop/R2Btn", "BgTop/R3Btn",
        "Top/BubbleItemReward2", "Result", "Result/Mask", "Result/Rank", "Result/Rank/Rs/R1", "Result/Rank/Rs/R5",
        "Result/Rank/Text"};
    const std::vector<std::string> joinChildren = {"Panel/JoinBtn", "Panel/JoinBtn/Text", "Panel/CloseBtn",
                                                   "Panel/Desc"};
    const std::vector<std::string> tipsChildren = {"Panel/Title", "Panel/Item1", "Panel/Arraw1", "Panel/Item2",
                                                   "Panel/Arraw2", "Panel/Item3", "ContinueBtn"};
    for (const std::string folder : {"Race/UIRace", "BoatRace/UIBoatRace"}) {
        // Adds the theme's folder to each failure message in this pass, since both passes share
        // the same path names.
        SCOPED_TRACE(folder);
        // The folder carries the page name's prefix too: "Race/UIRace" with "JoinPage.template"
        // ends in "Race/UIRaceJoinPage.template".
        const std::string base = "Assets/Adr/Template/UI/" + folder;
        eng::GameObject* race = Build(base + "Page.template");
        ASSERT_NE(race, nullptr);
        for (const std::string& path : raceChildren) EXPECT_NE(race->FindChild(path), nullptr) << path;
        const auto markers = race->FindChild("Users")->GetComponentsInChildren<RaceUsersItem>(true);
        // Fatal, unlike the checks per marker below, because a wrong count would make those
        // results misleading.
        ASSERT_EQ(markers.size(), 5u);
        std::vector<int> ids;
        for (const RaceUsersItem* m : markers) {
            ids.push_back(m->id);
            EXPECT_TRUE(m->balloonRect && m->nameText && m->levelText && m->skinImg && m->startPoint &&
                        m->outSidePoint)
                << "marker " << m->id;
            EXPECT_EQ(m->rankObjs.size(), 5u);
        }
        // Compares order as well as content: markers found as 2, 1, 3, 4, 5 would fail even though
        // no id is missing.
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
        eng::GameObject* join = Build(base + "JoinPage.template");
        ASSERT_NE(join, nullptr);
        for (const std::string& path : joinChildren) EXPECT_NE(join->FindChild(path), nullptr) << path;
        eng::GameObject* tips = Build(base + "TipsPage.template");
        ASSERT_NE(tips, nullptr);
        for (const std::string& path : tipsChildren) EXPECT_NE(tips->FindChild(path), nullptr) << path;
    }
}

}  // namespace
}  // namespace Orvane
