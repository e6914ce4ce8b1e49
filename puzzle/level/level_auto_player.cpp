#include "puzzle/level/level_auto_player.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/input/inject.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/match_obj.h"
#include "puzzle/objects/nail_obj.h"

namespace Orvane {

namespace {
constexpr int kMaxTries = 30;
constexpr int kQuietFramesBeforeTap = 40;  // plates settle on their hinges, unlocked nails show (0.5 s)
}

void LevelAutoPlayer::Play(std::vector<int> taps) {
    taps_ = std::move(taps);
    next_ = 0;
    startFrame_ = eng::Time::FrameCount();
}

void LevelAutoPlayer::Replay(std::vector<InputEvent> log) {
    replay_ = std::move(log);
    replayAt_ = 0;
    startFrame_ = eng::Time::FrameCount();
}

bool LevelAutoPlayer::NothingMoves() const {
    if (LevelManager::IsNailMoving()) return false;
    for (const MatchObj* box : driver->MatchObjs()) {
        if (box && box->IsAlive() && box->IsDestroy()) return false;
    }
    return true;
}

void LevelAutoPlayer::Inject(Phase phase, glm::vec2 at) {
    inputLog_.push_back({eng::Time::FrameCount() - startFrame_, phase, at});
    switch (phase) {
        case Phase::Down: eng::input::InjectTouchBegin(0, at); break;
        case Phase::Move: eng::input::InjectTouchMove(0, at); break;
        case Phase::Up: eng::input::InjectTouchEnd(0, at); break;
    }
}

NailObj* LevelAutoPlayer::Target() const {
    if (next_ >= taps_.size()) return nullptr;
    const auto& nails = driver->NailObjs();
    const int index = taps_[next_];
    return index >= 0 && index < static_cast<int>(nails.size()) ? nails[static_cast<std::size_t>(index)].Get() : nullptr;
}

bool LevelAutoPlayer::Shows(const NailObj& nail, glm::vec2 at) const {
    const eng::Camera* camera = driver->mainCamera;
    eng::physics::RaycastHit hit;
    return camera && eng::physics::Raycast(camera->ScreenPointToRay(at), hit) && hit.gameObject &&
           hit.gameObject->GetComponent<NailObj>() == &nail;
}

bool LevelAutoPlayer::TapPoint(const NailObj& nail, glm::vec2& at) const {
    const eng::Camera* camera = driver->mainCamera;
    if (!camera) return false;
    // the nail's middle first, then its head: seen edge-on, one of them may still show
    const eng::Transform* head = nail.rayPoint ? nail.rayPoint.Get() : nullptr;
    for (const eng::Transform* aim : {static_cast<const eng::Transform*>(nail.GetTransform()), head}) {
        if (!aim) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(aim->Position());
        if (screen.z <= 0.0f || !Shows(nail, {screen.x, screen.y})) continue;
        at = {screen.x, screen.y};
        return true;
    }
    return false;
}

float LevelAutoPlayer::FacingTurn(const NailObj& nail) const {
    const glm::vec3 f = nail.GetTransform()->Forward();
    const glm::vec3 t = driver->mainCamera->GetTransform()->Position() - nail.GetTransform()->Position();
    // the turn about +y that brings f's horizontal part onto t's
    return glm::degrees(std::atan2(f.z * t.x - f.x * t.z, f.x * t.x + f.z * t.z));
}

void LevelAutoPlayer::StartDrag(const NailObj& nail, bool carryOn) {
    const Drag last = drag_;
    drag_ = {};
    drag_.stage = DragStage::Moving;
    if (carryOn) {
        // the finger ran out of screen: the turn goes on the same way
        drag_.direction = last.direction;
        drag_.passedFacing = last.passedFacing;
    } else {
        // the driver turns the model against the finger: a finger moving right turns it the negative way
        drag_.direction = FacingTurn(nail) >= 0.0f ? -1.0f : 1.0f;
    }
    const glm::vec4 rect = driver->mainCamera->PixelRect();
    drag_.at = {rect.x + rect.z * (0.5f - 0.45f * drag_.direction), rect.y + rect.w * 0.2f};
    Inject(Phase::Down, drag_.at);
    ++drags_;
    quietFrames_ = 0;
}

void LevelAutoPlayer::StepDrag(const NailObj* nail) {
    if (drag_.stage == DragStage::Rest) {
        // the resting frame has ended the turn without a carry-on; the finger lifts (away from
        // where it pressed, so that a drag that never moved is no tap either)
        if (drag_.moves == 0) drag_.at.x += kDragPixels * drag_.direction;
        Inject(Phase::Up, drag_.at);
        drag_.stage = DragStage::None;
        quietFrames_ = 0;
        return;
    }
    if (!nail) {
        drag_.stage = DragStage::Rest;
        return;
    }
    const float turn = FacingTurn(*nail);
    // facing the camera once the remaining turn changes sign
    if ((turn >= 0.0f) == (drag_.direction > 0.0f)) drag_.passedFacing = true;
    glm::vec2 at;
    const bool reached = drag_.moves > 0 && drag_.passedFacing && TapPoint(*nail, at);
    // fine steps near the facing angle and beyond it, where a nail may show through a narrow gap
    const float step = drag_.passedFacing || std::fabs(turn) < kFineTurnDegrees ? kFineDragPixels : kDragPixels;
    const glm::vec4 rect = driver->mainCamera->PixelRect();
    const float x = drag_.at.x + step * drag_.direction;
    const bool outOfMoves = targetMoves_ >= kMaxMovesPerTarget;
    if (reached || outOfMoves || x < rect.x || x > rect.x + rect.z) {
        turnOn_ = !reached && !outOfMoves;
        drag_.stage = DragStage::Rest;
        return;
    }
    drag_.at.x = x;
    Inject(Phase::Move, drag_.at);
    ++drag_.moves;
    ++targetMoves_;
}

void LevelAutoPlayer::Watch() {
    const auto& nails = driver->NailObjs();
    lastStates_.resize(nails.size(), 0);
    const std::int64_t frame = eng::Time::FrameCount() - startFrame_;
    for (std::size_t i = 0; i < nails.size(); ++i) {
        const NailObj* nail = nails[i].Get();
        int state = nail ? static_cast<int>(nail->State()) : -1;
        if (state == lastStates_[i]) continue;
        lastStates_[i] = state;
        eventLog_ += fmt::format("{0} nail {1} {2}\n", frame, i, state);
    }
    lastBoxes_.resize(LevelManager::kBoxPositions, 0);
    for (std::size_t i = 0; i < lastBoxes_.size(); ++i) {
        const MatchObj* box = driver->MatchObjs()[i];
        int color = box && box->IsAlive() ? static_cast<int>(box->ColorType()) : 0;
        if (color == lastBoxes_[i]) continue;
        lastBoxes_[i] = color;
        eventLog_ += fmt::format("{0} box {1} {2}\n", frame, i, color);
    }
}

void LevelAutoPlayer::Update() {
    if (!driver || !driver->LevelObj()) return;
    Watch();
    if (pendingUp_) {
        // the model may have turned under the finger since the press: let go on another nail and
        // that one would leave, so the finger slides off (no tap) and the aimed one is tried again
        const NailObj* aimed = Target();
        if (aimed && !Shows(*aimed, upAt_)) upAt_.x += kDragPixels;
        Inject(Phase::Up, upAt_);
        pendingUp_ = false;
        return;
    }
    if (replayAt_ < replay_.size()) {
        const std::int64_t frame = eng::Time::FrameCount() - startFrame_;
        while (replayAt_ < replay_.size() && replay_[replayAt_].frame <= frame) {
            const InputEvent& e = replay_[replayAt_++];
            Inject(e.phase, e.position);
        }
        return;
    }
    auto target = [this] { return Target(); };
    if (drag_.stage != DragStage::None) {
        StepDrag(target());
        return;
    }
    if (next_ >= taps_.size() || driver->IsComplete() || !driver->IsStageComplete()) return;
    sinceTap_ += 1;
    bool carryOn = turnOn_;
    turnOn_ = false;
    if (carryOn) {
        // the turn goes on without waiting
    } else if (policy == Policy::Settled) {
        quietFrames_ = NothingMoves() ? quietFrames_ + 1 : 0;
        if (quietFrames_ < kQuietFramesBeforeTap) return;
    } else if (sinceTap_ < kAggressiveFrames) {
        return;
    }
    // a nail already gone (released with its chain) needs no tap of its own
    while (next_ < taps_.size()) {
        const NailObj* nail = target();
        if (nail && nail->State() == NailObjState::None) break;
        ++next_;
        tries_ = 0;
        targetMoves_ = 0;
        carryOn = false;
    }
    if (next_ >= taps_.size()) return;
    NailObj* nail = target();
    glm::vec2 at;
    if (!TapPoint(*nail, at)) {
        if (targetMoves_ < kMaxMovesPerTarget) {
            StartDrag(*nail, carryOn);
            return;
        }
        const glm::vec3 screen = driver->mainCamera->WorldToScreenPoint(nail->GetTransform()->Position());
        at = {screen.x, screen.y};
    }
    // a refused tap (a falling plate passing in front) is tried again, a few times
    if (++tries_ > kMaxTries) {
        ++next_;
        tries_ = 0;
        targetMoves_ = 0;
        return;
    }
    upAt_ = at;
    Inject(Phase::Down, upAt_);
    pendingUp_ = true;
    sinceTap_ = 0;
    quietFrames_ = 0;
}

std::uint64_t LevelAutoPlayer::EventLogHash() const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char ch : eventLog_) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace Orvane
