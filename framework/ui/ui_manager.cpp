/*
 * Opens, hides and destroys pages by id, joining the registry, the layers and the popup
 * animations. PushView loads a template asynchronously, OnTemplateArrived turns it into a page and
 * prepares it, and the placing then runs as the preparation's callback; ShowView does the same
 * with an immediate load. Closing goes through CloseView and FinishClose, which keep the page
 * hidden in openMap for reuse unless its descriptor says IsDestroy. Input is blocked by paired
 * events, so a path that leaves an opening must give its block back. Init has to run first, since
 * it makes the registry, layers and popups.
 */
#include "framework/ui/ui_manager.h"

#include <algorithm>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/template/template.h"
#include "framework/assets/adr_res_manager.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/timer_manager.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_config.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;

// Page classes that are not built yet open as the base page; each is named once.
struct StandIns {
    std::set<std::string> named;
};
eng::Lazy<StandIns>& StandInState() {
    static eng::Lazy<StandIns> state;
    return state;
}

void Publish(const char* id) {
    PubSubManager::instance().Publish(id);
}

bool OnLayer(const UIBase* page) {
    return page->GetTransform()->GetParent() != nullptr;
}

// The input block of an opening, given back once: by its placing, or when the placing is
// dropped unrun (a later opening's took its place, the page was closed before it could show,
// its preparation timed out, or the page went, or the page it replaces went mid-slide).
class BlockHold {
public:
    // Starts out held, so the block event must already have been published; copying is barred
    // because two copies would each give the block back.
    BlockHold() = default;
    BlockHold(const BlockHold&) = delete;
    BlockHold& operator=(const BlockHold&) = delete;
    // The closure owning a hold can be dropped during teardown, so the event bus is checked first.
    ~BlockHold() {
        if (held_ && PubSubManager::HasInstance()) Publish(Config::EventId_ScreenUnblock);
    }
    void Release() {
        if (!held_) return;
        // Cleared before publishing, so a Release made by a listener does nothing.
        held_ = false;
        Publish(Config::EventId_ScreenUnblock);
    }

private:
    bool held_ = true;
};

}  // namespace

void UIManager::Init(eng::ui::RectTransform* root) {
    preloadMap_.clear();
    openMap.clear();
    uiLayer_ = std::make_unique<UILayer>();
    uiPopup_ = std::make_unique<UIPopup>();
    loadingMap.clear();
    uiController_ = std::make_unique<UIController>();
    uiLayer_->InitLayer(root);
    uiController_->Init();
    (void)TimerManager::instance();
    (void)PubSubManager::instance();
}

UIBase* UIManager::MakePage(const std::shared_ptr<UIData>& data, eng::GameObject* copy) {
    // Inactive while the component is added, so the page wakes only after UiData is set and its
    // InitEvent can read it.
    copy->SetActive(false);
    std::unique_ptr<eng::Component> made;
    if (eng::ComponentRegistry::IsRegistered(data->ClassName))
        made = eng::ComponentRegistry::Create(data->ClassName);
    auto* page = dynamic_cast<UIBase*>(made.get());
    if (page == nullptr) {
        // insert reports true only for a new name, which limits the warning to one per class.
        if (StandInState().Get().named.insert(data->ClassName).second) {
            eng::log::Warning("page class " + data->ClassName + " is not built yet; page " +
                              std::to_string(data->ID) + " opens as UIBase");
        }
        made = std::make_unique<UIBase>();
        page = static_cast<UIBase*>(made.get());
    }
    page->UiData = data;
    copy->AddComponent(std::move(made));
    copy->SetActive(true);  // the page wakes: InitEvent before anything else of it
    openMap[data->ID] = page;
    return page;
}

void UIManager::ReleaseBlock() {
    Publish(Config::EventId_ScreenUnblock);
}

