#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"

namespace Orvane {

// One area of the picker: its name, lit when it is the player's own area.
class ChangeAreaItem : public ABehaviour {
public:
    ChangeAreaItem() = default;
    ChangeAreaItem(const ChangeAreaItem&) = default;

    eng::Weak<eng::GameObject> onObj;
    eng::Weak<eng::GameObject> offObj;
    eng::Weak<eng::ui::Text> text1;
    eng::Weak<eng::ui::Text> text2;

    static void RegisterFields();
    void InitEvent() override;
    void Init(int areaId, const std::string& name);
    void UpdateUI();
    void OnClick();
    int Id() const { return id; }

protected:
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    eng::Weak<AButton> btn;
    int id = 0;
};

// The pop-up where a player without an area picks one; made anew at every opening.
class UIHomeChangeAreaPage : public UIBase {
public:
    static constexpr float kCloseDelaySeconds = 0.1f;

    UIHomeChangeAreaPage() = default;
    UIHomeChangeAreaPage(const UIHomeChangeAreaPage& o) : UIBase(o) {}

    void InitEvent() override;
    void DestroyView() override;
    const std::vector<ChangeAreaItem*>& List() const { return list; }

private:
    void ChangeArea();

    eng::Weak<AButton> maskBtn;
    eng::Weak<AButton> closeBtn;
    eng::Weak<eng::GameObject> itemObj;
    std::vector<ChangeAreaItem*> list;
    eng::tween::Tween delayedClose;
};

}  // namespace Orvane
