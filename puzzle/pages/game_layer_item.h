#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "framework/ui/a_behaviour.h"

namespace GameConfig {
struct Game_LevelCfg;
}

namespace Orvane {

// One layer marker: children "Line" (the link to the previous marker) with its fill
// "Line/Fill", and "Content" holding the looks "Content/Off" and "Content/On", each
// with a canvas group.
class GameLayerItemChild : public ABehaviour {
public:
    GameLayerItemChild() = default;
    GameLayerItemChild(const GameLayerItemChild&) = default;

    static constexpr float kFillSeconds = 0.5f;

    void InitEvent() override;
    void Init(int index);
    void PlayFill();
    int Id() const { return id; }

protected:
    void OnDisable() override;

private:
    void Find();

    eng::Weak<eng::GameObject> line;
    eng::Weak<eng::ui::Image> lineFill;
    eng::Weak<eng::Transform> content;
    eng::Weak<eng::ui::CanvasGroup> offCg, onCg;
    int id = 0;
    eng::tween::Sequence seq;
    bool found_ = false;
};

// The layer markers of a multi-layer level: one fewer than the level's layers, each
// filled as the level driver reports a layer done.
class GameLayerItem : public ABehaviour {
public:
    GameLayerItem() = default;
    GameLayerItem(const GameLayerItem&) = default;

    void Init();
    // The markers for a level row; Init uses the level in play.
    void Init(const GameConfig::Game_LevelCfg* row);
    void UpdateLayerItem();

    const std::vector<GameLayerItemChild*>& List() const { return list; }
    int CurrentId() const { return currentId; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<GameLayerItemChild*> list;
    bool listFound_ = false;
    int currentId = 0;
};

}  // namespace Orvane
