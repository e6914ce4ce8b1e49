/*
 * Gathers canvases and sorting renderers under an object and sets each to its first-seen order
 * plus a given base. Rebase collects, hands the finds to the Add methods, which ignore what is
 * already cached, then walks the cached lists. Orders and weak references sit in parallel lists,
 * so an index must mean the same object in both.
 */
#include "framework/ui/depth_cache.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/ui_tree.h"

namespace Orvane {
namespace {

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

// An object's base order is its order when the cache first sees it.
template <typename T>
void AddCache(std::vector<eng::Weak<T>>& list, std::vector<int>& bases, T* object, int order) {
    // A dead entry yields null, which cannot match since callers pass non-null objects; it stays
    // in the list, keeping later indexes paired.
    for (const auto& known : list) {
        if (known.Get() == object) return;
    }
    bases.push_back(order);
    list.emplace_back(object);
}

// The argument must implement ISortingRenderer, because the cast result is used unchecked.
int OrderOf(eng::Component* c) { return dynamic_cast<eng::ui::ISortingRenderer*>(c)->SortingOrder(); }

}  // namespace

bool IsTrailRenderer(const eng::Component& component) {
    return eng::ComponentRegistry::ClassNameOf(component) == "TrailRenderer";
}

void DepthCache::AddCanvas(eng::ui::Canvas* canvas) {
    if (canvas != nullptr) AddCache(canvases_, canvasSort_, canvas, canvas->OwnSortingOrder());
}

void DepthCache::AddRenderer(eng::Component* renderer) {
    if (renderer != nullptr) AddCache(renderers_, rendererSort_, renderer, OrderOf(renderer));
}

void DepthCache::Rebase(const eng::GameObject& root, int order, const eng::ui::Canvas* own, Kind kind) {
    if (kind == Kind::CanvasesAndRenderers) {
        std::vector<eng::ui::Canvas*> canvases;
        root.GetComponentsInChildren<eng::ui::Canvas>(canvases, true);
        for (auto* canvas : canvases) {
            // The holder's own canvas already sits at the base: first seen at 100 and rebased on
            // 100, it would land on 200.
            if (canvas != own) AddCanvas(canvas);
        }
    }
    std::vector<eng::Component*> renderers;
    const bool trails = kind == Kind::Trails;
    // Equality with the flag splits the renderers: Trails keeps just the trails, the other kind
    // keeps just the rest.
    CollectSortingRenderers(root, renderers, [trails](const eng::Component& c) { return IsTrailRenderer(c) == trails; });
    for (auto* r : renderers) AddRenderer(r);
    for (std::size_t i = 0; i < canvasSort_.size() && i < canvases_.size(); ++i) {
        // With a first-seen order of 3, rebasing on 100 gives 103 and then on 200 gives 203, not
        // 303.
        if (auto* canvas = canvases_[i].Get()) canvas->SetSortingOrder(canvasSort_[i] + order);
    }
    for (std::size_t i = 0; i < rendererSort_.size() && i < renderers_.size(); ++i) {
        if (eng::Component* c = renderers_[i].Get())
            dynamic_cast<eng::ui::ISortingRenderer*>(c)->SetSortingOrder(rendererSort_[i] + order);
    }
}

}  // namespace Orvane
