/*
 * Shows one piece of content at a time in a pop-up frame, built from the template and the
 * component class named in the payload. InitView blocks input, fades out old content if there is
 * some, and leads to LoadContent, whose callbacks attach the new item and free the input again.
 * Those callbacks hold the page weakly and compare loadSerial_, so that a late result cannot
 * replace newer content. Both Close overloads end in AfterClose, which destroys the content and
 * announces the closing on the bus.
 */
#include "framework/widgets/ui_popup_page.h"

#include <cctype>

#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"
#include "framework/assets/adr_res_manager.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;

struct BlurState {
    UIPopupPage::BlurCapture capture;
};
// One capture serves all pop-up pages. SetBlurCapture creates the state through Get, while Preload
// uses Peek and copes with null, so merely opening a page does not create it.
eng::Lazy<BlurState>& Blur() {
    static eng::Lazy<BlurState> state;
    return state;
}

void Publish(const char* id, std::any payload = {}) {
    PubSubManager::instance().Publish(id, std::move(payload));
}

std::string Upper(std::string s) {
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // plain char may hold. Conversion goes byte by byte: "notice" becomes "NOTICE".
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const PopupData* PayloadOf(const std::any& data) {
    // The pointer form of any_cast gives null for an empty payload or another type instead of
    // throwing, so callers must test the result.
    return std::any_cast<PopupData>(&data);
}

}  // namespace

void PopupItem::OnClose() {
    Publish(Config::EventId_ColsePopup);
}

void PopupItem::Close() {
    // The listener set in LoadContent closes the page, which destroys this item. Running a local
    // copy keeps the function alive through that, and no member may be touched after the call.
    auto run = std::move(cb);
    cb = nullptr;
    if (run) run();
}

void PopupTips::InitView(const PopupData& data) {
    PopupItem::InitView(data);
    if (eng::GameObject* des = GetGameObject()->FindChild("Des"))
        desText = des->GetComponentInChildren<eng::ui::Text>(true);
    if (eng::GameObject* close = GetGameObject()->FindChild("BtnClosed"))
        btnClose = close->GetComponent<AButton>();
    if (desText) desText->SetText(data.des);
    if (btnClose) {
        btnClose->OnClick().AddListener({static_cast<PopupItem*>(this), &PopupItem::Close});
        eng::Transform* t = btnClose->GetTransform();
        // Zeroed right away, since otherwise the button would show at full size during the 0.12 s
        // delay. It is fully grown after 0.42 s.
        t->SetLocalScale(glm::vec3(0.0f));
        eng::tween::Scale(t, 1.0f, 0.3f).SetEase(eng::tween::Ease::OutBack).SetDelay(0.12f);
    }
}

void UIPopupPage::SetBlurCapture(BlurCapture capture) {
    Blur().Get().capture = std::move(capture);
}

const std::string& UIPopupPage::Title() const {
    // The result is a reference, so the empty fallback must outlive the call.
    static const std::string none;
    return titleText ? titleText->GetText() : none;
}

void UIPopupPage::InitEvent() {
    UIBase::InitEvent();
    eng::Weak<UIPopupPage> self(this);
    for (const std::string& address : atlasPath) {
        AdrRes::AdrResManager::LoadAssetAsync(
            address,
            [self, address](const std::shared_ptr<eng::assets::Asset>&) {
                if (UIPopupPage* p = self.Get()) {
                    // Recorded on arrival, not on request, so DestroyView releases just the
                    // atlases that did load.
                    p->heldAtlases_.push_back(address);
                } else {
                    AdrRes::AdrResManager::Release(address);  // the page went first
                }
            },
            [](const std::string&, const std::string&) {});
    }
    eng::GameObject* go = GetGameObject();
    if (eng::GameObject* title = go->FindChild("Title"))
        titleText = title->GetComponentInChildren<eng::ui::Text>(true);
    containerObj = go->FindChild("Container");
    if (eng::GameObject* bg = go->FindChild("bg")) btnBg = bg->GetComponent<AButton>();
    bgObj = go->FindChild("Image");
    if (btnBg) {
        btnBg->SetClickCallback([self] {
            if (UIPopupPage* p = self.Get(); p != nullptr && p->canCloseByBg) p->Close(true, PopupType::None);
        });
    }
    if (const PopupData* data = PayloadOf(Data())) {
        if (bgObj) bgObj->SetActive(data->needBg);
        if (!data->needBg && titleText) titleText->GetGameObject()->SetActive(false);
    }
    if (containerObj) canvasGroup = containerObj->GetComponent<eng::ui::CanvasGroup>();
    PubSubManager::instance().Register(Config::EventId_ChangePopupTitle, GetInstanceId(),
                                       PayloadHandler(this, &UIPopupPage::OnChangeTitle));
}

