#pragma once

#include <memory>
#include <string>

#include "engine/core/weak.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/a_button.h"

namespace Orvane {

// A toast: a line of text (the payload, a string) that shows, floats up and fades
// out, then the page closes itself. Opened again while it shows, it takes the new
// text and starts over.
class UITipsPage : public UIBase {
public:
    UITipsPage() = default;
    UITipsPage(const UITipsPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void DestroyView() override;

protected:
    // Fade in, then hold until the rise; the rise and fade out take `riseTime`.
    UITipsPage(float fadeIn, float riseAt, float riseTime)
        : fadeIn_(fadeIn), riseAt_(riseAt), riseTime_(riseTime) {}

private:
    eng::Weak<eng::ui::CanvasGroup> canvasGroup;
    eng::Weak<eng::ui::Text> text;
    eng::tween::Sequence seq;
    float fadeIn_ = 0.1f;
    float riseAt_ = 0.5f;
    float riseTime_ = 0.5f;
};

// The slow toast: twice as long.
class UITipsPage2 : public UITipsPage {
public:
    UITipsPage2() : UITipsPage(0.2f, 1.0f, 1.0f) {}
    UITipsPage2(const UITipsPage2&) = default;
};

struct UITipsConfirmPageVo : UIVo {
    std::string title;
    std::string desc;
};

// A notice with a title, a description and a close button; it stays until closed.
class UITipsConfirmPage : public UIBase {
public:
    UITipsConfirmPage() = default;
    UITipsConfirmPage(const UITipsConfirmPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void OnCloseBtnClick();
    // The payload pushed for the showing, so that its opener can tell its notice is up.
    const UITipsConfirmPageVo* Payload() const;

private:
    eng::Weak<eng::ui::Text> text;
    eng::Weak<eng::ui::Text> desc;
    eng::Weak<AButton> closeBtn;
    std::shared_ptr<UITipsConfirmPageVo> vo;
};

struct UITipsCollectionPageVo : UIVo {
    std::string iconPath;  // sprite name in the collection atlas
    std::string title;
    std::string desc;
};

// The collection-event tutorial's notice: icon, title and description over a dimmed
// backdrop; it slides out by itself 2 s after it shows, then runs the close callback.
class UITipsCollectionPage : public UIBase {
public:
    UITipsCollectionPage() = default;
    UITipsCollectionPage(const UITipsCollectionPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void DestroyView() override;

private:
    void DelayClose();

    eng::Weak<eng::ui::CanvasGroup> maskCg;
    eng::Weak<eng::ui::Image> iconImg;
    eng::Weak<eng::ui::Text> title;
    eng::Weak<eng::ui::Text> desc;
    std::shared_ptr<UITipsCollectionPageVo> vo;
};

}  // namespace Orvane
