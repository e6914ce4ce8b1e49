/*
 * Plays named clips on a game object by passing the work to one ClipPlayback, which is given a
 * pointer to this component's clip list. Public calls and Tick reach it through Playback(), which
 * hands over the list on first use, so a call made before Awake works too. OnEnable joins the
 * update stage, Tick advances the playback there, and OnDisable and OnDestroy leave it.
 */
#include "engine/anim/animation.h"

#include "engine/core/log.h"

namespace eng::anim {

// The playback and statesBuilt_ keep their defaults, so the copy builds states over its own clips_
// on first use and does not take over what the source was playing.
Animation::Animation(const Animation& other)
    : Component(other),
      detail::Ticker(other),
      clips_(other.clips_),
      clip_(other.clip_),
      playAutomatically_(other.playAutomatically_),
      unscaledTime_(other.unscaledTime_) {}

ClipPlayback& Animation::Playback() {
    if (!statesBuilt_) {
        playback_.SetClips(&clips_);
        statesBuilt_ = true;
    }
    return playback_;
}

bool Animation::Play() {
    if (clip_.empty()) return false;
    return Play(clip_);
}

bool Animation::Play(std::string_view name) {
    GameObject* root = GetGameObject();
    if (root == nullptr) return false;
    // While disabled the clip is still handed to the playback; joining is then left to OnEnable.
    if (IsActiveAndEnabled()) Join(detail::Stage::Update);
    if (!Playback().Play(name, *root)) {
        log::Warning("Animation on " + root->Name() + " has no clip " + std::string(name));
        return false;
    }
    return true;
}

void Animation::Stop() {
    Playback().Stop();
}
void Animation::Stop(std::string_view name) {
    Playback().Stop(name);
}
bool Animation::IsPlaying() const {
    return const_cast<Animation*>(this)->Playback().IsPlaying();
}
bool Animation::IsPlaying(std::string_view name) const {
    return const_cast<Animation*>(this)->Playback().IsPlaying(name);
}
AnimationState* Animation::State(std::string_view name) {
    return Playback().Find(name);
}
void Animation::Rewind(std::string_view name) {
    Playback().Rewind(name);
}
void Animation::Rewind() {
    Playback().Rewind();
}

void Animation::Sample() {
    if (GameObject* root = GetGameObject()) Playback().Sample(*root);
}

void Animation::AddClip(AnimationClip clip) {
    for (auto& c : clips_) {
        if (c.name == clip.name) {
            // A clip of the same name is overwritten, not added twice. Its old curves go away
            // here, so the playback must be given the list again.
            c = std::move(clip);
            Playback().SetClips(&clips_);
            return;
        }
    }
    clips_.push_back(std::move(clip));
    Playback().SetClips(&clips_);  // states point into the list, which may have moved
}

void Animation::Awake() {
    Playback();
}

void Animation::OnEnable() {
    Join(detail::Stage::Update);
    if (playAutomatically_ && !clip_.empty()) Play(clip_);
}

void Animation::OnDisable() {
    Leave();
}
void Animation::OnDestroy() {
    Leave();
}

void Animation::Tick(float dt, float unscaledDt) {
    GameObject* root = GetGameObject();
    if (root == nullptr) return;
    Playback().Advance(unscaledTime_ ? unscaledDt : dt, *root, *this);
}

}  // namespace eng::anim
