#pragma once

#include <cstdint>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"

class GetCoinCdData;

namespace Orvane {

// Five free stars for a rewarded advertisement or for one universal card, each choice
// resting five minutes after it paid; and a button that starts the next level.
class UIGetCoinPage : public UIBase {
public:
    static constexpr const char* kAdPlacement = "Ad_coins";
    static constexpr int kStarItem = 1;
    static constexpr int kStars = 5;
    static constexpr int kUniversalCard = 3;

    UIGetCoinPage() = default;
    UIGetCoinPage(const UIGetCoinPage& o) : UIBase(o) {}

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;

    void OnAdBtnClick();
    void OnCardBtnClick();
    void OnLevelBtnClick();
    // Clears ended cool-downs and shows each choice as usable or resting.
    void RefreshButtons();

    bool AdAvailable() const { return IsUsable(ad); }
    bool CardAvailable() const { return IsUsable(card); }
    std::string AdCountdown() const { return CountdownOf(ad); }
    std::string CardCountdown() const { return CountdownOf(card); }

protected:
    void FixedUpdate() override;

private:
    struct Choice {
        eng::Weak<AButton> button;
        eng::Weak<eng::GameObject> enable;
        eng::Weak<eng::GameObject> cd;
        eng::Weak<eng::ui::Text> cdLabel;
        eng::Weak<eng::ui::GreyEffect> grey;
        std::int64_t GetCoinCdData::*stamp = nullptr;
    };
    void Bind(Choice& choice, const char* path, std::int64_t GetCoinCdData::*stamp);
    void Show(const Choice& choice);
    static bool IsUsable(const Choice& choice);
    static std::string CountdownOf(const Choice& choice);
    // The stars, the choice's cool-down and the card it cost reach the store together.
    void Pay(std::int64_t GetCoinCdData::*stamp, bool spendCard);

    Choice ad, card;
    eng::Weak<AButton> closeBtn, levelBtn;
    GetCoinCdData* record = nullptr;
};

}  // namespace Orvane
