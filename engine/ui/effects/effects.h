#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

// Shader effects as parameters on graphics: the components write them into the
// graphics' GraphicEffects, and the renderer reads them from the draw list.
namespace eng::ui {

struct EffectsRegistration;

// Greys out every graphic on its object and below it while on.
class GreyEffect : public Component {
public:
    friend struct EffectsRegistration;
    GreyEffect() = default;
    GreyEffect(const GreyEffect&) = default;

    bool IsGrey() const { return grey_; }
    void SetGrey(bool on);
    // 0 luminance grey, 1 darkened grey.
    int Mode() const { return mode_; }
    void SetMode(int mode);
    // 0 leaves the colours, 1 is fully grey.
    float Factor() const { return factor_; }
    void SetFactor(float f);

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override;
    void Update() override { Apply(); }  // graphics added under it later follow too

private:
    void Apply();
    bool grey_ = false;
    int mode_ = 0;
    float factor_ = 1.0f;
};

// A light band sweeping across the graphics of its object. Play runs one sweep
// (repeating after the interval when looping); it shows only while enabled.
class ShineEffect : public Component {
public:
    friend struct EffectsRegistration;
    ShineEffect() = default;
    ShineEffect(const ShineEffect&) = default;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    float Duration() const { return duration_; }
    void SetDuration(float s) { duration_ = s; }
    bool Loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    float Interval() const { return interval_; }
    void SetInterval(float s) { interval_ = s; }
    float Phase() const { return phase_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();
    bool playOnEnable_ = true;
    bool loop_ = true;
    float duration_ = 1.0f;
    float interval_ = 2.0f;
    bool playing_ = false;
    float time_ = 0.0f;
    float phase_ = 0.0f;
};

// A drop shadow under the graphics of its object.
class ShadowEffect : public Component {
public:
    friend struct EffectsRegistration;
    ShadowEffect() = default;
    ShadowEffect(const ShadowEffect&) = default;

    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 c);
    glm::vec2 Distance() const { return distance_; }
    void SetDistance(glm::vec2 d);

protected:
    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

private:
    void Apply(bool on);
    glm::vec4 color_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 distance_{1.0f, -1.0f};
};

// Registers the effect components and their template fields.
void RegisterEffectComponents();

}  // namespace eng::ui
