#include "engine/testing/worlds/worlds.h"

#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng::testing {

void FreshWorld() {
    teardown::RunAll();
    loop::Reset();
    log::SetStderr(false);
}

std::vector<std::string>& Probe::Events() {
    static std::vector<std::string> events;
    return events;
}

std::vector<std::string> Probe::Take() {
    std::vector<std::string> out = std::move(Events());
    Events().clear();
    return out;
}

void Probe::Awake() { Note("Awake"); }
void Probe::OnEnable() { Note("OnEnable"); }
void Probe::Start() { Note("Start"); }
void Probe::Update() { Note("Update"); }
void Probe::FixedUpdate() {
    if (logFixed) Note("FixedUpdate");
}
void Probe::OnDisable() { Note("OnDisable"); }
void Probe::OnDestroy() { Note("OnDestroy"); }
void Probe::OnApplicationFocus(bool focused) { Note(focused ? "Focus" : "Blur"); }
void Probe::OnApplicationQuit() { Note("Quit"); }
void Probe::OnCloned(const ObjectRemap&) { tag += cloneSuffix; }

void Probe::Note(const std::string& what) {
    Events().push_back(tag + "." + what);
    if (what == throwIn) throw std::runtime_error("probe failed on purpose");
}

void Spinner::Update() {
    angle_ += Time::DeltaTime();
    if (angle_ > 360.0f) angle_ -= 360.0f;
}

void SpinnerWorld(int count) {
    FreshWorld();
    scene::EnsureHooks();
    for (int i = 0; i < count; ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
}

}  // namespace eng::testing