void UIPopupPage::OnChangeTitle(const std::any& obj) {
    // The type must match exactly: a payload holding a string literal instead of a std::string is
    // ignored.
    if (const auto* text = std::any_cast<std::string>(&obj); text != nullptr && titleText)
        titleText->SetText(*text);
}

void UIPopupPage::Preload(std::function<void()> callback) {
    UIBase::Preload(std::move(callback));
    BlurState* blur = Blur().Peek();
    // With content already in place, or no capture set, preloading completes at once; otherwise it
    // completes when the texture name comes back.
    if (curItem || blur == nullptr || !blur->capture) {
        PreloadComplete();
        return;
    }
    eng::Weak<UIPopupPage> self(this);
    blur->capture([self](const std::string& texture) {
        UIPopupPage* p = self.Get();
        if (p == nullptr) return;
        if (eng::GameObject* black = UIManager::instance().uiLayer()->panelBlack()) {
            auto* raw = black->GetComponent<eng::ui::RawImage>();
            if (raw == nullptr) raw = black->AddComponent<eng::ui::RawImage>();
            raw->SetTexture(texture);
            // Starts transparent and fades in over 0.25 s. PreloadComplete does not wait for that
            // fade.
            raw->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            eng::ui::tweens::Fade(raw, 1.0f, 0.25f).SetEase(eng::tween::Ease::Linear);
        }
        p->PreloadComplete();
    });
}

void UIPopupPage::HoldBlock() {
    ++heldBlocks_;
    Publish(Config::EventId_ScreenBlock);
}

void UIPopupPage::ReleaseBlock() {
    // Without a block of its own the page publishes nothing, so it cannot undo a block that
    // something else holds.
    if (heldBlocks_ <= 0) return;
    --heldBlocks_;
    Publish(Config::EventId_ScreenUnblock);
}

void UIPopupPage::InitView() {
    UIBase::InitView();
    HoldBlock();
    // Numbers this showing. If content from showing 1 is up and showings 2 and 3 follow during its
    // fade, the callback of 2 finds 3 in loadSerial_ and just returns its block, while that of 3
    // drops the old content and loads the new.
    int serial = ++loadSerial_;
    const PopupData* payload = PayloadOf(Data());
    if (curItem) {
        eng::Weak<UIPopupPage> self(this);
        auto fadeDone = [self, serial] {
            UIPopupPage* p = self.Get();
            if (p == nullptr) return;  // its blocks went with it
            if (p->loadSerial_ != serial) {
                p->ReleaseBlock();
                return;
            }
            p->DropContent();
            // Read afresh, because the page's data may have changed during the fade and the
            // earlier pointer could be stale.
            if (const PopupData* d = PayloadOf(p->Data())) {
                p->LoadContent(*d);
            } else {
                p->ReleaseBlock();
            }
        };
        if (canvasGroup) {
            eng::ui::tweens::Fade(canvasGroup.Get(), 0.0f, 0.25f).OnComplete(fadeDone);
        } else {
            fadeDone();
        }
        return;
    }
    // Content loads unseen; LoadContent fades the container in once the item is ready.
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    if (payload == nullptr) {
        // nothing to load: input must not wait for the failsafe
        ReleaseBlock();
        return;
    }
    LoadContent(*payload);
}

