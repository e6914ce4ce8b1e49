#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "events/progress/race/race_install.h"
#include "events/progress/race/race_test_world.h"
#include "lobby/home/lobby_page_vo.h"
#include "lobby/home/procedure_chain.h"
#include "lobby/home/procedure_steps.h"

namespace Orvane {
namespace {

using namespace race_testing;

// The lobby's race step after a level, over the live race.
class RaceLobbyStepTest : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        InstallRace();
        Race().Init();
        context.openPage = [this](const std::string& page, std::any vo) {
            // The pointer form of any_cast gives null for another type, so a wrong page argument
            // is recorded as "?" and fails the comparison instead of throwing.
            const auto* race = std::any_cast<std::shared_ptr<UIRacePageVo>>(&vo);
            opened.push_back(page + " " + (race ? std::to_string((*race)->state) : "?"));
        };
    }
    StepOutcome RunRaceStep() {
        // The step is found by name, so its position in the chain does not matter here.
        for (ProcedureStep& step : WinChain(context)) {
            if (step.name == "ProcedureRace") return step.run(chain);
        }
        ADD_FAILURE() << "no race step in the win chain";
        return StepOutcome::Next;
    }

    ProcedureContext context;
    ProcedureChain chain;
    std::vector<std::string> opened;
};

TEST_F(RaceLobbyStepTest, TheStepOpensTheResultOnlyOfARaceThatHasEnded) {
    struct Case {
        const char* name;
        bool join;
        int wins;
        const char* page;  // "" when the step goes on
    };
    const Case cases[] = {
        {"not joined", false, 0, ""},
        {"joined, still running", true, 2, ""},
        {"joined and finished", true, 4, "UIRacePage 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must join anew, since a finished race left in the record would open the page
        // in a later case.
        Record() = RaceSaveData{};
        opened.clear();
        LobbyAt("2024-03-11 09:00:00 +08:00");
        if (c.join) {
            Race().RaceJoin();
            Simulated({0, 0, 0, 0});
            Win(c.wins);
        }
        const StepOutcome outcome = RunRaceStep();
        // An empty page name has a terminating zero as its first character, so *c.page is false
        // exactly when no page is expected.
        EXPECT_EQ(outcome, *c.page ? StepOutcome::Page : StepOutcome::Next);
        EXPECT_EQ(opened, *c.page ? std::vector<std::string>{c.page} : std::vector<std::string>{});
        EXPECT_FALSE(Race().IsComplete()) << "the page resolves the race, not the step";
    }
}

TEST_F(RaceLobbyStepTest, AfterMidnightTheStepStillOpensTheResultOfARaceFinishedInTime) {
    LobbyAt("2024-03-11 09:00:00 +08:00");
    Race().RaceJoin();
    Simulated({1, 0, 0, 0});
    At("2024-03-11 23:58:00 +08:00");
    Win(4);
    // The race day is over, yet the four wins came at 23:58, so the step must still stop the chain
    // for the result.
    LobbyAt("2024-03-12 00:10:00 +08:00");
    EXPECT_EQ(RunRaceStep(), StepOutcome::Page);
    EXPECT_EQ(opened, std::vector<std::string>{"UIRacePage 2"});
}

}  // namespace
}  // namespace Orvane
