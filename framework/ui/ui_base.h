#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"
#include "framework/ui/a_behaviour.h"
#include "framework/ui/depth_cache.h"
#include "framework/ui/ui_data.h"

namespace Orvane {

class UIManager;

// Holds while one showing of a page lasts: it fails once the page closes (or goes), so an
// answer that arrives later (an advertisement watched, a purchase made) finds it closed.
class ShowingGuard {
public:
    ShowingGuard() = default;
    bool Holds() const { return !life_.expired(); }

private:
    friend class UIBase;
    explicit ShowingGuard(std::weak_ptr<const int> life) : life_(std::move(life)) {}
    std::weak_ptr<const int> life_;
};

// Base of every page. The page manager makes the page object from its template,
// attaches the page class, sets UiData and drives preload, show and remove; the
// layers give it its own sorting canvas.
//
// A page overriding InitEvent, InitView, RemoveView or DestroyView calls the base.
// A page overriding one Close brings the other back with `using UIBase::Close;`.
class UIBase : public ABehaviour {
public:
    UIBase() = default;
    UIBase(const UIBase&) = default;

    std::shared_ptr<UIData> UiData;
    // The placing step held between Preload and its completion.
    std::function<void()> PreloadCb;

    eng::ui::Canvas* PageCanvas() const { return pageCanvas.Get(); }
    int SortingOrder() const { return sortingOrder; }

    // Runs at every showing, after placing: the mask fit, the layer count, "UIBase_OnView".
    virtual void InitView();
    // Runs at every closing: the layer count, "UIBase_OnRemove".
    virtual void RemoveView();
    // Stores the callback and completes at once; a page that prepares something first
    // calls the base and completes later with PreloadComplete.
    virtual void Preload(std::function<void()> callback);
    // Once per page object, after its first placing. Overrides call the base.
    virtual void PreloadOnce();
    // Closes at once, without animation.
    virtual void Close();
    virtual void Close(bool animated, PopupType type);
    virtual std::any GetBackData();
    virtual void OnBack() {}
    virtual void PlayShowAni(std::function<void()> callback);
    virtual void PlayHideAni(std::function<void()> callback);
    virtual void OnDepthInit() {}

    void PreloadComplete();
    void PreloadTimeout() { PreloadCb = nullptr; }
    bool IsPreloaded() const { return isPreloaded; }

    // Used by the page manager.
    void AddLayer() { InitView(); }
    void RmoveLayer();

    // Sorting (UILayer): the page's own override-sorting canvas and raycaster.
    void SetSort(int order);
    // Re-bases nested canvases and particle renderers on the page's order; pages that
    // hold them call it from InitView. Repeated calls never accumulate.
    void OnDepthChanged();
    // The same for trail renderers.
    void OnDepthChangedTail();

    // Whether the layer counter holds this page's showing; it is counted once per
    // showing, so opening a shown page again does not leave the layer counted after
    // its one closing.
    bool IsCountedOnLayer() const { return countedOnLayer_; }

    // The guard of this showing; one taken while the page is closed never holds.
    ShowingGuard Showing() const { return ShowingGuard(showing_.life); }

protected:
    void OnDestroy() override;
    const std::any& Data() const;
    void AddCacheCanvas(eng::ui::Canvas* canvas);
    void AddCacheRenderer(eng::Component* renderer);
    void AddCacheTrailRenderer(eng::Component* renderer);

    eng::Weak<eng::ui::RectTransform> maskRect;
    bool maskLooked_ = false;

private:
    friend class UIManager;
    friend class UILayer;

    bool isPreloaded = false;
    eng::Weak<eng::ui::Canvas> pageCanvas;
    eng::Weak<eng::ui::GraphicRaycaster> raycaster;
    int sortingOrder = 0;
    DepthCache depth_;
    DepthCache trailDepth_;
    bool countedOnLayer_ = false;
    bool closing_ = false;  // an animated closing is running
    // Made at each showing, dropped at its closing; a copied page starts with none.
    struct ShowingLife {
        ShowingLife() = default;
        ShowingLife(const ShowingLife&) {}
        // an assigned page keeps its own showing, so self-assignment needs no check
        ShowingLife& operator=(const ShowingLife&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
        std::shared_ptr<const int> life;
    } showing_;
};

}  // namespace Orvane
