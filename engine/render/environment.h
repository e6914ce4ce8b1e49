#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/material.h"

// The scene's lighting: one directional light, a sky, and ambient taken from the sky.
namespace eng::render::environment {

enum class ReflectionMode { Skybox = 0, Custom = 1 };

std::shared_ptr<Material> SkyMaterial();  // the built-in "Sky" until set
void SetSkyMaterial(std::shared_ptr<Material> sky);
ReflectionMode DefaultReflectionMode();
void SetDefaultReflectionMode(ReflectionMode mode);
const std::string& CustomReflection();
void SetCustomReflection(std::string texture);
// Takes the ambient light from the sky material as it is now.
void UpdateEnvironment();
glm::vec3 Ambient();

// Direction the light shines along (world space) and its colour.
glm::vec3 LightDirection();
glm::vec3 LightColor();
void SetLight(glm::vec3 direction, glm::vec3 color);

}  // namespace eng::render::environment
