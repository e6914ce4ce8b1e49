#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "lobby/home/lobby_ports.h"

namespace Orvane {

class ProcedureChain;

// How a pop-up step ended its turn.
enum class StepOutcome {
    Next,        // opened nothing: the next step follows one fixed step later
    Page,        // asked for a panel page: the chain waits until the panel layer is empty
    HandedOver,  // gave a callback to its feature, which calls it when it opens nothing
};

struct ProcedureStep {
    std::string name;
    std::function<StepOutcome(ProcedureChain& chain)> run;
};

// The chain of pop-up steps after a lobby opening. One explicit state, and only a start,
// a step that opened nothing and one resumption from waiting schedule the next step, so
// a page closing at any other moment cannot fork a second runner.
class ProcedureChain {
public:
    enum class State { Idle, Scheduled, Running, WaitingForPanels };

    // The routines that wait for the next fixed step and the frame after a page request
    // run on this component.
    void SetOwner(const eng::Component* owner) { owner_ = owner; }
    // The panel pages shown or loading.
    void SetPanelCount(std::function<int()> count) { panelCount_ = std::move(count); }
    // When it holds no step runs (after an Easter level).
    void SetSkip(std::function<bool()> skip) { skip_ = std::move(skip); }

    // Replaces the chain being run and schedules its first step.
    void Start(std::vector<ProcedureStep> steps);
    // ProcedureStart = false: what is scheduled or awaited comes to nothing.
    void Stop();

    // "UIBase_OnRemove" of a panel page.
    void OnPanelRemoved();

    // For a hand-over step: the callback its feature calls when it opens nothing; a late
    // call after the chain went on, or after the chain is gone, is ignored.
    ProcedureCallback GoOnCallback();

    State GetState() const { return state_; }
    bool ProcedureStart() const { return started_; }
    int ProcedureIndex() const { return index_; }
    int Length() const { return static_cast<int>(steps_.size()); }
    // Names of the steps run since the last Start, in order.
    const std::vector<std::string>& RunSteps() const { return ran_; }

private:
    void Schedule();
    void Advance(int token);
    void GoOn(int token);
    void CheckOpened(int token);
    int PanelCount() const { return panelCount_ ? panelCount_() : 0; }

    const eng::Component* owner_ = nullptr;
    std::function<int()> panelCount_;
    std::function<bool()> skip_;
    std::vector<ProcedureStep> steps_;
    std::vector<std::string> ran_;
    State state_ = State::Idle;
    bool started_ = false;
    int index_ = 0;
    int serial_ = 0;  // every turn of the chain gets its own; stale waits and callbacks drop out
    // Expires with the chain, so a feature that keeps a callback past the lobby page finds it
    // gone; a copied chain gets its own.
    struct Life {
        Life() = default;
        Life(const Life&) {}
        // an assigned chain keeps its own token, so self-assignment needs no check
        Life& operator=(const Life&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
        std::shared_ptr<const int> token = std::make_shared<const int>(0);
    } life_;
};

const char* ToString(ProcedureChain::State state);

}  // namespace Orvane
