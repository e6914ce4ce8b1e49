#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/particle_system.h"
#include "engine/anim/skeleton.h"
#include "engine/core/weak.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

// Components that animate how an object looks: flip-books, scrolling textures, a
// wave, a play list of skeletal animations and a repeating particle burst. Each starts
// by itself.
namespace Orvane {

// The images on its object and below take turns, each shown for cutTime seconds.
class SpriteFrameItem : public eng::Component {
public:
    SpriteFrameItem() = default;
    SpriteFrameItem(const SpriteFrameItem& other) : eng::Component(other), cutTime(other.cutTime) {}

    float cutTime = 0.2f;
    // The image shown last, or -1.
    int Shown() const { return index - 1; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<eng::Weak<eng::ui::Image>> imageList;
    float curTime = 0;
    int index = 0;
};

// Scrolls the texture of the raw image on its object on unscaled time, so it goes on
// while the game is paused. The offset is not wrapped.
class ImageRoll : public eng::Component {
public:
    ImageRoll() = default;
    ImageRoll(const ImageRoll& other)
        : eng::Component(other), speed(other.speed), axisX(other.axisX), axisY(other.axisY) {}

    float speed = 0.3f;
    int axisX = -1;
    int axisY = 1;
    glm::vec2 Offset() const { return offset_; }

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec2 offset_{0.0f};
};

// Scrolls a texture of its renderer's own material, wrapping each axis past 1.
class MaterialOffsetAnimator : public eng::Component {
public:
    MaterialOffsetAnimator() = default;
    MaterialOffsetAnimator(const MaterialOffsetAnimator& other)
        : eng::Component(other), uvAnimationRate(other.uvAnimationRate), textureName(other.textureName) {}

    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    glm::vec2 Offset() const { return uvOffset; }

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec2 uvOffset{0.0f};
    std::shared_ptr<eng::render::Material> material;
};

// A sine wave bent into a UI graphic's vertices at each rebuild of its mesh.
class UIWaveAnimation : public eng::Component {
public:
    UIWaveAnimation() = default;
    UIWaveAnimation(const UIWaveAnimation& other)
        : eng::Component(other),
          _waveAmplitude(other._waveAmplitude),
          _waveFrequency(other._waveFrequency),
          _waveSpeed(other._waveSpeed) {}

    // The rewrite of one rebuild: y += amplitude x sin(x x frequency + time x speed).
    void ModifyMesh(std::vector<glm::vec2>& positions, double gameTime) const;

    float _waveAmplitude = 5.0f;
    float _waveFrequency = 1.0f;
    float _waveSpeed = 1.0f;
};

// Plays each named animation once, in order, and loops the last.
class SkeletonAutoPlay : public eng::Component {
public:
    SkeletonAutoPlay() = default;
    SkeletonAutoPlay(const SkeletonAutoPlay& other)
        : eng::Component(other), skeleton(other.skeleton), animStrs(other.animStrs) {}

    eng::Weak<eng::anim::SkeletonGraphic> skeleton;
    std::vector<std::string> animStrs;

    void PlayAnim();
    int AnimIndex() const { return animIndex; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    int animIndex = 0;
    int completeId_ = 0;
};

// Plays every particle system on its object and below, again every loopDelay seconds.
class EffectPlayeLoop : public eng::Component {
public:
    EffectPlayeLoop() = default;
    EffectPlayeLoop(const EffectPlayeLoop& other) : eng::Component(other), loopDelay(other.loopDelay) {}

    float loopDelay = 1.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<eng::Weak<eng::anim::ParticleSystem>> particleSystems;
};

}  // namespace Orvane
