#pragma once

#include <any>

#include "engine/core/weak.h"
#include "engine/scene/component.h"

namespace Orvane {

class AppEnterPage;

// The first scene's one component: notes when the app started and loads "Launcher".
class SDKSceneManager : public eng::Component {
public:
    static constexpr char kLauncherScene[] = "Launcher";
    // The same, one physics step later.
    void Init();

protected:
    void Start() override;
};

// Sets the start-up going once every component of "Launcher" has woken.
class LaunchManager : public eng::Component {
protected:
    void Start() override;
};

// Hands each published start-up progress value to the start-up page while it exists.
class LoadingManager : public eng::Component {
public:
    static LoadingManager* Instance();
    void SetProgress(const std::any& value);

    eng::Weak<AppEnterPage> appEnterPage;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Orvane
