/*
 * Loads skeleton data from JSON, plays its animations on numbered tracks and shows the result
 * through a component. SkeletonPlayer picks the data in Initialize and passes it to SkeletonState,
 * which binds the parts and resolves the sprites once. Each Tick then calls Advance, which moves
 * the track times, reports completions and applies the pose, and ShowFrame hands a changed sprite
 * to the image. Completion callbacks may change tracks or listeners or destroy the owner, and much
 * of the order here exists to survive that.
 */
#include "engine/anim/skeleton.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/template/fields.h"

namespace eng::anim {

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const std::string& text, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const SkeletonData> {
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line catches.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("skeleton data is not a JSON object");
    auto data = std::make_shared<SkeletonData>();
    // A missing "animations" key is no error and gives data without animations.
    if (auto it = json.find("animations"); it != json.end()) {
        tmpl::ReadContext ctx;
        tmpl::Codec<std::vector<SkeletonAnimationData>>::Read(*it, data->animations, ctx);
        if (ctx.Failed()) return fail("skeleton data: " + ctx.Errors().front());
    }
    return data;
}

namespace {
using DataCache = std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>;

// std::less<> lets Load look up a string_view without building a string first.
DataCache& Cache() {
    static Lazy<DataCache> cache;  // by address
    return cache.Get();
}
}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view address, std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::string why;
    auto asset = std::dynamic_pointer_cast<assets::TextAsset>(assets::LoadNow(address, &why));
    if (asset == nullptr) {
        // An empty reason means that loading reported no error but the asset is of another type.
        if (error != nullptr) *error = why.empty() ? "not a text asset: " + std::string(address) : why;
        return nullptr;
    }
    auto data = Parse(asset->Text(), error);
    // Failures are not stored, so a later call tries the address again.
    if (data != nullptr) cache.emplace(std::string(address), data);
    return data;
}

// ---- state

namespace {
constexpr double kMaxCompletionsPerStep = 1000.0;
}  // namespace

const SkeletonAnimationData* SkeletonState::FindAnimation(std::string_view name) const {
    return data_ != nullptr ? data_->FindAnimation(name) : nullptr;
}

const std::string& SkeletonState::CurrentFrameName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string kNone;
    if (frameAnimation_ == nullptr || frame_ < 0) return kNone;
    return frameAnimation_->frames[static_cast<size_t>(frame_)];
}

void SkeletonState::SetData(std::shared_ptr<const SkeletonData> data, GameObject& root) {
    // Track entries point into the old data, so they go before data_ lets it go.
    ClearTracks();
    data_ = std::move(data);
    root_ = Weak<GameObject>(&root);
    parts_.clear();
    sprites_.clear();
    if (data_ == nullptr) return;
    // parts_ and sprites_ run parallel to the animations; a track's index_ addresses all three.
    parts_.resize(data_->animations.size());
    sprites_.resize(data_->animations.size());
    for (size_t i = 0; i < data_->animations.size(); ++i) {
        const auto& a = data_->animations[i];
        if (!a.parts.empty()) parts_[i].Bind(root, a.parts);
        // One sprite is stored per frame name, so a frame number is valid in both lists.
        for (const auto& f : a.frames) sprites_[i].push_back(ui::ResolveSprite(f));
    }
}

std::shared_ptr<TrackEntry> SkeletonState::SetAnimation(int track, std::string_view name, bool loop) {
    const SkeletonAnimationData* a = FindAnimation(name);
    // A failed request leaves the track as it was.
    if (a == nullptr || track < 0) {
        log::Warning("skeleton has no animation " + std::string(name));
        return nullptr;
    }
    // Track 3 on an empty list makes four slots, the first three null. The loops over tracks skip
    // such slots.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    auto& slot = tracks_[static_cast<size_t>(track)];
    // Tells a dispatch still working on the old entry to stop, also when the same animation is set
    // again.
    if (slot != nullptr) slot->cleared_ = true;
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = a;
    // The pointer came from this same vector, so the subtraction gives its index.
    entry->index_ = static_cast<size_t>(a - data_->animations.data());
    entry->track_ = track;
    entry->loop_ = loop;
    slot = entry;
    Apply();
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

// The slots remain and only their entries go, so a loop over tracks stays valid. The pose also
// remains until SetToSetupPose or another animation changes it.
void SkeletonState::ClearTracks() {
    for (auto& t : tracks_) {
        if (t != nullptr) t->cleared_ = true;
        t.reset();
    }
}

void SkeletonState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    auto& t = tracks_[static_cast<size_t>(track)];
    if (t != nullptr) t->cleared_ = true;
    t.reset();
}

