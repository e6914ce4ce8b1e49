#include "framework/ui/ui_base.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {
namespace {

const std::any& NoData() {
    static const std::any none;
    return none;
}

// Every live component of the subtree that joins the canvas order, inactive ones included.
template <typename Pred>
void CollectSortingRenderers(const eng::GameObject& root, std::vector<eng::Component*>& out, Pred keep) {
    int n = root.ComponentCount();
    for (int i = 0; i < n; ++i) {
        eng::Component* c = root.GetComponentAt(i);
        if (c == nullptr || !c->IsAlive()) continue;
        if (dynamic_cast<eng::ui::ISortingRenderer*>(c) != nullptr && keep(*c)) out.push_back(c);
    }
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (auto* child = root.GetChild(i); child != nullptr && child->IsAlive())
            CollectSortingRenderers(*child, out, keep);
    }
}

// An object's base order is its order when the page first sees it.
template <typename T>
void AddCache(std::vector<eng::Weak<T>>& list, std::vector<int>& bases, T* object, int order) {
    for (const auto& known : list) {
        if (known.Get() == object) return;
    }
    bases.push_back(order);
    list.emplace_back(object);
}

int OrderOf(eng::Component* c) {
    return dynamic_cast<eng::ui::ISortingRenderer*>(c)->SortingOrder();
}

void Rebase(std::vector<eng::Weak<eng::Component>>& list, const std::vector<int>& bases, int order) {
    for (std::size_t i = 0; i < bases.size() && i < list.size(); ++i) {
        if (eng::Component* c = list[i].Get())
            dynamic_cast<eng::ui::ISortingRenderer*>(c)->SetSortingOrder(bases[i] + order);
    }
}

}  // namespace

bool IsTrailRenderer(const eng::Component& component) {
    return eng::ComponentRegistry::ClassNameOf(component) == "TrailRenderer";
}

const std::any& UIBase::Data() const {
    return UiData ? UiData->Data : NoData();
}

void UIBase::InitView() {
    if (!showing_.life) showing_.life = std::make_shared<const int>(0);
    if (!maskRect) {
        if (eng::Transform* mask = GetTransform()->Find("Mask")) {
            if (auto* rect = eng::ui::AsRect(mask)) {
                maskRect = rect;
                rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rect->SetSizeDelta({1500.0f, 2400.0f});
            }
        }
    }
    if (UiData && !countedOnLayer_) {
        UIManager::instance().AddUILayerNum(UiData->LayerType);
        countedOnLayer_ = true;
    }
    PubSubManager::instance().Publish(GameGlobalEventConfig::UIBase_OnView, UiData.get());
}

void UIBase::RemoveView() {
    showing_.life.reset();
    if (UiData && countedOnLayer_) {
        UIManager::instance().RemoveUILayerNum(UiData->LayerType);
        countedOnLayer_ = false;
    }
    PubSubManager::instance().Publish(GameGlobalEventConfig::UIBase_OnRemove, UiData.get());
}

void UIBase::Preload(std::function<void()> callback) {
    PreloadCb = std::move(callback);
    PreloadComplete();
}

void UIBase::PreloadComplete() {
    if (PreloadCb) {
        // cleared before it runs, so a placing that reopens the page keeps its own step
        auto cb = std::move(PreloadCb);
        PreloadCb = nullptr;
        cb();
    }
    if (!isPreloaded) PreloadOnce();
}

void UIBase::PreloadOnce() {
    isPreloaded = true;
}

void UIBase::Close() {
    if (UiData) UIManager::instance().CloseView(UiData->ID, false, PopupType::None);
}

void UIBase::Close(bool animated, PopupType type) {
    if (UiData) UIManager::instance().CloseView(UiData->ID, animated, type);
}

std::any UIBase::GetBackData() {
    return Data();
}

void UIBase::PlayShowAni(std::function<void()> callback) {
    if (callback) callback();
}

void UIBase::PlayHideAni(std::function<void()> callback) {
    if (callback) callback();
}

void UIBase::RmoveLayer() {
    PreloadCb = nullptr;
    RemoveView();
}

void UIBase::OnDestroy() {
    // a page destroyed on its layer, or before its exit animation ended (the tween dies
    // with it, unheard), still hands back its layer count and its closing's input block
    if (UiData && countedOnLayer_ && UIManager::HasInstance())
        UIManager::instance().RemoveUILayerNum(UiData->LayerType);
    countedOnLayer_ = false;
    if (closing_ && PubSubManager::HasInstance())
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_ScreenUnblock);
    closing_ = false;
    showing_.life.reset();
    ABehaviour::OnDestroy();
}

void UIBase::SetSort(int order) {
    sortingOrder = order;
    eng::GameObject* go = GetGameObject();
    if (!pageCanvas) {
        // the template may carry the page's canvas already; else one is added here
        auto* canvas = go->GetComponent<eng::ui::Canvas>();
        if (canvas == nullptr) canvas = go->AddComponent<eng::ui::Canvas>();
        canvas->SetOverrideSorting(true);
        pageCanvas = canvas;
    }
    pageCanvas->SetSortingOrder(order);
    if (!raycaster) {
        auto* r = go->GetComponent<eng::ui::GraphicRaycaster>();
        if (r == nullptr) r = go->AddComponent<eng::ui::GraphicRaycaster>();
        raycaster = r;
    }
}

void UIBase::AddCacheCanvas(eng::ui::Canvas* canvas) {
    if (canvas != nullptr) AddCache(cacheCanvasList, cacheCanvasSort, canvas, canvas->OwnSortingOrder());
}

void UIBase::AddCacheRenderer(eng::Component* renderer) {
    if (renderer != nullptr) AddCache(cacheRendererList, cacheRendererSort, renderer, OrderOf(renderer));
}

void UIBase::AddCacheTrailRenderer(eng::Component* renderer) {
    if (renderer != nullptr)
        AddCache(cacheTrailRendererList, cacheTrailRendererSort, renderer, OrderOf(renderer));
}

void UIBase::OnDepthChanged() {
    eng::GameObject* go = GetGameObject();
    go->GetComponentsInChildren<eng::ui::Canvas>(canvasS, true);
    renderes.clear();
    CollectSortingRenderers(*go, renderes, [](const eng::Component& c) { return !IsTrailRenderer(c); });
    for (auto* canvas : canvasS) {
        if (canvas != pageCanvas.Get()) AddCacheCanvas(canvas);
    }
    for (auto* r : renderes) AddCacheRenderer(r);
    canvasS.clear();
    renderes.clear();
    for (std::size_t i = 0; i < cacheCanvasSort.size() && i < cacheCanvasList.size(); ++i) {
        if (auto* canvas = cacheCanvasList[i].Get())
            canvas->SetSortingOrder(cacheCanvasSort[i] + sortingOrder);
    }
    Rebase(cacheRendererList, cacheRendererSort, sortingOrder);
}

void UIBase::OnDepthChangedTail() {
    trailRenderers.clear();
    CollectSortingRenderers(*GetGameObject(), trailRenderers,
                            [](const eng::Component& c) { return IsTrailRenderer(c); });
    for (auto* r : trailRenderers) AddCacheTrailRenderer(r);
    trailRenderers.clear();
    Rebase(cacheTrailRendererList, cacheTrailRendererSort, sortingOrder);
}

}  // namespace Orvane
