#include "puzzle/level/level_auto_player.h"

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

void LevelAutoPlayer::Inject(bool down, glm::vec2 at) {
    inputLog_.push_back({eng::Time::FrameCount() - startFrame_, down, at});
    if (down) {
        eng::input::InjectTouchBegin(0, at);
    } else {
        eng::input::InjectTouchEnd(0, at);
    }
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
        Inject(false, upAt_);
        pendingUp_ = false;
        return;
    }
    if (replayAt_ < replay_.size()) {
        const std::int64_t frame = eng::Time::FrameCount() - startFrame_;
        while (replayAt_ < replay_.size() && replay_[replayAt_].frame <= frame) {
            const InputEvent& e = replay_[replayAt_++];
            Inject(e.down, e.position);
        }
        return;
    }
    if (next_ >= taps_.size() || driver->IsComplete() || !driver->IsStageComplete()) return;
    sinceTap_ += 1;
    if (policy == Policy::Settled) {
        quietFrames_ = NothingMoves() ? quietFrames_ + 1 : 0;
        if (quietFrames_ < kQuietFramesBeforeTap) return;
    } else if (sinceTap_ < kAggressiveFrames) {
        return;
    }
    // a nail already gone (released with its chain) needs no tap of its own
    const auto& nails = driver->NailObjs();
    while (next_ < taps_.size()) {
        const int index = taps_[next_];
        const NailObj* nail = index >= 0 && index < static_cast<int>(nails.size()) ? nails[static_cast<std::size_t>(index)].Get() : nullptr;
        if (nail && nail->State() == NailObjState::None) break;
        ++next_;
        tries_ = 0;
    }
    if (next_ >= taps_.size()) return;
    // a refused tap (a falling plate passing in front) is tried again, a few times
    if (++tries_ > kMaxTries) {
        ++next_;
        tries_ = 0;
        return;
    }
    NailObj* nail = nails[static_cast<std::size_t>(taps_[next_])].Get();
    glm::vec3 screen = driver->mainCamera->WorldToScreenPoint(nail->GetTransform()->Position());
    upAt_ = {screen.x, screen.y};
    Inject(true, upAt_);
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
