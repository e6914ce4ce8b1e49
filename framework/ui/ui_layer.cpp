/*
 * Places pages on four stacked layers, works out their sorting orders and keeps a dark overlay
 * behind pages that ask for one. InitLayer must run first, as placing relies on the layer objects
 * it finds or makes. AddLayerAsync closes or slides out what the new page replaces, reparents the
 * page, then sorts it; AddLayer does the same without slide or order. RemoveLayer detaches a page,
 * and a page without a parent counts as hidden. Placing and removing on the sole and panel layers
 * end by moving or hiding the overlay.
 */
#include "framework/ui/ui_layer.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/layers.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "framework/ui/ui_base.h"

namespace Orvane {
namespace {

eng::GameObject* MakeLayer(eng::ui::RectTransform* parent, const char* name, bool overlay) {
    eng::GameObject* parentObject = parent->GetGameObject();
    // A hit counts only when it is a direct child, so an object of the same name deeper down is
    // not taken for the layer.
    if (eng::GameObject* found = parentObject->FindChild(name);
        found != nullptr && found->Parent() == parentObject) {
        return found;
    }
    eng::GameObject* go = eng::GameObject::CreateWith<eng::ui::RectTransform>(name, parentObject);
    auto* rect = eng::ui::AsRect(go->GetTransform());
    rect->SetSizeDelta(parent->Size());
    rect->SetLocalPosition({0.0f, 0.0f, 0.0f});
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    go->SetLayer(eng::layers::NameToLayer("UI"));
    if (overlay) {
        auto* image = go->AddComponent<eng::ui::Image>();
        image->SetColor({0.0f, 0.0f, 0.0f, 0.8f});
        go->SetActive(false);
    }
    return go;
}

UIBase* PageOn(eng::GameObject* go) {
    return go != nullptr ? go->GetComponent<UIBase>() : nullptr;
}

bool IsLoadingPage(const UIBase* ui) {
    // The descriptor is asked first, since a page opened as a plain UIBase still carries the
    // intended class name there.
    if (ui->UiData && ui->UiData->ClassName == "UILoadingPage") return true;
    return eng::ComponentRegistry::ClassNameOf(*ui) == "UILoadingPage";
}

}  // namespace

int ActiveChildCount(const eng::GameObject* layer) {
    if (layer == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < layer->ChildCount(); ++i) {
        eng::GameObject* child = layer->GetChild(i);
        // An active overlay is counted as well, being a child of its layer.
        if (child != nullptr && child->IsAlive() && child->ActiveSelf()) ++n;
    }
    return n;
}

void UILayer::InitLayer(eng::ui::RectTransform* root) {
    if (root == nullptr) return;
    sceneLayer = MakeLayer(root, "scene", false);
    soleLayer = MakeLayer(root, "sole", false);
    panelLayer = MakeLayer(root, "panel", false);
    loadingLayer = MakeLayer(root, "loading", false);
    soleBlack_ = MakeLayer(eng::ui::AsRect(soleLayer->GetTransform()), "soleBlack", true);
    panelBlack_ = MakeLayer(eng::ui::AsRect(panelLayer->GetTransform()), "panelBlack", true);
}

eng::GameObject* UILayer::Layer(LayerType type) const {
    switch (type) {
        case LayerType::Scene:
            return sceneLayer.Get();
        case LayerType::Sole:
            return soleLayer.Get();
        case LayerType::Panel:
            return panelLayer.Get();
        case LayerType::Loading:
            return loadingLayer.Get();
    }
    return nullptr;
}

// The bases are 0, 200, 400 and 600, plus 40 for each active child: a sole page placed beside two
// active children gets 200 + 2 * 40 = 280. UILoadingPage gets a fixed 599, just under the other
// loading pages and above a panel page placed beside four active children (560).
int UILayer::OrderFor(LayerType type, const UIBase* ui) const {
    switch (type) {
        case LayerType::Scene:
            return ActiveChildCount(sceneLayer.Get()) * layerChildSort;
        case LayerType::Sole:
            return layerSort + ActiveChildCount(soleLayer.Get()) * layerChildSort;
        case LayerType::Panel:
            return 2 * layerSort + ActiveChildCount(panelLayer.Get()) * layerChildSort;
        case LayerType::Loading:
            if (ui != nullptr && IsLoadingPage(ui)) return kLoadingPageOrder;
            return 3 * layerSort + ActiveChildCount(loadingLayer.Get()) * layerChildSort;
    }
    return 0;
}

void UILayer::AddLayerAsync(UIBase* ui, PopupType type, std::function<void()> ac) {
    if (ui == nullptr || !ui->UiData) return;
    LayerType layer = ui->UiData->LayerType;
    eng::Transform* t = ui->GetTransform();
    int order = 0;
    switch (layer) {
        case LayerType::Scene:
            // A scene page replaces everything: pages on all four layers are closed, apart from
            // one whose id is -1.
            CloseLayerAll(-1);
            // Taken before the page is parented, so it does not count itself.
            order = OrderFor(layer, ui);
            t->SetParent(sceneLayer->GetTransform(), false);
            if (ac) ac();
            break;
        case LayerType::Sole:
            // Here ac goes with the old page and may run half a second later, after the slide; the
            // new page is placed at once.
            CloseLayerAsync(ui, LayerType::Sole, type, -1, std::move(ac));
            // a page still sliding out counts
            order = OrderFor(layer, ui);
            t->SetParent(soleLayer->GetTransform(), false);
            break;
        case LayerType::Panel:
        case LayerType::Loading:
            order = OrderFor(layer, ui);
            t->SetParent(Layer(layer)->GetTransform(), false);
            if (ac) ac();
            break;
        default:
            break;
    }
    eng::GameObject* go = ui->GetGameObject();
    if (!go->ActiveSelf()) go->SetActive(true);
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    ui->SetSort(order);
    if (layer == LayerType::Sole || layer == LayerType::Panel) FlushDarkLayer(layer);
}

void UILayer::AddLayer(UIBase* ui) {
    if (ui == nullptr || !ui->UiData) return;
    LayerType layer = ui->UiData->LayerType;
    eng::Transform* t = ui->GetTransform();
    bool attached = true;
    switch (layer) {
        case LayerType::Scene:
            CloseLayerAll(-1);
            t->SetParent(sceneLayer->GetTransform(), false);
            break;
        case LayerType::Sole:
            CloseLayer(LayerType::Sole, -1);
            t->SetParent(soleLayer->GetTransform(), false);
            break;
        case LayerType::Panel:
        case LayerType::Loading:
            t->SetParent(Layer(layer)->GetTransform(), false);
            break;
        default:
            attached = false;
            break;
    }
    eng::GameObject* go = ui->GetGameObject();
    if (!go->ActiveSelf()) go->SetActive(true);
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (attached && (layer == LayerType::Sole || layer == LayerType::Panel)) FlushDarkLayer(layer);
}

void UILayer::RemoveLayer(UIBase* ui) {
    if (ui == nullptr || !ui->IsAlive() || ui->GetTransform() == nullptr) return;
    eng::Transform* t = ui->GetTransform();
    if (t->GetParent() == nullptr) return;
    ui->GetGameObject()->SetActive(false);
    // UIManager tells a shown page from a hidden one by its parent, so detaching is what marks it
    // closed. It must precede the overlay update, which walks the remaining children.
    t->SetParent(nullptr, false);
    if (ui->UiData &&
        (ui->UiData->LayerType == LayerType::Sole || ui->UiData->LayerType == LayerType::Panel)) {
        FlushDarkLayer(ui->UiData->LayerType);
    }
}

void UILayer::CloseLayerAll(int ignoreId) {
    CloseLayer(LayerType::Scene, ignoreId);
    CloseLayer(LayerType::Sole, ignoreId);
    CloseLayer(LayerType::Panel, ignoreId);
    CloseLayer(LayerType::Loading, ignoreId);
}

void UILayer::CloseLayer(LayerType type, int ignoreId) {
    eng::GameObject* layer = Layer(type);
    if (layer == nullptr) return;
    // from the last child, so pages that detach themselves keep the walk valid
    for (int i = layer->ChildCount() - 1; i >= 0; --i) {
        // One Close may remove several children: if closing the last of four leaves one, indexes 2
        // and 1 are skipped and 0 is still visited.
        if (i >= layer->ChildCount()) continue;
        UIBase* page = PageOn(layer->GetChild(i));
        if (page != nullptr && page->UiData && page->UiData->ID != ignoreId) page->Close();
    }
}

// Finds the page being replaced and sends it out, running ac after its close or at once when there
// is nothing to replace. It is called before the new page is parented, so the search can meet the
// old one; the curUi test covers a page already there. An ignored id leaves ac unrun.
void UILayer::CloseLayerAsync(UIBase* curUi, LayerType type, PopupType popupType, int ignoreId,
                              std::function<void()> ac) {
    eng::GameObject* layer = Layer(type);
    UIBase* old = layer != nullptr ? layer->GetComponentInChildren<UIBase>(false) : nullptr;
    if (old == nullptr || old == curUi) {
        if (ac) ac();
        return;
    }
    if (old->UiData && old->UiData->ID == ignoreId) return;
    if (!curUi->UiData->needWaitAni) {
        old->Close();
        if (ac) ac();
        return;
    }
    bool alongX = true;
    float target = 0.0f;
    // An old page with needWaitAni follows the new page's direction; without it, its own popup
    // type is used, with the sign turned on y: TopToBottom moves y to -1000 in the first case and
    // to 1000 in the second.
    PopupType by = old->UiData->needWaitAni ? popupType : old->UiData->PopupType;
    bool own = !old->UiData->needWaitAni;
    switch (by) {
        case PopupType::LeftToRight:
            target = 1000.0f;
            break;
        case PopupType::RightToLeft:
            target = -1000.0f;
            break;
        case PopupType::TopToBottom:
            alongX = false;
            target = own ? 1000.0f : -1000.0f;
            break;
        case PopupType::BottomToTop:
            alongX = false;
            target = own ? -1500.0f : 1000.0f;
            break;
        default:
            old->Close();
            if (ac) ac();
            return;
    }
    // The page can be destroyed during the slide, so the callback checks that it still exists
    // before closing it.
    eng::Weak<UIBase> weakOld(old);
    auto done = [weakOld, ac = std::move(ac)] {
        if (UIBase* page = weakOld.Get()) {
            eng::log::Info("UI=>" + page->GetGameObject()->Name() + " (" +
                           eng::ComponentRegistry::ClassNameOf(*page) + ")");
            page->Close();
        }
        if (ac) ac();
    };
    eng::Transform* t = old->GetTransform();
    auto tween = alongX ? eng::tween::LocalMoveX(t, target, 0.5f) : eng::tween::LocalMoveY(t, target, 0.5f);
    tween.SetEase(eng::tween::Ease::OutSine).OnComplete(std::move(done));
}

// Walks from the last child down and puts the overlay just under the first page with IsDarkRect;
// with none, it hides it. With children overlay, A, B and B dark, B's index 2 gives 2 - 1 = 1,
// between A and B.
void UILayer::FlushDarkLayer(LayerType type) {
    eng::GameObject* layer = type == LayerType::Sole ? soleLayer.Get() : panelLayer.Get();
    eng::GameObject* black = type == LayerType::Sole ? soleBlack_.Get() : panelBlack_.Get();
    if (layer == nullptr || black == nullptr) return;
    int a = 0;
    int visit = 0;
    for (int i = layer->ChildCount() - 1; i >= 0; --i, ++visit) {
        eng::GameObject* child = layer->GetChild(i);
        UIBase* page = PageOn(child);
        if (page == nullptr) {
            // When the overlay is the last of four or more children, taking it out shifts no page,
            // so the index is raised by one: with A, B, C, overlay and C dark, 1 + 2 - 1 = 2.
            if (visit == 0 && layer->ChildCount() >= 4) a = 1;
            continue;
        }
        if (page->UiData && page->UiData->IsDarkRect) {
            int index = a + child->GetTransform()->GetSiblingIndex() - 1;
            black->GetTransform()->SetSiblingIndex(index < 0 ? 0 : index);
            black->SetActive(true);
            return;
        }
    }
    black->SetActive(false);
}

}  // namespace Orvane
