#include "lobby/home/procedure_chain.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

// Counts the fixed steps, so a test can tell on which one each pop-up step ran.
class FixedCounter : public eng::Component {
public:
    FixedCounter() = default;
    FixedCounter(const FixedCounter&) = default;
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

class ProcedureChainTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Boot([this] {
            auto* go = eng::GameObject::Create("Lobby");
            counter = go->AddComponent<FixedCounter>();
        }));
        chain.SetOwner(counter);
        chain.SetPanelCount([this] { return panels; });
    }

    // A step that records the fixed step it ran on and ends as told.
    ProcedureStep Step(const std::string& name, StepOutcome outcome, bool opensPanel = false) {
        return {name, [this, name, outcome, opensPanel](ProcedureChain&) {
                    ranAt.push_back(counter->steps);
                    if (opensPanel) ++panels;
                    return outcome;
                }};
    }
    // The player closes a panel page: the count drops, the bus tells the lobby a frame later.
    void ClosePanel() {
        --panels;
        chain.OnPanelRemoved();
    }

    FixedCounter* counter = nullptr;
    ProcedureChain chain;
    int panels = 0;
    std::vector<int> ranAt;
};

TEST_F(ProcedureChainTest, StepsThatOpenNothingRunOneFixedStepApart) {
    std::vector<ProcedureStep> steps;
    for (int i = 0; i < 17; ++i) steps.push_back(Step("S" + std::to_string(i), StepOutcome::Next));
    chain.Start(steps);
    EXPECT_EQ(chain.GetState(), ProcedureChain::State::Scheduled);
    EXPECT_TRUE(ranAt.empty()) << "the first step waits for the next fixed step";
    StepFrames(120);
    ASSERT_EQ(ranAt.size(), 17u);
    for (std::size_t i = 1; i < ranAt.size(); ++i) EXPECT_EQ(ranAt[i], ranAt[i - 1] + 1) << "step " << i;
    EXPECT_EQ(chain.GetState(), ProcedureChain::State::Idle);
}

TEST_F(ProcedureChainTest, AStepThatAskedForAPageThatNeverCameGoesOnAFrameLater) {
    chain.Start({Step("Opens", StepOutcome::Page), Step("After", StepOutcome::Next)});
    StepFrames(10);
    EXPECT_EQ(chain.RunSteps(), (std::vector<std::string>{"Opens", "After"}));
    EXPECT_TRUE(Log().Contains("Opens opened no page; the chain goes on"));
}

TEST_F(ProcedureChainTest, APageKeepsTheChainWaitingUntilThePanelLayerIsEmpty) {
    chain.Start({Step("Opens", StepOutcome::Page, true), Step("After", StepOutcome::Next)});
    StepFrames(10);
    EXPECT_EQ(chain.GetState(), ProcedureChain::State::WaitingForPanels);
    ++panels;  // the player opens another panel page meanwhile
    ClosePanel();
    StepFrames(5);
    EXPECT_EQ(chain.RunSteps().size(), 1u) << "one panel page is still shown";
    ClosePanel();
    StepFrames(5);
    EXPECT_EQ(chain.RunSteps().size(), 2u);
}

// The fork: a panel page closing while the chain is between steps must not start a
// second runner.
struct ForkCase {
    const char* name;
    int closeAfterFrames;  // when a stray panel page closes, counted from the start
};

class ChainForkTest : public ProcedureChainTest, public ::testing::WithParamInterface<ForkCase> {};

