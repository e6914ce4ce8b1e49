/*
 * Carries a page through placing, showing, closing and destruction. The stored preload step runs
 * at completion, InitView starts a showing and RemoveView ends it, with the layer count and the
 * guard's life token following along. OnDestroy settles what a page still holds if it goes without
 * a normal closing. SetSort records the page's order, which the depth methods then use as the base
 * for nested items.
 */
#include "framework/ui/ui_base.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {
namespace {

// A static, so Data can return a reference even when the page has no UiData.
const std::any& NoData() {
    static const std::any none;
    return none;
}

}  // namespace

const std::any& UIBase::Data() const {
    return UiData ? UiData->Data : NoData();
}

void UIBase::InitView() {
    // Guards watch this pointer's lifetime, not its value; showing an already shown page keeps the
    // token, so guards taken earlier still hold.
    if (!showing_.life) showing_.life = std::make_shared<const int>(0);
    if (!maskRect) {
        if (eng::Transform* mask = GetTransform()->Find("Mask")) {
            if (auto* rect = eng::ui::AsRect(mask)) {
                maskRect = rect;
                // With both anchors at the centre point, the size delta is the mask's actual size,
                // 1500 by 2400, whatever the parent measures.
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
    // Dropped before the publish, so subscribers to the removal already find this showing's guards
    // expired.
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
    // Runs after the placing step; an override of PreloadOnce that skips the base leaves the flag
    // false and would run again at the next completion.
    if (!isPreloaded) PreloadOnce();
}

void UIBase::PreloadOnce() {
    isPreloaded = true;
}

void UIBase::Close() {
    // Calls the manager directly rather than the other overload, so overriding one does not change
    // the other.
    if (UiData) UIManager::instance().CloseView(UiData->ID, false, PopupType::None);
}

void UIBase::Close(bool animated, PopupType type) {
    if (UiData) UIManager::instance().CloseView(UiData->ID, animated, type);
}

std::any UIBase::GetBackData() {
    return Data();
}

void UIBase::PlayShowAni(std::function<void()> callback) {
    // The base has no animation and finishes at once; an override must run the callback itself
    // when done.
    if (callback) callback();
}

void UIBase::PlayHideAni(std::function<void()> callback) {
    if (callback) callback();
}

void UIBase::RmoveLayer() {
    // Forgets a placing step still waiting, so a late PreloadComplete cannot place the removed
    // page.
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
    // Kept for OnDepthChanged and OnDepthChangedTail; nested items do not move until those are
    // called.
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

void UIBase::AddCacheCanvas(eng::ui::Canvas* canvas) { depth_.AddCanvas(canvas); }

void UIBase::AddCacheRenderer(eng::Component* renderer) { depth_.AddRenderer(renderer); }

void UIBase::AddCacheTrailRenderer(eng::Component* renderer) { trailDepth_.AddRenderer(renderer); }

void UIBase::OnDepthChanged() {
    // The page's canvas is passed as the one to skip, since SetSort already gave it this order.
    depth_.Rebase(*GetGameObject(), sortingOrder, pageCanvas.Get(), DepthCache::Kind::CanvasesAndRenderers);
}

void UIBase::OnDepthChangedTail() {
    trailDepth_.Rebase(*GetGameObject(), sortingOrder, nullptr, DepthCache::Kind::Trails);
}

}  // namespace Orvane