// An id in loadingMap starts no second load and keeps its first payload and callback. A page alive
// in openMap is prepared again, then refreshed if it is on a layer or placed if hidden; any other
// id has its template loaded first.
void UIManager::PushView(int id, std::any data, std::function<void()> ac) {
    if (!uiController_) {
        eng::log::Error("UIManager: PushView before Init, id " + std::to_string(id));
        return;
    }
    std::shared_ptr<UIData> uiData = uiController_->GetUIData(id);
    if (!uiData) return;
    if (IsLoading(id)) {
        // asked again after a close while loading: the first opening stands after all
        closeOnArrival_.erase(id);
        return;
    }
    uiData->Data = std::move(data);
    if (auto it = openMap.find(id); it != openMap.end() && it->second) {
        UIBase* page = it->second.Get();
        eng::Weak<UIBase> weak(page);
        page->Preload([this, weak, ac = std::move(ac)] {
            UIBase* p = weak.Get();
            if (p == nullptr || !p->UiData) return;
            eng::log::Info("open = " + p->UiData->ClassName);
            if (OnLayer(p)) {
                p->InitView();
                return;
            }
            Publish(Config::EventId_ScreenBlock);
            auto hold = std::make_shared<BlockHold>();
            // On the sole layer the hold is kept until the replaced page has gone, so input stays
            // blocked during the slide.
            uiLayer_->AddLayerAsync(p, p->UiData->PopupType, [hold] { hold->Release(); });
            p->AddLayer();
            uiPopup_->AddPopup(p, nullptr);
            if (ac) ac();
        });
        return;
    }
    loadingMap.push_back(id);
    // This block is given back by OnTemplateFailed, or by OnTemplateArrived itself or the
    // BlockHold it makes.
    Publish(Config::EventId_ScreenBlock);
    AdrRes::AdrResManager::LoadAssetAsync(
        uiData->TemplatePath,
        [id, ac = std::move(ac)](const std::shared_ptr<eng::assets::Asset>& asset) {
            // The load may finish after the manager is gone, so the callback carries the id and
            // looks the manager up.
            if (UIManager::HasInstance()) UIManager::instance().OnTemplateArrived(id, ac, asset);
        },
        [id](const std::string&, const std::string& error) {
            if (UIManager::HasInstance()) UIManager::instance().OnTemplateFailed(id, error);
        });
}

void UIManager::OnTemplateFailed(int id, const std::string& error) {
    // the page can be asked for again, and its layer no longer counts it
    auto it = std::find(loadingMap.begin(), loadingMap.end(), id);
    // An id no longer waiting has had its block settled; going on would publish a second unblock.
    if (it == loadingMap.end()) return;
    loadingMap.erase(it);
    closeOnArrival_.erase(id);
    eng::log::Error("page " + std::to_string(id) + " did not load: " + error);
    ReleaseBlock();
}

void UIManager::OnTemplateArrived(int id, std::function<void()> ac,
                                  const std::shared_ptr<eng::assets::Asset>& asset) {
    auto it = std::find(loadingMap.begin(), loadingMap.end(), id);
    if (it == loadingMap.end()) return;
    std::shared_ptr<UIData> uiData = uiController_->GetUIData(id);
    auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(asset);
    std::string error = "not a template";
    eng::GameObject* copy = tmpl ? tmpl->Instantiate(nullptr, &error) : nullptr;
    if (copy == nullptr || !uiData) {
        // The id is still in loadingMap here, which OnTemplateFailed needs to give the block back.
        OnTemplateFailed(id, error);
        return;
    }
    UIBase* page = MakePage(uiData, copy);
    // Searched again because MakePage wakes the page, whose code may open other pages and so
    // invalidate the earlier iterator.
    loadingMap.erase(std::find(loadingMap.begin(), loadingMap.end(), id));
    if (closeOnArrival_.erase(id) > 0) {
        // closed before it could show: kept hidden, ready for the next opening
        page->GetGameObject()->SetActive(false);
        ReleaseBlock();
        return;
    }
    eng::Weak<UIBase> weak(page);
    // Takes over the block from PushView. The closure shares it, so dropping the closure unrun
    // also unblocks input.
    auto hold = std::make_shared<BlockHold>();
    page->Preload([this, weak, hold, ac = std::move(ac)] {
        UIBase* p = weak.Get();
        if (p == nullptr || !p->UiData) return;
        if (OnLayer(p)) {
            hold->Release();
            return;
        }
        uiLayer_->AddLayerAsync(p, p->UiData->PopupType, [hold] { hold->Release(); });
        p->AddLayer();
        uiPopup_->AddPopup(p, nullptr);
        if (ac) ac();
    });
}

