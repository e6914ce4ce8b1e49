#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"

namespace Orvane {

class UIPopupPage;

// Payload of the generic pop-up page: its title and the content to load into it.
struct PopupData {
    PopupData() = default;
    PopupData(std::string title, std::string viewPath, std::string des, std::string className)
        : title(std::move(title)),
          viewPath(std::move(viewPath)),
          des(std::move(des)),
          className(std::move(className)) {}
    std::string title;
    std::string viewPath;
    std::string des;
    std::string className;
    std::any data;
    bool needBg = true;
};

// Content of the pop-up page, made from the payload's template and class.
class PopupItem : public ABehaviour {
public:
    PopupItem() = default;
    PopupItem(const PopupItem&) = default;

    virtual void InitView(const PopupData& data) { popupData = data; }
    void InitPage(UIPopupPage* ui) { page = ui; }
    void SetOnClosedListener(std::function<void()> ac) { cb = std::move(ac); }
    void SetOnBackListener(std::function<void()> ac) { backCb = std::move(ac); }
    // Publishes "EventId_ColsePopup".
    virtual void OnClose();
    virtual void OnBack() {}
    // Runs the on-closed listener, at most once per setting.
    virtual void Close();

protected:
    PopupData popupData;
    std::function<void()> cb;
    std::function<void()> backCb;
    eng::Weak<UIPopupPage> page;
};

// A description with a close button that pops in.
class PopupTips : public PopupItem {
public:
    PopupTips() = default;
    PopupTips(const PopupTips&) = default;
    void InitView(const PopupData& data) override;

private:
    eng::Weak<eng::ui::Text> desText;
    eng::Weak<AButton> btnClose;
};

// A frame with a title, a dark blurred backdrop and a container the payload's content
// loads into. Children: "Title" (label), "Container" (with a canvas group), "bg" (the
// tap-outside AButton), "Image" (the background).
class UIPopupPage : public UIBase {
public:
    UIPopupPage() = default;
    UIPopupPage(const UIPopupPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void Preload(std::function<void()> callback) override;
    void InitView() override;
    void Close() override;
    void Close(bool anim, PopupType type) override;
    void OnBack() override;
    void DestroyView() override;
    virtual void OnCloseAni(std::function<void()> ac);

    void SetOnCloseBg(bool b) { canCloseByBg = b; }
    PopupItem* CurrentItem() const { return curItem.Get(); }
    const std::string& Title() const;

    // The screen blur of the next frame, when the effect exists: it calls back with
    // the captured texture's name. Without it the backdrop is only darkened.
    using BlurCapture = std::function<void(std::function<void(const std::string& texture)>)>;
    static void SetBlurCapture(BlurCapture capture);

protected:
    std::vector<std::string> atlasPath{"Assets/Adr/Atlas/PopupPage.atlas"};

private:
    void OnChangeTitle(const std::any& obj);
    void LoadContent(const PopupData& data);
    void DropContent();
    void AfterClose();
    // Each showing blocks input once and gives it back once: when its content is in,
    // when it fails, when a later showing overtakes it, or when the page goes.
    void HoldBlock();
    void ReleaseBlock();

    eng::Weak<eng::ui::Text> titleText;
    eng::Weak<eng::GameObject> containerObj;
    eng::Weak<AButton> btnBg;
    eng::Weak<PopupItem> curItem;
    eng::Weak<eng::ui::CanvasGroup> canvasGroup;
    eng::Weak<eng::GameObject> bgObj;
    bool canCloseByBg = true;
    std::vector<std::string> heldAtlases_;
    int loadSerial_ = 0;  // a newer showing supersedes a content still loading
    int heldBlocks_ = 0;
};

}  // namespace Orvane
