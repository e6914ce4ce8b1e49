#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/environment.h"
#include "engine/scene/component.h"

namespace GameConfig {
struct Game_LevelCfg;
}

namespace Orvane {

// One look of the scene: sky, reflections, and the level models it is for.
struct LevelEnv {
    int id = 0;
    std::vector<std::string> levelTemplatePaths;
    std::shared_ptr<eng::render::Material> skyMat;
    std::string reflectionTexture;
    eng::render::environment::ReflectionMode reflectionMode = eng::render::environment::ReflectionMode::Skybox;
};

// Puts some level models under their own sky; every other level, and the lobby, gets
// the default look.
class LevelEnvManager : public eng::Component {
public:
    // The manager that woke last; null when none is alive.
    static LevelEnvManager* Instance();

    LevelEnv defaultLevelEnv;
    std::vector<LevelEnv> levelEnvs;

    void Awake() override;
    void OnDestroy() override;

    // The last environment listing the row's model, else the default.
    void LoadEnv(const GameConfig::Game_LevelCfg& levelCfg);
    void UpdateEnv(const LevelEnv& levelEnv);
    void ResetEnv() { UpdateEnv(defaultLevelEnv); }
    int CurLevelEnvId() const { return curLevelEnvId; }

private:
    int curLevelEnvId = 0;
};

}  // namespace Orvane