// Leaves the tracks alone, so one that is still set applies its pose again on the next Advance.
void SkeletonState::SetToSetupPose() {
    for (auto& p : parts_) p.RestoreBase();
    frame_ = -1;
    frameAnimation_ = nullptr;
    sprite_.reset();
}

int SkeletonState::AddComplete(std::function<void(TrackEntry&)> fn) {
    listeners_.push_back({nextListener_, std::move(fn)});
    return nextListener_++;
}

void SkeletonState::RemoveComplete(int id) {
    if (!dispatching_) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
        return;
    }
    for (Listener& l : listeners_) {
        if (l.id != id) continue;
        // Erasing now would shift the list under the running loop and skip a listener. The emptied
        // entry is passed over and Advance erases it later.
        l.fn = nullptr;
        removedWhileDispatching_ = true;
    }
}

void SkeletonState::Apply() {
    // Tracks apply in rising order, so a higher one overrides a lower one where both set the same
    // thing, and the last with sprites decides the frame.
    for (const auto& t : tracks_) {
        if (t == nullptr) continue;
        const SkeletonAnimationData& a = *t->animation_;
        float time = t->trackTime_;
        if (a.duration > 0.0f) time = t->loop_ ? std::fmod(time, a.duration) : std::min(time, a.duration);
        parts_[t->index_].Sample(time);
        const auto& sprites = sprites_[t->index_];
        if (sprites.empty()) continue;
        const int n = static_cast<int>(sprites.size());
        // At 5 s into a looping animation of 2 s with 4 sprites, time is 1 and the frame is 1 / 2
        // * 4 = 2. Without a duration the last sprite shows.
        int frame = a.duration > 0.0f ? static_cast<int>(time / a.duration * static_cast<float>(n)) : n - 1;
        // A finished animation has time equal to its duration, which gives n, one past the last
        // sprite.
        frame = std::clamp(frame, 0, n - 1);
        frame_ = frame;
        frameAnimation_ = &a;
        sprite_ = sprites[static_cast<size_t>(frame)];
    }
}

bool SkeletonState::Advance(float dt, const Component& owner) {
    dispatching_ = true;
    if (!AdvanceTracks(dt, owner)) return false;  // the owner, and this state with it, is going
    dispatching_ = false;
    if (removedWhileDispatching_) {
        std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
        removedWhileDispatching_ = false;
    }
    // Applied after the callbacks, so the pose shown already includes what they changed.
    Apply();
    return true;
}

bool SkeletonState::AdvanceTracks(float dt, const Component& owner) {
    const Weak<Component> self(const_cast<Component*>(&owner));
    const float step = dt * timeScale_;
    // by index, as callbacks may set animations on new tracks
    for (size_t i = 0; i < tracks_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        // The copy keeps the entry alive when a callback replaces or clears its track.
        std::shared_ptr<TrackEntry> t = tracks_[i];
        if (t == nullptr) continue;
        t->trackTime_ += step;
        const float d = t->animation_->duration;
        // in wide arithmetic and at most kMaxCompletionsPerStep a step: a loop far shorter
        // than a frame must neither overflow the count nor flood the listeners
        double loops = d > 0.0f ? static_cast<double>(t->trackTime_) / d : 1.0;
        if (!t->loop_) loops = std::min(loops, 1.0);
        // With a duration of 0.5, a time of 1.6 and one completion already reported, loops is 3.2
        // and reached is 3, so two more are reported. Any beyond the limit follow in later steps.
        const int reached =
            static_cast<int>(std::min(loops, static_cast<double>(t->completions_) + kMaxCompletionsPerStep));
        while (t->completions_ < reached && !t->cleared_) {
            ++t->completions_;
            for (size_t k = 0; k < t->complete_.size() && !t->cleared_; ++k) {
                // Called through a copy, since the callback may grow the list or remove itself
                // while it runs.
                auto fn = t->complete_[k];
                Guarded("skeleton completion", [&] { fn(*t); });
                if (self.Get() == nullptr) return false;
            }
            // cleared_ is not tested here: the shared listeners hear of this completion even if a
            // callback has just cleared the track. One added during the dispatch hears of it too.
            for (size_t k = 0; k < listeners_.size(); ++k) {  // NOLINT(modernize-loop-convert): may grow
                auto fn = listeners_[k].fn;
                if (!fn) continue;
                Guarded("skeleton completion", [&] { fn(*t); });
                if (self.Get() == nullptr) return false;
            }
            if (!t->loop_) break;
        }
    }
    return true;
}