TEST_P(ChainForkTest, AStrayClosingSchedulesNoSecondRunner) {
    std::vector<ProcedureStep> steps;
    for (int i = 0; i < 6; ++i) steps.push_back(Step("S" + std::to_string(i), StepOutcome::Next));
    chain.Start(steps);
    StepFrames(GetParam().closeAfterFrames);
    chain.OnPanelRemoved();  // a toast, a hidden page closed twice, a page the player opened
    chain.OnPanelRemoved();
    StepFrames(60);
    ASSERT_EQ(ranAt.size(), 6u) << "each step once";
    for (std::size_t i = 1; i < ranAt.size(); ++i) EXPECT_EQ(ranAt[i], ranAt[i - 1] + 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, ChainForkTest,
                         ::testing::Values(ForkCase{"scheduled", 0}, ForkCase{"between", 2}, ForkCase{"later", 4},
                                           ForkCase{"ended", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// Resumption: which "UIBase_OnRemove" moves the chain on.
struct ResumeCase {
    const char* name;
    int panelsLeft;
    bool waiting;  // the chain waits for panels (else it ended)
    bool resumes;
};

class ChainResumeTest : public ProcedureChainTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ChainResumeTest, OnlyAnEmptyPanelLayerResumesAWaitingChain) {
    const ResumeCase c = GetParam();
    chain.Start({Step("Opens", c.waiting ? StepOutcome::Page : StepOutcome::Next, c.waiting),
                 Step("After", StepOutcome::Next)});
    StepFrames(10);
    if (!c.waiting) {
        ASSERT_EQ(chain.RunSteps().size(), 2u);
    }
    const std::size_t before = chain.RunSteps().size();
    panels = c.panelsLeft;
    chain.OnPanelRemoved();
    StepFrames(5);
    EXPECT_EQ(chain.RunSteps().size() > before, c.resumes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainResumeTest,
                         ::testing::Values(ResumeCase{"emptyLayer", 0, true, true},
                                           ResumeCase{"onePanelLeft", 1, true, false},
                                           ResumeCase{"afterTheEnd", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcedureChainTest, AHandOverGoesOnThroughItsCallbackAndALateCallIsIgnored) {
    ProcedureCallback kept;
    chain.Start({{"Now", [](ProcedureChain& c) {
                      c.GoOnCallback()();  // the feature opens nothing
                      return StepOutcome::HandedOver;
                  }},
                 {"Later", [&kept](ProcedureChain& c) {
                      kept = c.GoOnCallback();  // the feature answers some frames later
                      return StepOutcome::HandedOver;
                  }},
                 Step("Third", StepOutcome::Page, true), Step("Fourth", StepOutcome::Next)});
    StepFrames(10);
    EXPECT_EQ(chain.RunSteps(), (std::vector<std::string>{"Now", "Later", "Third"}))
        << "a hand-over that opened nothing is noticed a frame later";
    kept();  // its late answer must not move the chain past the open page
    StepFrames(5);
    EXPECT_EQ(chain.RunSteps().size(), 3u);
}

// A feature keeps its callback past the lobby page; the chain is gone and a new page's chain
// stands where it stood, at the same turn. The old callback does nothing to either.
TEST_F(ProcedureChainTest, ACallbackKeptPastItsChainDoesNothingWhenCalled) {
    ProcedureCallback kept;
    std::optional<ProcedureChain> page;
    auto run = [this, &page](ProcedureCallback* keep) {
        page->SetOwner(counter);
        page->SetPanelCount([this] { return panels; });
        page->Start({{"Join", [this, keep](ProcedureChain& c) {
                          if (keep != nullptr) *keep = c.GoOnCallback();
                          ++panels;  // the feature shows its page
                          return StepOutcome::HandedOver;
                      }},
                     Step("Next", StepOutcome::Next)});
    };
    page.emplace();
    run(&kept);
    StepFrames(3);
    ASSERT_EQ(page->RunSteps().size(), 1u);
    page.reset();
    page.emplace();
    run(nullptr);
    StepFrames(3);
    ASSERT_EQ(page->RunSteps().size(), 1u);
    kept();
    StepFrames(3);
    EXPECT_EQ(page->RunSteps(), std::vector<std::string>{"Join"}) << "the old callback moved the new chain";
    EXPECT_EQ(page->GetState(), ProcedureChain::State::WaitingForPanels);
    page.reset();
    kept();  // nothing left at all
}

TEST_F(ProcedureChainTest, StopAndTheSkipRuleRunNothingMore) {
    chain.Start({Step("A", StepOutcome::Page, true), Step("B", StepOutcome::Next)});
    StepFrames(5);
    chain.Stop();  // a level starts
    ClosePanel();
    StepFrames(5);
    EXPECT_EQ(chain.RunSteps().size(), 1u);

    bool easter = true;
    chain.SetSkip([&easter] { return easter; });
    chain.Start({Step("A", StepOutcome::Next)});
    StepFrames(5);
    EXPECT_TRUE(chain.RunSteps().empty()) << "after an Easter level no step runs";
}

}  // namespace
}  // namespace Orvane
