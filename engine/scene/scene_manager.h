#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng::scene {

// Builds a scene's objects (GameObject::Create, Instantiate, templates...).
using SceneBuilder = std::function<void()>;

// A later registration under the same name replaces the earlier one.
void RegisterScene(std::string name, SceneBuilder builder);
bool HasScene(std::string_view name);

// Single mode: at the end of this frame (SceneLoad phase) every object not kept
// across loads is destroyed, then the scene's builder runs. The new scene's Start
// callbacks run in the next frame, after every Awake of the load. The last request
// of a frame wins. False (and logged) for a scene never registered.
bool LoadScene(std::string_view name);
// Applies a pending load now; for boot code and tests outside the loop.
void ApplyPendingLoad();
bool LoadPending();

// "" before the first load.
const std::string& ActiveSceneName();

// Called after each scene is built, with its name. Answers an id for removal.
int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
void RemoveSceneLoadedListener(int id);

}  // namespace eng::scene