// A page still loading is marked to arrive hidden, a hidden one loses its pending callback, and
// one already leaving is left alone. Otherwise the page goes at once or after its popup animation;
// None as type means the descriptor's own.
void UIManager::CloseView(int id, bool ani, PopupType type) {
    auto it = openMap.find(id);
    if (it == openMap.end() || !it->second) {
        if (IsLoading(id)) closeOnArrival_.insert(id);
        return;
    }
    UIBase* page = it->second.Get();
    if (!OnLayer(page)) {
        // a hidden page has nothing more to close, but one still preparing must not show later
        page->PreloadCb = nullptr;
        return;
    }
    if (page->closing_) return;  // already leaving
    if (type == PopupType::None) type = page->UiData->PopupType;
    if (!ani) {
        FinishClose(page);
        return;
    }
    Publish(Config::EventId_ScreenBlock);
    // Set before the animation starts, so a second close cannot add another block or finish the
    // page twice.
    page->closing_ = true;
    eng::Weak<UIBase> weak(page);
    uiPopup_->RemovePopup(page, type, [this, weak] {
        if (UIBase* p = weak.Get()) {
            p->closing_ = false;
            FinishClose(p);
        }
        // Outside the test, so the block is returned even when the page died during the animation.
        ReleaseBlock();
    });
}

void UIManager::FinishClose(UIBase* page) {
    uiLayer_->RemoveLayer(page);
    page->RmoveLayer();
    if (page->UiData && page->UiData->IsDestroy) {
        // The entry goes first, so lookups stop returning a page that is being destroyed.
        openMap.erase(page->UiData->ID);
        eng::Destroy(page->GetGameObject());
    }
}

void UIManager::DestroyView(int id) {
    auto it = openMap.find(id);
    if (it == openMap.end()) return;
    UIBase* page = it->second.Get();
    // The pointer is taken before erase, which invalidates the iterator; an entry whose page has
    // died is removed too.
    openMap.erase(it);
    if (page == nullptr) return;
    if (OnLayer(page)) {
        uiLayer_->RemoveLayer(page);
        page->RmoveLayer();
    }
    eng::Destroy(page->GetGameObject());
}

void UIManager::CloseAllView(int ignoreId) {
    if (uiLayer_) uiLayer_->CloseLayerAll(ignoreId);
}

bool UIManager::IsShowView(int id) const {
    UIBase* page = GetUI(id);
    return page != nullptr && page->GetGameObject()->ActiveSelf();
}

bool UIManager::HasUI(int id) const {
    return GetUI(id) != nullptr;
}

UIBase* UIManager::GetUI(int id) const {
    auto it = openMap.find(id);
    return it != openMap.end() ? it->second.Get() : nullptr;
}

bool UIManager::IsLoading(int id) const {
    return std::find(loadingMap.begin(), loadingMap.end(), id) != loadingMap.end();
}

void UIManager::OpenLoading() {
    PushView(UIConfig::GetId(UIConfig::UILoadingPage));
}

void UIManager::OpenLoadingScene() {
    PushView(UIConfig::GetId(UIConfig::UILoadingScenePage));
}

namespace {

// The loading pages balance their openings themselves (CloseLoading); a stand-in
// page without that method simply closes.
void AskToClose(UIBase* page) {
    if (page == nullptr) return;
    if (eng::ComponentRegistry::HasMethod(*page, "CloseLoading")) {
        eng::ComponentRegistry::Invoke(*page, "CloseLoading");
    } else {
        page->Close();
    }
}

}  // namespace

void UIManager::CloseLoading() { CloseLoadingPage(UIConfig::GetId(UIConfig::UILoadingPage)); }

void UIManager::CloseLoadingScene() { CloseLoadingPage(UIConfig::GetId(UIConfig::UILoadingScenePage)); }

void UIManager::CloseLoadingPage(int id) {
    UIBase* page = GetUI(id);
    // closed before its template came: it must not arrive and stay over the screen
    if (page == nullptr && IsLoading(id)) {
        closeOnArrival_.insert(id);
        return;
    }
    AskToClose(page);
}

