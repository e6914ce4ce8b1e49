#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/runner.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

// A stand-in for skeletal animation: each named animation has a duration and a loop
// flag and shows a short sequence of sprite frames and/or moves parts (child objects)
// with clip curves. Enough to show that something plays; completion fires on time,
// with or without drawing. The data file format is in docs/anim.md.
namespace eng::anim {

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.0f;
    bool loop = false;                // the default when the data is played by a starting animation
    std::vector<std::string> frames;  // sprite names, spread evenly over the duration
    std::vector<Curve> parts;
};

struct SkeletonData {
    std::vector<SkeletonAnimationData> animations;

    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    // From the JSON text of a data file; null with error set when it cannot be read.
    static std::shared_ptr<const SkeletonData> Parse(const std::string& text, std::string* error = nullptr);
    // Through the assets module (a ".json" text asset), parsed once per address until the teardown.
    static std::shared_ptr<const SkeletonData> Load(std::string_view address, std::string* error = nullptr);
};

class SkeletonState;

// One animation set on a track. Held by shared pointer: it stays readable after it is replaced.
class TrackEntry {
public:
    const std::string& AnimationName() const { return animation_->name; }
    float Duration() const { return animation_->duration; }
    bool Loop() const { return loop_; }
    int TrackIndex() const { return track_; }
    // Time since the entry started, in animation seconds (time scale applied).
    float TrackTime() const { return trackTime_; }
    // Played to its end at least once.
    bool IsComplete() const { return completions_ > 0; }
    // Called each time the entry reaches the end of its animation (every loop, when looping).
    void OnComplete(std::function<void(TrackEntry&)> fn) { complete_.push_back(std::move(fn)); }

private:
    friend class SkeletonState;
    const SkeletonAnimationData* animation_ = nullptr;
    size_t index_ = 0;
    int track_ = 0;
    bool loop_ = false;
    float trackTime_ = 0.0f;
    int completions_ = 0;
    bool cleared_ = false;
    std::vector<std::function<void(TrackEntry&)>> complete_;
};

// The animation state of one skeleton: tracks, time scale, setup pose, completion events.
class SkeletonState {
public:
    SkeletonState() = default;
    // a copy has no tracks and no listeners: they belong to the original's users
    SkeletonState(const SkeletonState& other) : timeScale_(other.timeScale_) {}
    SkeletonState& operator=(const SkeletonState&) = delete;

    // Starts the named animation on a track from its start, replacing what the track
    // played. Null for an unknown name (logged).
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTracks();
    void ClearTrack(int track);
    // Parts and frame back to how the skeleton stands with no animation.
    void SetToSetupPose();

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Called when any entry completes, after the entry's own callbacks. Answers an id for RemoveComplete.
    int AddComplete(std::function<void(TrackEntry&)> fn);
    void RemoveComplete(int id);

    const SkeletonData* Data() const { return data_.get(); }
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    // The sprite frame shown now: index into the playing animation's frames, or -1 (setup pose).
    int CurrentFrame() const { return frame_; }
    // Its name, or "" at the setup pose.
    const std::string& CurrentFrameName() const;
    const std::shared_ptr<const ui::Sprite>& CurrentSprite() const { return sprite_; }

    // The component's side.
    void SetData(std::shared_ptr<const SkeletonData> data, GameObject& root);
    // false when the owner died inside a completion callback
    bool Advance(float dt, const Component& owner);

private:
    void Apply();
    bool AdvanceTracks(float dt, const Component& owner);

    std::shared_ptr<const SkeletonData> data_;
    Weak<GameObject> root_;
    std::vector<ClipBinding> parts_;  // per animation of the data
    std::vector<std::vector<std::shared_ptr<const ui::Sprite>>> sprites_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    float timeScale_ = 1.0f;
    struct Listener {
        int id;
        std::function<void(TrackEntry&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    // while completions are handed out, removed listeners are only emptied, so the walk
    // over them skips no one; they are dropped after it
    bool dispatching_ = false;
    bool removedWhileDispatching_ = false;
    int frame_ = -1;
    const SkeletonAnimationData* frameAnimation_ = nullptr;
    std::shared_ptr<const ui::Sprite> sprite_;
};

// The part shared by the scene and the UI skeleton: data from an address or inline,
// a starting animation, a time scale, scaled or unscaled time.
template <typename Base>
class SkeletonPlayer : public Base, private detail::Ticker {
public:
    SkeletonPlayer() = default;
    SkeletonPlayer(const SkeletonPlayer& other);

    SkeletonState& AnimationState() { return state_; }
    const SkeletonState& AnimationState() const { return state_; }
    void SetToSetupPose() {
        state_.SetToSetupPose();
        ShowFrame();
    }
    float TimeScale() const { return state_.TimeScale(); }
    void SetTimeScale(float scale) { state_.SetTimeScale(scale); }
    // Loads and binds the data now (Awake does it); for code that builds a skeleton by hand.
    void Initialize(std::shared_ptr<const SkeletonData> data = nullptr);

    // Template fields, read at Awake.
    std::string skeletonDataAsset;                  // address of the data file
    std::vector<SkeletonAnimationData> animations;  // inline data, used when no address is set
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1.0f;
    bool unscaledTime = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Tick(float dt, float unscaledDt) override;
    void ShowFrame();

    SkeletonState state_;
    bool initialized_ = false;
    std::shared_ptr<const ui::Sprite> shown_;
    std::shared_ptr<const ui::Sprite> setupSprite_;
};

// On a scene object; the renderer reads AnimationState().CurrentSprite(). Template class "SkeletonAnimation".
class SkeletonAnimation final : public SkeletonPlayer<Component> {};
// On a UI object: an image whose sprite is the current frame. Template class "SkeletonGraphic".
class SkeletonGraphic final : public SkeletonPlayer<ui::Image> {};

extern template class SkeletonPlayer<Component>;
extern template class SkeletonPlayer<ui::Image>;

}  // namespace eng::anim
