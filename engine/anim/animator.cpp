/*
 * Plays named states, each of which maps to a clip and a speed, on top of one ClipPlayback. Play
 * looks up the state, starts its clip, applies the state's speed and records the name in current_,
 * which NormalizedTime later uses to find the same clip again. The clip list is handed to the
 * playback on first use, and Tick drives it while the component is joined to the update stage.
 */
#include "engine/anim/animator.h"

#include "engine/core/log.h"

namespace eng::anim {

// current_ and the playback are left out, so a copy starts with no current state and builds its
// playback over its own clips_.
Animator::Animator(const Animator& other)
    : Component(other),
      detail::Ticker(other),
      clips_(other.clips_),
      states_(other.states_),
      defaultState_(other.defaultState_),
      speed_(other.speed_),
      unscaledTime_(other.unscaledTime_) {}

ClipPlayback& Animator::Playback() {
    if (!statesBuilt_) {
        playback_.SetClips(&clips_);
        statesBuilt_ = true;
    }
    return playback_;
}

const AnimatorStateDef* Animator::FindState(std::string_view name) const {
    for (const auto& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool Animator::HasState(std::string_view stateName) const {
    return FindState(stateName) != nullptr;
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
    GameObject* root = GetGameObject();
    const AnimatorStateDef* def = FindState(stateName);
    if (root == nullptr || def == nullptr) {
        log::Warning("Animator has no state " + std::string(stateName));
        return false;
    }
    if (IsActiveAndEnabled()) Join(detail::Stage::Update);
    const std::string& clip = def->clip.empty() ? def->name : def->clip;
    if (!Playback().Play(clip, *root, normalizedTime)) {
        log::Warning("Animator state " + def->name + " names a missing clip " + clip);
        return false;
    }
    // The speed is set after Play has succeeded, when the clip is known to have a state to find. A
    // missing clip returns earlier, leaving current_ on the previous state.
    Playback().Find(clip)->SetSpeed(def->speed);
    current_ = def->name;
    return true;
}

float Animator::NormalizedTime() const {
    const AnimatorStateDef* def = FindState(current_);
    if (def == nullptr) return 0.0f;
    const AnimationState* s =
        const_cast<Animator*>(this)->Playback().Find(def->clip.empty() ? def->name : def->clip);
    return s != nullptr ? s->NormalizedTime() : 0.0f;
}

bool Animator::IsPlaying() const {
    return const_cast<Animator*>(this)->Playback().IsPlaying();
}

void Animator::AddClip(AnimationClip clip) {
    clips_.push_back(std::move(clip));
    Playback().SetClips(&clips_);  // states point into the list, which may have moved
    // The states were just rebuilt, so the old name no longer describes what plays; NormalizedTime
    // finds no state for an empty name and gives 0.
    current_.clear();
}

void Animator::AddState(AnimatorStateDef state) {
    states_.push_back(std::move(state));
}

void Animator::OnEnable() {
    Join(detail::Stage::Update);
    const std::string first =
        !defaultState_.empty() ? defaultState_ : (states_.empty() ? "" : states_.front().name);
    if (!first.empty()) Play(first);
}

void Animator::OnDisable() {
    Leave();
}
void Animator::OnDestroy() {
    Leave();
}

void Animator::Tick(float dt, float unscaledDt) {
    GameObject* root = GetGameObject();
    if (root == nullptr) return;
    // speed_ scales the step for the whole animator, apart from the speed set on the clip's state:
    // at speed_ 2, a step of 0.02 advances by 0.04.
    Playback().Advance((unscaledTime_ ? unscaledDt : dt) * speed_, *root, *this);
}

}  // namespace eng::anim
