/*
 * Runs the pop-up steps one after another, driven by routines on the owner component. Schedule
 * waits a fixed step, Advance runs one step, and the chain then either schedules again or waits
 * for panels to close. Each schedule, run and stop takes a new serial_, and a routine or callback
 * acts only if the number it captured is still current, so at most one continuation is live.
 */
#include "lobby/home/procedure_chain.h"

#include <utility>

#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
constexpr const char* kTag = "UILobbyPage";

// The callback is taken by value so that the coroutine frame owns it across the wait; a reference
// could dangle by then.
eng::Routine AfterFixedStep(std::function<void()> then) {
    co_await eng::WaitForFixedStep{};
    then();
}

eng::Routine AfterFrame(std::function<void()> then) {
    co_await eng::WaitForNextFrame{};
    then();
}

}  // namespace

const char* ToString(ProcedureChain::State state) {
    switch (state) {
        case ProcedureChain::State::Idle: return "Idle";
        case ProcedureChain::State::Scheduled: return "Scheduled";
        case ProcedureChain::State::Running: return "Running";
        case ProcedureChain::State::WaitingForPanels: return "WaitingForPanels";
    }
    return "?";
}

void ProcedureChain::Start(std::vector<ProcedureStep> steps) {
    steps_ = std::move(steps);
    ran_.clear();
    index_ = 0;
    started_ = true;
    Schedule();
}

void ProcedureChain::Stop() {
    started_ = false;
    state_ = State::Idle;
    // Makes every pending routine and handed-out callback stale.
    ++serial_;
}

void ProcedureChain::Schedule() {
    const int token = ++serial_;
    state_ = State::Scheduled;
    // Without an active owner no routine is started, so the chain ends Idle with its remaining
    // steps unrun.
    if (owner_ == nullptr || !owner_->GetGameObject()->ActiveInHierarchy()) {
        state_ = State::Idle;
        return;
    }
    eng::StartRoutine(*owner_, AfterFixedStep([this, token] { Advance(token); }));
}

void ProcedureChain::Advance(int token) {
    if (token != serial_ || state_ != State::Scheduled) return;
    const bool skip = skip_ && skip_();
    if (index_ >= Length() || !started_ || skip) {
        state_ = State::Idle;
        return;
    }
    const ProcedureStep& step = steps_[static_cast<std::size_t>(index_++)];
    ran_.push_back(step.name);
    // Taken before the step runs, so a callback the step requests carries this turn's number.
    const int turn = ++serial_;
    state_ = State::Running;
    const StepOutcome outcome = step.run ? step.run(*this) : StepOutcome::Next;
    if (turn != serial_ || state_ != State::Running) return;  // its callback already moved the chain
    if (outcome == StepOutcome::Next) {
        Schedule();
        return;
    }
    state_ = State::WaitingForPanels;
    // Page and HandedOver both come here; a frame later CheckOpened sees whether a panel really
    // appeared.
    eng::StartRoutine(*owner_, AfterFrame([this, turn] { CheckOpened(turn); }));
}

void ProcedureChain::GoOn(int token) {
    if (token != serial_) return;
    if (state_ != State::Running && state_ != State::WaitingForPanels) return;
    Schedule();
}

ProcedureCallback ProcedureChain::GoOnCallback() {
    const int token = serial_;
    return [this, token, life = std::weak_ptr<const int>(life_.token)] {
        if (!life.expired()) GoOn(token);
    };
}

void ProcedureChain::CheckOpened(int token) {
    if (token != serial_ || state_ != State::WaitingForPanels) return;
    // A panel is up, so OnPanelRemoved takes over from here.
    if (PanelCount() > 0) return;
    const std::string name = index_ > 0 ? steps_[static_cast<std::size_t>(index_ - 1)].name : std::string();
    QuenraLogger::LogWarning(kTag, name + " opened no page; the chain goes on");
    Schedule();
}

void ProcedureChain::OnPanelRemoved() {
    if (state_ != State::WaitingForPanels || PanelCount() != 0) return;
    Schedule();
}

}  // namespace Orvane
