/*
 * Chooses the sky and reflections for a level by its model path and gives them to the renderer.
 * LoadEnv picks and UpdateEnv applies, both going by the environment's id.
 */
#include "puzzle/level/level_env_manager.h"

#include <algorithm>

#include "data/config/level_rows.h"

namespace Orvane {
namespace {
LevelEnvManager*& Current() {
    static LevelEnvManager* current = nullptr;
    return current;
}
}  // namespace

LevelEnvManager* LevelEnvManager::Instance() { return Current(); }

void LevelEnvManager::Awake() { Current() = this; }

void LevelEnvManager::OnDestroy() {
    // An older manager destroyed after a newer one woke must not clear the newer one.
    if (Current() == this) Current() = nullptr;
}

void LevelEnvManager::LoadEnv(const GameConfig::Game_LevelCfg& levelCfg) {
    const LevelEnv* chosen = &defaultLevelEnv;
    for (const LevelEnv& env : levelEnvs) {
        const auto& paths = env.levelTemplatePaths;
        if (std::find(paths.begin(), paths.end(), levelCfg.template_path) != paths.end()) chosen = &env;
    }
    UpdateEnv(*chosen);
}

void LevelEnvManager::UpdateEnv(const LevelEnv& levelEnv) {
    // The current id starts at 0, so an environment with id 0 is skipped until another has been
    // applied.
    if (levelEnv.id == curLevelEnvId) return;
    curLevelEnvId = levelEnv.id;
    namespace env = eng::render::environment;
    env::SetSkyMaterial(levelEnv.skyMat);
    env::SetDefaultReflectionMode(levelEnv.reflectionMode);
    env::SetCustomReflection(levelEnv.reflectionTexture);
    env::UpdateEnvironment();
}

}  // namespace Orvane
