#pragma once

#include <any>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "puzzle/guide/guide_command.h"
#include "puzzle/pages/prop_type.h"

namespace eng::ui {
class Button;
}

namespace Orvane {

class NailObj;

// Level 1: tap the nail the finger shows.
class GuideCommondStep1 : public GuideCommand {
public:
    GuideType GetGuideType() const override { return GuideType::Step1; }
    void Init() override;
    void Destroy() override;

private:
    void OnSelectNail() { Finish(); }
};

// Level 1: drag to turn the model.
class GuideCommondStep2 : public GuideCommand {
public:
    static constexpr double kQuietSeconds = 0.2;
    GuideType GetGuideType() const override { return GuideType::Step2; }
    void Init() override;
    void Destroy() override;
    void Update(float deltaTime) override;

private:
    double startTime_ = 0.0;
    glm::vec2 lastPos_{0.0f};
};

// Level 1: pinch to zoom.
class GuideCommondStep3 : public GuideCommand {
public:
    GuideType GetGuideType() const override { return GuideType::Step3; }
    void Init() override;
    void Destroy() override;
    void Update(float deltaTime) override;

private:
    bool isScale_ = false;
    float lastDistance_ = 0.0f;
};

// A nearly full spare row: the extra-slot prop (Prop3: the magnet at the row's largest size).
class GuideCommondProp1 : public GuideCommand {
public:
    GuideCommondProp1() : GuideCommondProp1(GuideType::Prop1, 8, PropType::AddSpareSlot) {}
    GuideType GetGuideType() const override { return type_; }
    void Init() override;
    void Destroy() override;

protected:
    GuideCommondProp1(GuideType type, int hintId, PropType propType)
        : type_(type), hintId_(hintId), propType_(propType) {}

private:
    void OnClickProp(const std::any& payload);
    void OnSpareChanged();

    GuideType type_;
    int hintId_;
    PropType propType_;
};

class GuideCommondProp3 : public GuideCommondProp1 {
public:
    GuideCommondProp3() : GuideCommondProp1(GuideType::Prop3, 46, PropType::ClearNail) {}
};

// Five seconds without a touch: the hammer.
class GuideCommondProp2 : public GuideCommand {
public:
    GuideType GetGuideType() const override { return GuideType::Prop2; }
    void Init() override;
    void Destroy() override;

private:
    void OnAnything() { Finish(); }
};

// The first revive offer: one universal card as a gift, then the finger on the card button.
class GuideCommondAdCard : public GuideCommand {
public:
    GuideType GetGuideType() const override { return GuideType::AdCard; }
    void Init() override;
    void Destroy() override;

private:
    void ShowCardButton();
    void OnRevivePageClick() { Finish(); }

    std::vector<eng::Weak<eng::ui::Button>> buttons_;
    // the reward page may close after the step was cut short
    bool alive_ = false;
};

// After the win that reaches level 4: the win page's close button lifted above the mask,
// the finger on it, until it is pressed.
class GuideCommondWinBack : public GuideCommand {
public:
    GuideType GetGuideType() const override { return GuideType::WinBack; }
    void Init() override;
    void Destroy() override;

private:
    void OnClose() { Finish(); }

    eng::Weak<eng::ui::Button> button_;
    eng::Weak<eng::Transform> parent_;
    glm::vec2 anchoredPosition_{0.0f};
};

// The first chained level: the finger on a chained nail.
class GuideCommondChainLevel : public GuideCommand {
public:
    GuideType GetGuideType() const override { return GuideType::ChainLevel; }
    void Init() override;
    void Destroy() override;

private:
    void OnSelectNail() { Finish(); }
};

// The first iced level: the finger walks over the free nails of the iced plate.
class GuideCommondIceLevel : public GuideCommand {
public:
    static constexpr int kNails = 3;
    GuideType GetGuideType() const override { return GuideType::IceLevel; }
    void Init() override;
    void Destroy() override;

private:
    void OnSelectNail();

    std::vector<eng::Weak<NailObj>> nails_;
};

}  // namespace Orvane
