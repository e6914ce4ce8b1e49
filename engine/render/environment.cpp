/*
 * Keeps the sky, reflection settings, ambient and light in one lazily made state that the free
 * functions here read and write. Ambient is worked out on the first read and then kept, so a new
 * sky shows in it only after UpdateEnvironment runs again. A null sky is replaced by the built-in
 * one at the next request.
 */
#include "engine/render/environment.h"

#include "engine/core/lazy.h"

namespace eng::render::environment {

namespace {
struct State {
    std::shared_ptr<Material> sky;
    ReflectionMode mode = ReflectionMode::Skybox;
    std::string reflection;
    glm::vec3 ambient{0.0f};
    bool ambientSet = false;
    glm::vec3 lightDir = glm::normalize(glm::vec3(-0.35f, -0.6f, 0.75f));
    glm::vec3 lightColor{0.85f, 0.82f, 0.78f};
};
Lazy<State> g_state;

State& S() { return g_state.Get(); }
}  // namespace

std::shared_ptr<Material> SkyMaterial() {
    auto& s = S();
    if (!s.sky) s.sky = materials::Get("Sky");
    return s.sky;
}
void SetSkyMaterial(std::shared_ptr<Material> sky) { S().sky = std::move(sky); }
ReflectionMode DefaultReflectionMode() { return S().mode; }
void SetDefaultReflectionMode(ReflectionMode mode) { S().mode = mode; }
const std::string& CustomReflection() { return S().reflection; }
void SetCustomReflection(std::string texture) { S().reflection = std::move(texture); }

void UpdateEnvironment() {
    auto sky = SkyMaterial();
    glm::vec4 top = sky ? sky->GetColor("_TopColor") : glm::vec4(0.6f);
    glm::vec4 bottom = sky ? sky->GetColor("_BottomColor") : glm::vec4(0.6f);
    // With no sky both ends are 0.6, so each channel becomes 1.2 * 0.5 * 0.55 = 0.33.
    S().ambient = glm::vec3(top + bottom) * 0.5f * 0.55f;
    S().ambientSet = true;
}

glm::vec3 Ambient() {
    if (!S().ambientSet) UpdateEnvironment();
    return S().ambient;
}

glm::vec3 LightDirection() { return S().lightDir; }
glm::vec3 LightColor() { return S().lightColor; }
void SetLight(glm::vec3 direction, glm::vec3 color) {
    // A direction too short to normalize leaves the old one standing; the colour is taken either
    // way.
    if (glm::length(direction) > 1e-6f) S().lightDir = glm::normalize(direction);
    S().lightColor = color;
}

}  // namespace eng::render::environment