void UIPopupPage::LoadContent(const PopupData& data) {
    eng::Weak<UIPopupPage> self(this);
    int serial = loadSerial_;
    // The success callback keeps its own copy of the payload, since the page's data may be
    // replaced while the asset loads. On both outcomes a living page gets back the one block this
    // showing took.
    AdrRes::AdrResManager::LoadAssetAsync(
        data.viewPath,
        [self, serial, data](const std::shared_ptr<eng::assets::Asset>& asset) {
            UIPopupPage* p = self.Get();
            if (p == nullptr) return;
            if (p->loadSerial_ != serial) {
                p->ReleaseBlock();
                return;
            }
            auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(asset);
            std::string error = "not a template";
            eng::GameObject* copy =
                tmpl && p->containerObj ? tmpl->Instantiate(p->containerObj.Get(), &error) : nullptr;
            std::unique_ptr<eng::Component> made =
                copy ? eng::ComponentRegistry::Create(data.className) : nullptr;
            // The component still belongs to made here. If its class is not a PopupItem, it dies
            // with made on return, and the instantiated object is destroyed separately below.
            auto* item = dynamic_cast<PopupItem*>(made.get());
            if (item == nullptr) {
                eng::log::Error("popup content " + data.viewPath + " / " + data.className +
                                " did not load: " + error);
                if (copy != nullptr) eng::Destroy(copy);
                p->ReleaseBlock();
                return;
            }
            // Ownership moves to the game object; item stays valid as a plain pointer to the same
            // component.
            copy->AddComponent(std::move(made));
            p->curItem = item;
            item->InitPage(p);
            item->InitView(data);
            item->SetOnClosedListener([self] {
                if (UIPopupPage* page = self.Get()) page->Close(true, PopupType::None);
            });
            if (p->titleText) p->titleText->SetText(Upper(data.title));
            if (p->canvasGroup) eng::ui::tweens::Fade(p->canvasGroup.Get(), 1.0f, 0.25f);
            Utils::PlayAudio("popups");
            p->ReleaseBlock();
        },
        [self](const std::string&, const std::string&) {
            if (UIPopupPage* p = self.Get()) p->ReleaseBlock();
        });
}

void UIPopupPage::DropContent() {
    if (PopupItem* item = curItem.Get()) eng::Destroy(item->GetGameObject());
    // Cleared by hand so that the page counts as empty from now on, whenever the object itself is
    // removed.
    curItem = nullptr;
}

void UIPopupPage::AfterClose() {
    if (PopupItem* item = curItem.Get()) {
        // The item announces its closing before it is destroyed, and the top bar message follows.
        // With no content, just the latter is sent.
        item->OnClose();
        DropContent();
    }
    Publish(Config::EventId_TopBarReturn);
}

void UIPopupPage::Close() {
    UIBase::Close();
    AfterClose();
}

void UIPopupPage::Close(bool anim, PopupType type) {
    (void)type;
    // The requested type is ignored: this way out always uses MaxToMin.
    UIBase::Close(anim, PopupType::MaxToMin);
    AfterClose();
}

void UIPopupPage::OnBack() {
    UIBase::Close(true, PopupType::None);
    if (PopupItem* item = curItem.Get()) item->OnBack();
}

void UIPopupPage::OnCloseAni(std::function<void()> ac) {
    // The callback runs in either case, at once without a canvas group or after the 0.4 s fade
    // with one.
    if (!canvasGroup) {
        if (ac) ac();
        return;
    }
    canvasGroup->SetAlpha(1.0f);
    auto tween = eng::ui::tweens::Fade(canvasGroup.Get(), 0.0f, 0.4f);
    if (ac) tween.OnComplete(std::move(ac));
}

void UIPopupPage::DestroyView() {
    UIBase::DestroyView();
    // at teardown the bus may be gone already; do not make it again
    if (PubSubManager::HasInstance()) {
        while (heldBlocks_ > 0) ReleaseBlock();
    }
    // Without a bus the loop above is skipped, so the count is reset here.
    heldBlocks_ = 0;
    if (UiData) AdrRes::AdrResManager::Release(UiData->TemplatePath);
    for (const std::string& address : heldAtlases_) AdrRes::AdrResManager::Release(address);
    heldAtlases_.clear();
}

}  // namespace Orvane
