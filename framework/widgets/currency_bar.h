#pragma once

#include <any>

#include "engine/core/weak.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"

namespace Orvane {

// The counter of one item the player holds, with an optional "Add" shortcut to the
// shop. It follows the inventory by itself: a change of its item counts the number
// to the new value over one second.
class CurrencyBar : public ABehaviour {
public:
    CurrencyBar() = default;
    CurrencyBar(const CurrencyBar& other)
        : ABehaviour(other),
          ItemId(other.ItemId),
          _currencyText(other._currencyText),
          buttonClickId(other.buttonClickId),
          isEnableUpdate(other.isEnableUpdate) {}

    // Reads the held count: shown at once, or counted to over 1 s from the number shown.
    void UpdateNum(bool anim);
    // Pins the number shown; a running count goes on.
    void SetNum(int num);
    void ActiveAddObj(bool active);
    void OnBtnClick();
    void OnUpdateNum(const std::any& obj);

    int CurNum() const { return _curNum; }
    bool CanClick() const { return canClick; }

    // Template fields.
    int ItemId = 0;
    eng::Weak<eng::ui::Text> _currencyText;
    int buttonClickId = 1;
    bool isEnableUpdate = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    void ShowNum();

    int _curNum = 0;
    eng::tween::Tween _tweener;
    bool canClick = true;
};

}  // namespace Orvane