// ---- components

template <typename Base>
SkeletonPlayer<Base>::SkeletonPlayer(const SkeletonPlayer& other)
    : Base(other),
      detail::Ticker(other),
      skeletonDataAsset(other.skeletonDataAsset),
      animations(other.animations),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      timeScale(other.timeScale),
      unscaledTime(other.unscaledTime),
      state_(other.state_) {}

template <typename Base>
void SkeletonPlayer<Base>::Initialize(std::shared_ptr<const SkeletonData> data) {
    GameObject* root = this->GetGameObject();
    // Returns before initialized_ is set, so a later call can still do the work.
    if (root == nullptr) return;
    initialized_ = true;
    // Data passed in comes first, then the asset, then the inline animations, which also step in
    // when the asset fails to load.
    if (data == nullptr && !skeletonDataAsset.empty()) {
        std::string error;
        data = SkeletonData::Load(skeletonDataAsset, &error);
        if (data == nullptr) log::Error("skeleton " + root->Name() + ": " + error);
    }
    if (data == nullptr) {
        auto inline_ = std::make_shared<SkeletonData>();
        inline_->animations = animations;
        data = std::move(inline_);
    }
    if constexpr (std::is_base_of_v<ui::Image, Base>) {
        // Taken before the starting animation can replace the sprite, as ShowFrame falls back to
        // it.
        setupSprite_ = this->GetSprite();
        shown_ = setupSprite_;
    }
    state_.SetTimeScale(timeScale);
    state_.SetData(std::move(data), *root);
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
    ShowFrame();
}

template <typename Base>
void SkeletonPlayer<Base>::Awake() {
    Base::Awake();
    // Skipped if Initialize was already called with data, which would otherwise be replaced.
    if (!initialized_) Initialize();
}

template <typename Base>
void SkeletonPlayer<Base>::OnEnable() {
    Base::OnEnable();
    Join(detail::Stage::Update);
}

template <typename Base>
void SkeletonPlayer<Base>::OnDisable() {
    Leave();
    Base::OnDisable();
}

template <typename Base>
void SkeletonPlayer<Base>::OnDestroy() {
    Leave();
    Base::OnDestroy();
}

template <typename Base>
void SkeletonPlayer<Base>::ShowFrame() {
    if constexpr (std::is_base_of_v<ui::Image, Base>) {
        // the setup pose shows the sprite the image had before any frame
        const auto& sprite = state_.CurrentSprite() != nullptr ? state_.CurrentSprite() : setupSprite_;
        // SetSprite is called on a change only, so a sprite set from outside stays until the frame
        // changes.
        if (sprite != shown_) {
            shown_ = sprite;
            this->SetSprite(sprite);
        }
    }
}

template <typename Base>
void SkeletonPlayer<Base>::Tick(float dt, float unscaledDt) {
    // False means the owner was destroyed in a callback, so no member may be touched after it.
    if (!state_.Advance(unscaledTime ? unscaledDt : dt, *this)) return;
    ShowFrame();
}

// The member templates are defined in this source file, so a use with any other base would not
// link without a line here.
template class SkeletonPlayer<Component>;
template class SkeletonPlayer<ui::Image>;

}  // namespace eng::anim
