#include "engine/ui/effects/effects.h"

#include <algorithm>

#include "engine/loop/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/template/fields.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

namespace {
template <typename F>
void ForSubtree(GameObject* go, F&& f) {
    if (go == nullptr) return;
    for (auto* g : go->GetComponentsInChildren<Graphic>(true)) f(g->Effects());
}
template <typename F>
void ForOwn(GameObject* go, F&& f) {
    if (go == nullptr) return;
    for (auto* g : go->GetComponents<Graphic>()) f(g->Effects());
}
}  // namespace

void GreyEffect::SetGrey(bool on) {
    grey_ = on;
    Apply();
}
void GreyEffect::SetMode(int mode) {
    mode_ = mode;
    Apply();
}
void GreyEffect::SetFactor(float f) {
    factor_ = std::clamp(f, 0.0f, 1.0f);
    Apply();
}

void GreyEffect::Apply() {
    bool on = grey_ && IsActiveAndEnabled();
    ForSubtree(GetGameObject(), [&](GraphicEffects& e) {
        e.grey = on;
        e.greyMode = mode_;
        e.greyFactor = factor_;
    });
}

void GreyEffect::OnDisable() {
    ForSubtree(GetGameObject(), [](GraphicEffects& e) { e.grey = false; });
}

void ShineEffect::Play() {
    playing_ = true;
    time_ = 0.0f;
    Apply();
}

void ShineEffect::Stop() {
    playing_ = false;
    time_ = 0.0f;
    phase_ = 0.0f;
    Apply();
}

void ShineEffect::OnEnable() {
    if (playOnEnable_) {
        Play();
    } else {
        Apply();
    }
}

void ShineEffect::OnDisable() {
    playing_ = false;
    ForOwn(GetGameObject(), [](GraphicEffects& e) {
        e.shine = false;
        e.shinePlaying = false;
    });
}

void ShineEffect::Update() {
    if (!playing_) return;
    time_ += Time::DeltaTime();
    float cycle = duration_ + (loop_ ? interval_ : 0.0f);
    if (!loop_ && time_ >= duration_) {
        playing_ = false;
        phase_ = 1.0f;
    } else if (loop_ && cycle > 0.0f) {
        while (time_ >= cycle) time_ -= cycle;
    }
    if (playing_) phase_ = duration_ > 0.0f ? std::min(1.0f, time_ / duration_) : 1.0f;
    Apply();
}

void ShineEffect::Apply() {
    bool on = IsActiveAndEnabled();
    ForOwn(GetGameObject(), [&](GraphicEffects& e) {
        e.shine = on;
        e.shinePlaying = on && playing_;
        e.shinePhase = phase_;
    });
}

void ShadowEffect::SetColor(glm::vec4 c) {
    color_ = c;
    Apply(IsActiveAndEnabled());
}
void ShadowEffect::SetDistance(glm::vec2 d) {
    distance_ = d;
    Apply(IsActiveAndEnabled());
}

void ShadowEffect::Apply(bool on) {
    ForOwn(GetGameObject(), [&](GraphicEffects& e) {
        e.shadow = on;
        e.shadowColor = color_;
        e.shadowDistance = distance_;
    });
}

struct EffectsRegistration {
    static void All() {
        using tmpl::Fields;
        ComponentRegistry::Register<GreyEffect>("GreyEffect");
        Fields<GreyEffect>::Add("grey", &GreyEffect::grey_);
        Fields<GreyEffect>::Add("mode", &GreyEffect::mode_);
        Fields<GreyEffect>::Add("factor", &GreyEffect::factor_);
        ComponentRegistry::Register<ShineEffect>("ShineEffect");
        Fields<ShineEffect>::Add("playOnEnable", &ShineEffect::playOnEnable_);
        Fields<ShineEffect>::Add("loop", &ShineEffect::loop_);
        Fields<ShineEffect>::Add("duration", &ShineEffect::duration_);
        Fields<ShineEffect>::Add("interval", &ShineEffect::interval_);
        ComponentRegistry::Register<ShadowEffect>("ShadowEffect");
        Fields<ShadowEffect>::Add("color", &ShadowEffect::color_);
        Fields<ShadowEffect>::Add("distance", &ShadowEffect::distance_);
    }
};

void RegisterEffectComponents() { EffectsRegistration::All(); }

}  // namespace eng::ui
