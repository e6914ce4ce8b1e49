#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/recycling_list.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "lobby/pages/collect_controller.h"

namespace GameConfig {
struct Game_LevelCfg;
}

namespace Orvane {

struct UICollectPageVo : UIVo {
    std::function<void()> onCloseAction;
    std::function<void()> onPlayAction;
    int lockId = -1;
};

struct CollectContext : eng::ui::ListContext {};

// One level's picture: in colour once won, a black silhouette before.
class CollectItemChild : public ABehaviour {
public:
    CollectItemChild() = default;
    CollectItemChild(const CollectItemChild&) = default;

    eng::Weak<eng::ui::Image> icon;
    eng::Weak<eng::ui::Text> text;

    void Init(int id);
    void UpdateUI();
    int Id() const;
    bool IsUnlocked() const { return isUnlock; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindParts();
    const GameConfig::Game_LevelCfg* cfg = nullptr;
    bool isUnlock = false;
};

// A row of two pictures.
class CollectItem : public eng::ui::ListCell<CollectItemData, CollectContext> {
public:
    CollectItem() = default;
    CollectItem(const CollectItem&) = default;
    void UpdateContent(const CollectItemData& itemData) override;
    const std::vector<CollectItemChild*>& Childs() const { return childs; }

protected:
    void Initialize() override;

private:
    std::vector<CollectItemChild*> childs;
    CollectItemData data;
};

class CollectScroller : public eng::ui::RecyclingList<CollectItemData, CollectContext> {
public:
    CollectScroller() = default;
    CollectScroller(const CollectScroller&) = default;
};

// The album of level pictures, two to a row, with the count of those won.
class UICollectPage : public UIBase {
public:
    // The picture shown as still locked while the album reveals it; -1 for none.
    static int& LockId();

    UICollectPage() = default;
    UICollectPage(const UICollectPage& o) : UIBase(o) {}

    void InitEvent() override;
    void InitView() override;
    void Close() override;
    using UIBase::Close;
    glm::vec3 GetLockItemPos() const;
    CollectScroller* List() const { return scroller; }

private:
    CollectScroller* scroller = nullptr;
    eng::ui::Text* desc = nullptr;
    eng::GameObject* panel = nullptr;
    eng::GameObject* giftSlot = nullptr;
    std::function<void()> onCloseAction;
};

}  // namespace Orvane
