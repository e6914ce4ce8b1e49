/*
 * Shows a level's layers as a row of markers and fills the next one each time the layer event
 * arrives. The row reads the level's configuration to decide how many markers to show, resets
 * those and starts counting from 0. Each marker runs its own fill animation and drops it when
 * disabled.
 */
#include "puzzle/pages/game_layer_item.h"

#include <algorithm>

#include "data/config/level_rows.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/pages/child_lookup.h"

namespace Orvane {

void GameLayerItemChild::InitEvent() {
    ABehaviour::InitEvent();
    Find();
}

void GameLayerItemChild::Find() {
    // Looks the parts up once. Init calls this as well as InitEvent, so a marker can be set up
    // whichever comes first. A part that is missing stays null and is skipped everywhere.
    if (found_) return;
    found_ = true;
    eng::GameObject* go = GetGameObject();
    line = go->FindChild("Line");
    lineFill = FindChildComponent<eng::ui::Image>(go, "Line/Fill");
    if (eng::GameObject* c = go->FindChild("Content")) content = c->GetTransform();
    offCg = FindChildComponent<eng::ui::CanvasGroup>(go, "Content/Off");
    onCg = FindChildComponent<eng::ui::CanvasGroup>(go, "Content/On");
}

void GameLayerItemChild::Init(int index) {
    Find();
    id = index;
    // The line joins a marker to the one before it, so the first has none.
    if (auto* l = line.Get()) l->SetActive(index > 0);
    if (lineFill) lineFill->SetFillAmount(0.0f);
    if (offCg) offCg->SetAlpha(1.0f);
    if (onCg) onCg->SetAlpha(0.0f);
    if (content) content->SetLocalEulerAngles(glm::vec3(0.0f));
}

void GameLayerItemChild::PlayFill() {
    // The sequence is kept after it ends, so a second call replays it instead of building another.
    if (seq.IsActive()) {
        seq.Restart();
        return;
    }
    seq = eng::tween::CreateSequence();
    if (lineFill) seq.Append(eng::ui::tweens::FillAmount(lineFill.Get(), 1.0f, kFillSeconds).SetEase(eng::tween::Ease::Linear));
    if (content) seq.Append(eng::tween::LocalRotate(content.Get(), glm::vec3(0.0f, 0.0f, 45.0f), 0.5f));
    // Insert places both fades at 0.8 seconds from the start of the sequence, whatever the
    // appended steps take, so the off and on looks cross over together.
    if (offCg) seq.Insert(0.8f, eng::ui::tweens::Fade(offCg.Get(), 0.0f, 0.25f));
    if (onCg) seq.Insert(0.8f, eng::ui::tweens::Fade(onCg.Get(), 1.0f, 0.25f));
    seq.SetAutoKill(false);
}

void GameLayerItemChild::OnDisable() {
    if (seq.IsActive()) seq.Kill(false);
    // Forgets the handle so that the next PlayFill builds a new sequence.
    seq = {};
    for (const eng::Object* target :
         {static_cast<const eng::Object*>(lineFill.Get()), static_cast<const eng::Object*>(content.Get()),
          static_cast<const eng::Object*>(offCg.Get()), static_cast<const eng::Object*>(onCg.Get())}) {
        if (target) eng::tween::Kill(target);
    }
    ABehaviour::OnDisable();
}

void GameLayerItem::OnEnable() {
    ABehaviour::OnEnable();
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Game_UpdateLayerItem, *this,
                                       PlainHandler(this, &GameLayerItem::UpdateLayerItem));
}

void GameLayerItem::OnDisable() {
    // Events published while the row is disabled are missed and do not advance currentId.
    PubSubManager::instance().unRegister(GameGlobalEventConfig::EventId_Game_UpdateLayerItem, GetInstanceId());
    ABehaviour::OnDisable();
}

void GameLayerItem::Init() { Init(LevelController::instance().LevelCfg()); }

void GameLayerItem::Init(const GameConfig::Game_LevelCfg* row) {
    const std::string scale = row ? row->info_scale : std::string();
    // Counts the entries between the bars, and the row shows one marker fewer: "a|b|c|d" has four
    // parts and gives three markers. An empty text gives -1 and hides the row, as does a single
    // marker.
    const int parts = scale.empty() ? 0 : static_cast<int>(std::count(scale.begin(), scale.end(), '|')) + 1;
    const int wanted = parts - 1;
    if (!listFound_) {
        listFound_ = true;
        list = GetGameObject()->GetComponentsInChildren<GameLayerItemChild>(false);
        // Reversed so that index 0 is the last marker found. The list is taken once, before any
        // marker is hidden here, so later calls work on the same set.
        std::reverse(list.begin(), list.end());
    }
    if (wanted <= 1) {
        for (GameLayerItemChild* c : list) c->GetGameObject()->SetActive(false);
    } else if (wanted > static_cast<int>(list.size())) {
        Quenra::Utils::QuenraLogger::LogError("Layer超出最大上限");
    } else {
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            GameLayerItemChild* c = list[static_cast<size_t>(i)];
            const bool shown = i < wanted;
            c->GetGameObject()->SetActive(shown);
            if (shown) c->Init(i);
        }
    }
    currentId = 0;
}

void GameLayerItem::UpdateLayerItem() {
    if (currentId < static_cast<int>(list.size())) {
        GameLayerItemChild* c = list[static_cast<size_t>(currentId)];
        if (c->GetGameObject()->ActiveSelf()) c->PlayFill();
    }
    // Advances even when the marker is hidden or the row is used up, so further events do nothing
    // visible until Init sets it back to 0.
    ++currentId;
}

}  // namespace Orvane
