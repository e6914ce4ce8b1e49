#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

// Components that give a UI object a movement of its own. All tweens run on scaled
// game time with the tween library's default ease unless one is named.
namespace Orvane {

// A punch of the scale on demand, always from the rest pose stored at start.
class PressEffect : public eng::Component {
public:
    PressEffect() = default;
    PressEffect(const PressEffect& other) : eng::Component(other) {}

    void Effect4();
    // Stops any running tween on the object and puts it back at rest.
    void Effect();
    void ResetData();
    // For the effect gallery (a development tool).
    std::string GetPathName() const { return "PressEffect"; }
    void PlayEffect(int index) { (void)index; }

protected:
    void Start() override;

private:
    glm::vec3 _defaultPos{0.0f};
    glm::vec3 _defaultScale{1.0f};
    glm::vec3 _defaultEuler{0.0f};
};

// A looping attention wiggle: a swell with a rock about z, then a rest.
class ShakeTips : public eng::Component {
public:
    ShakeTips() = default;
    ShakeTips(const ShakeTips& other)
        : eng::Component(other),
          autoPlay(other.autoPlay),
          scaleoffset(other.scaleoffset),
          angleoffset(other.angleoffset),
          upTime(other.upTime),
          downTime(other.downTime),
          delayTime(other.delayTime) {}

    // Builds the wiggle once; later calls resume it.
    void Play();
    void Pause();

    bool autoPlay = true;
    float scaleoffset = 0.2f;
    float angleoffset = 10.0f;
    float upTime = 0.3f;
    float downTime = 0.3f;
    float delayTime = 2.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::tween::Sequence seq;
};

// A looping bob of a UI rect's anchored y.
class UpDownYoyo : public eng::Component {
public:
    UpDownYoyo() = default;
    UpDownYoyo(const UpDownYoyo& other)
        : eng::Component(other), offset(other.offset), upTime(other.upTime), downTime(other.downTime) {}

    float offset = 30.0f;
    float upTime = 0.5f;
    float downTime = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::tween::Sequence seq;
};

// A drift between corner 0 of a box and one of the other three, swinging through the
// start position on every leg.
class UIRandomMovement : public eng::Component {
public:
    UIRandomMovement() = default;
    UIRandomMovement(const UIRandomMovement& other)
        : eng::Component(other),
          moveSpeed(other.moveSpeed),
          minX(other.minX),
          maxX(other.maxX),
          minY(other.minY),
          maxY(other.maxY) {}

    void StartMove();
    void StopMove();
    int Index() const { return index; }

    float moveSpeed = 2.0f;
    float minX = -3.0f;
    float maxX = 3.0f;
    float minY = -3.0f;
    float maxY = 3.0f;

protected:
    void Start() override;

private:
    void GenerateNewTargetPosition();
    void MoveTowardsTarget();

    eng::Weak<eng::ui::RectTransform> rectTransform;
    glm::vec2 targetPosition{0.0f};
    glm::vec2 startPosition{0.0f};
    std::array<glm::vec2, 4> vector2s{};
    int index = 0;
    bool canMove = true;
};

// An idle float of the local position (and, when asked, a sway of the rotation).
class Floating : public eng::Component {
public:
    Floating() = default;
    Floating(const Floating& other)
        : eng::Component(other),
          wX(other.wX),
          wY(other.wY),
          wZ(other.wZ),
          aX(other.aX),
          aY(other.aY),
          aZ(other.aZ),
          range(other.range),
          wX2(other.wX2),
          wY2(other.wY2),
          wZ2(other.wZ2),
          aX2(other.aX2),
          aY2(other.aY2),
          aZ2(other.aZ2),
          speeds(other.speeds) {}

    float wX = 1, wY = 1, wZ = 1;
    float aX = 0.2f, aY = 0.2f, aZ = 0.2f;
    float range = 1;
    float wX2 = 1, wY2 = 1, wZ2 = 1;
    float aX2 = 0.2f, aY2 = 0.2f, aZ2 = 0.2f;
    std::vector<float> speeds{0.8f, 1.1f};

protected:
    void Awake() override;
    void Update() override;

private:
    float t = 0;
    glm::vec3 originPos{0.0f};
    glm::vec3 originRotation{0.0f};
    float speed = 1;
};

}  // namespace Orvane
