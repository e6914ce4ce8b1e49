#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

// Builders shared by the tests and the benchmarks, so both start from the same world.
namespace eng::testing {

// Runs every teardown hook (objects, routines, tweens, singletons, static state) and resets the
// loop; standard-error logging is off. Every test and benchmark starts from here.
void FreshWorld();

// Writes each callback it receives as "<tag>.<Callback>" to Probe::Events(), and throws a
// std::runtime_error("probe failed on purpose") from the one named in throwIn, after writing it.
// FixedUpdate is written only with logFixed; a copy made by Instantiate appends cloneSuffix to its tag.
class Probe : public Component {
public:
    Probe() = default;
    explicit Probe(std::string tag, std::string throwIn = "") : tag(std::move(tag)), throwIn(std::move(throwIn)) {}
    Probe(const Probe&) = default;

    std::string tag;
    std::string throwIn;
    bool logFixed = false;
    std::string cloneSuffix;

    static std::vector<std::string>& Events();
    // The events since the last call.
    static std::vector<std::string> Take();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    void Note(const std::string& what);
};

// The cheapest busy component: turns a little every frame and counts its fixed steps.
class Spinner : public Component {
public:
    float Angle() const { return angle_; }
    int FixedSteps() const { return fixedSteps_; }

protected:
    void Update() override;
    void FixedUpdate() override { ++fixedSteps_; }

private:
    float angle_ = 0.0f;
    int fixedSteps_ = 0;
};

// A fresh world with the scene hooked into the loop and `count` root objects named "Spinner",
// one Spinner each. Nothing has started yet: the first frame starts them.
void SpinnerWorld(int count);

}  // namespace eng::testing
