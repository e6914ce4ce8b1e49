#include "engine/testing/app_fixture.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/testing/worlds/worlds.h"

namespace eng::testing {

namespace {
std::string TypeName(const Component& c) {
    std::string registered = ComponentRegistry::ClassNameOf(c);
    if (!registered.empty()) return registered;
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Dump(const GameObject& o, int depth, std::string& out) {
    if (!o.IsAlive()) return;
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += o.Name();
    out += " [";
    for (int i = 0; i < o.ComponentCount(); ++i) {
        const Component* c = o.GetComponentAt(i);
        if (!c->IsAlive()) continue;
        if (i > 0) out += ", ";
        out += TypeName(*c);
        if (!c->Enabled()) out += " (disabled)";
    }
    out += "]";
    if (!o.ActiveSelf()) out += " (inactive)";
    out += "\n";
    for (int i = 0; i < o.ChildCount(); ++i) Dump(*o.GetChild(i), depth + 1, out);
}
}  // namespace

AppFixture::AppFixture() = default;
AppFixture::~AppFixture() = default;

void AppFixture::Reset() { FreshWorld(); }

void AppFixture::SetUp() {
    // the game opens the audio device at start-up: in tests it is SDL's silent one
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Reset();
    log::SetStderr(false);
    log_ = new LogCapture();
}

void AppFixture::TearDown() {
    Reset();
    delete log_;
    log_ = nullptr;
    log::SetStderr(true);
}

bool AppFixture::Boot(std::string_view sceneName) {
    if (!scene::LoadScene(sceneName)) return false;
    StepFrames(2);
    return true;
}

bool AppFixture::Boot(scene::SceneBuilder builder, std::string sceneName) {
    scene::RegisterScene(sceneName, std::move(builder));
    return Boot(sceneName);
}

void AppFixture::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) loop::Step(dt);
}

bool AppFixture::StepUntil(const std::function<bool()>& condition, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        loop::Step(dt);
    }
    return condition();
}

void AppFixture::AdvanceTime(float seconds, float dt) {
    if (dt <= 0.0f) return;
    // the loop clips a longer frame, which would lose the difference
    dt = std::min(dt, Time::kMaximumDeltaTime);
    double left = seconds;
    while (left > 1e-7) {
        float step = left < dt ? static_cast<float>(left) : dt;
        loop::Step(step);
        left -= step;
    }
}

GameObject* AppFixture::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* root : GameObject::Roots()) {
        if (root->Name() != rootName) continue;
        if (GameObject* found = root->FindChild(rest)) return found;
    }
    return nullptr;
}

std::string AppFixture::DumpTree(const GameObject* root) {
    std::string out;
    if (root != nullptr) Dump(*root, 0, out);
    return out;
}

std::string AppFixture::DumpScene() {
    std::string out;
    for (GameObject* root : GameObject::Roots()) Dump(*root, 0, out);
    return out;
}

}  // namespace eng::testing
