/*
 * Gets a blurred copy of a frame from the renderer and hands it to whoever asked. Awake lends the
 * component to UIPopupPage, whose request goes through EnableBlurRender and Request to the
 * renderer, and comes back through Captured to the stored callback. render_blur_screenShot says
 * that a picture is wanted, requested_ that the renderer has been asked; while the first holds
 * without the second, Update tries again.
 */
#include "framework/widgets/screen_blur_effect.h"

#include "engine/core/teardown.h"
#include "engine/core/weak.h"
#include "engine/render/render.h"
#include "framework/widgets/ui_popup_page.h"

namespace Orvane {

namespace {
eng::Weak<ScreenBlurEffect> instance;
bool hooked = false;
}  // namespace

ScreenBlurEffect* ScreenBlurEffect::Instance() {
    return instance.Get();
}

void ScreenBlurEffect::Awake() {
    is_support = true;
    instance = eng::Weak<ScreenBlurEffect>(this);
    if (!hooked) {
        hooked = true;
        eng::teardown::Register([] {
            instance = {};
            hooked = false;
        });
    }
    // The component is looked up at each call rather than captured, so the hook does nothing once
    // it is gone. The page receives the texture's name, and done is not called when the texture is
    // null.
    UIPopupPage::SetBlurCapture([](const std::function<void(const std::string&)>& done) {
        ScreenBlurEffect* blur = Instance();
        if (blur == nullptr) return;
        blur->EnableBlurRender(nullptr, [done](const std::shared_ptr<eng::render::RenderTexture>& rt) {
            if (done && rt) done(rt->Name());
        });
    });
    // Idle until asked.
    SetEnabled(false);
}

void ScreenBlurEffect::OnDestroy() {
    if (requested_) eng::render::CancelBlurredCapture();
    // If another component has woken since, the instance and the page's hook belong to that one
    // and are left alone.
    if (instance.Get() == this) {
        instance = {};
        UIPopupPage::SetBlurCapture(nullptr);
    }
}

void ScreenBlurEffect::EnableBlurRender(const BlurData* data, TextureCallback callback) {
    (void)data;
    render_blur_screenShot = true;
    blur_callback = std::move(callback);
    SetEnabled(true);
    Request();
}

void ScreenBlurEffect::Request() {
    // Returning before requested_ is set is what lets Update try again later.
    if (!is_support || blur_mat.empty() || !render_blur_screenShot) return;
    eng::render::BlurSettings settings;
    settings.downSample = blur_down_sample;
    settings.iterations = blur_iteration;
    settings.size = blur_size;
    settings.spread = blur_spread;
    // The picture arrives later, so the callback holds the component weakly and drops the result
    // if it has died.
    eng::Weak<ScreenBlurEffect> self(this);
    requested_ = true;
    eng::render::RequestBlurredCapture(settings, [self](std::shared_ptr<eng::render::RenderTexture> rt) {
        if (auto* blur = self.Get()) blur->Captured(std::move(rt));
    });
}

void ScreenBlurEffect::Update() {
    // A request made before the material was set goes out once it is.
    if (render_blur_screenShot && !requested_) Request();
}

void ScreenBlurEffect::Captured(std::shared_ptr<eng::render::RenderTexture> texture) {
    requested_ = false;
    // A picture that is no longer wanted is dropped here without reaching the callback.
    if (!render_blur_screenShot) return;
    if (blur_callback) {
        auto cb = std::move(blur_callback);
        blur_callback = nullptr;
        cb(std::move(texture));
    }
    render_blur_screenShot = false;
    SetEnabled(false);
}

void ScreenBlurEffect::DisabledBlurRender() {
    render_blur_screenShot = false;
    if (requested_) eng::render::CancelBlurredCapture();
    requested_ = false;
    SetEnabled(false);
}

void ScreenBlurEffect::EnbaleScreenRender(TextureCallback callback) {
    screen_callback = std::move(callback);
    render_blur_screenShot = false;
    SetEnabled(true);
}

void ScreenBlurEffect::DisabelScreenRender() {
    SetEnabled(false);
}

void ScreenBlurEffect::GetScreenShot(const std::shared_ptr<eng::render::RenderTexture>& src) {
    if (!screen_callback) return;
    // The stored callback is emptied before the call, so it runs once and may store a new one for
    // a later capture.
    auto cb = std::move(screen_callback);
    screen_callback = nullptr;
    cb(src);
}

}  // namespace Orvane
