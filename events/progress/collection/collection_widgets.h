#pragma once

#include <any>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

// The collectibles of the running level: a counter per running collection event on the
// game page, and after a win the strip of what the level earned for the events.
namespace Orvane {

inline constexpr char kGameCollectionItemTemplate[] = "Assets/Adr/Template/UI/Collection/GameCollectionItem.template";
inline constexpr char kItemCollectionTemplate[] = "Assets/Adr/Template/UI/Collection/ItemCollection.template";

// One event's counter: its icon and "x{n}", hidden until its first collectible lands.
class GameCollectionItemChild : public eng::Component {
public:
    GameCollectionItemChild() = default;
    GameCollectionItemChild(const GameCollectionItemChild&) = default;

    eng::Weak<eng::ui::Image> iconImg;
    eng::Weak<eng::ui::Text> numText;

    void Init(int eventId);
    int Id() const { return id; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCollectionUpdate(const std::any& payload);
    int id = 0;
};

class GameCollectionItem : public eng::Component {
public:
    GameCollectionItem() = default;
    GameCollectionItem(const GameCollectionItem&) = default;

    std::vector<eng::Weak<GameCollectionItemChild>> gameCollectionItemChilds;

    // The personal counter first, then the race's.
    void Init();
};

// The win page's strip: the personal collectibles, the race's and the Easter eggs of the
// level, in the first free slots; each slot has an "Image" and a "Count".
class ItemCollection : public eng::Component {
public:
    ItemCollection() = default;
    ItemCollection(const ItemCollection&) = default;

    std::vector<eng::Weak<eng::GameObject>> items;

    void Init();
};

// The widgets, for templates.
void RegisterCollectionWidgetComponents();

}  // namespace Orvane