bool UIManager::GetFullRectSizeDelta(glm::vec2& size, glm::vec3& worldPos) {
    // The frame is looked up by name again when the cached one is missing or gone; without one
    // both outputs are zeroed and the result is false.
    if (!cacheUIRootRect) {
        if (eng::GameObject* frame = eng::GameObject::Find("UIFrame"))
            cacheUIRootRect = eng::ui::AsRect(frame->GetTransform());
    }
    if (eng::ui::RectTransform* rect = cacheUIRootRect.Get()) {
        size = rect->Size();
        worldPos = rect->Position();
        return true;
    }
    size = glm::vec2(0.0f);
    worldPos = glm::vec3(0.0f);
    return false;
}

void UIManager::AddUILayerNum(LayerType layer) {
    ++uiLayerNumDic[layer];
}

void UIManager::RemoveUILayerNum(LayerType layer) {
    auto it = uiLayerNumDic.find(layer);
    if (it == uiLayerNumDic.end()) return;
    // Surplus removals stop at 0, so a later add counts from there: at 0, a remove and then an add
    // give 1.
    if (--it->second < 0) it->second = 0;
}

// Pages still loading count for the layer they will land on: two loading for Panel and a counter
// of 1 give 3. The map is read directly because GetUIData logs an error for an unknown id.
int UIManager::GetUILayerNum(LayerType layer) const {
    int n = 0;
    if (uiController_) {
        for (int id : loadingMap) {
            auto it = uiController_->uiMap.find(id);
            if (it != uiController_->uiMap.end() && it->second->LayerType == layer) ++n;
        }
    }
    auto it = uiLayerNumDic.find(layer);
    return n + (it != uiLayerNumDic.end() ? it->second : 0);
}

// Loads on the spot and publishes no input block. A copy left by PreloadView is used first, then a
// freshly loaded template. Unlike PushView it places through AddLayer, which sets no order.
void UIManager::ShowView(int id, std::any data) {
    if (!uiController_) return;
    std::shared_ptr<UIData> uiData = uiController_->GetUIData(id);
    if (!uiData) return;
    uiData->Data = std::move(data);
    UIBase* page = GetUI(id);
    if (page == nullptr) {
        eng::GameObject* copy = nullptr;
        if (auto pre = preloadMap_.find(id); pre != preloadMap_.end()) {
            copy = pre->second.Get();
            preloadMap_.erase(pre);
        }
        if (copy == nullptr) {
            std::string error;
            auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(
                eng::assets::LoadNow(uiData->TemplatePath, &error));
            copy = tmpl ? tmpl->Instantiate(nullptr, &error) : nullptr;
            if (copy == nullptr) {
                eng::log::Error("page " + std::to_string(id) + " did not load: " + error);
                return;
            }
        }
        page = MakePage(uiData, copy);
    }
    eng::Weak<UIBase> weak(page);
    page->Preload([this, weak] {
        UIBase* p = weak.Get();
        if (p == nullptr) return;
        eng::log::Info("open = " + p->UiData->ClassName);
        if (!OnLayer(p)) {
            uiLayer_->AddLayer(p);
            uiPopup_->AddPopup(p, nullptr);
        }
        p->AddLayer();
    });
}

// Makes an inactive copy for ShowView to turn into a page; the page component is added only then.
// An id already in openMap is skipped, and a failed load does not run cb.
void UIManager::PreloadView(int id, std::function<void()> cb) {
    if (!uiController_ || openMap.contains(id)) return;
    std::shared_ptr<UIData> uiData = uiController_->GetUIData(id);
    if (!uiData) return;
    std::string error;
    auto tmpl =
        std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(uiData->TemplatePath, &error));
    eng::GameObject* copy = tmpl ? tmpl->Instantiate(nullptr, &error) : nullptr;
    if (copy == nullptr) {
        eng::log::Error("page " + std::to_string(id) + " did not load: " + error);
        return;
    }
    copy->SetActive(false);
    if (preloadMap_.contains(id)) {
        // The entry already waiting is kept; cb still runs.
        eng::Destroy(copy);
    } else {
        preloadMap_[id] = copy;
    }
    if (cb) cb();
}

void UIManager::PopView(std::function<void()> ac) {
    (void)ac;
    // nothing pushes onto the stack in this game
}

void UIManager::ClearViewStack() {
    UIStack.clear();
}

}  // namespace Orvane
