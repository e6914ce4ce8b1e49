#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/textures.h"
#include "engine/scene/component.h"

namespace Orvane {

// Accepted with a request and not read: the component's own settings always apply.
struct BlurData {
    float blur_size = 1.0f;
    int blur_iteration = 4;
    int blur_down_sample = 4;
    float blur_spread = 1.0f;
};

// On request, a shrunken, blurred copy of the next rendered frame for a callback (the
// pop-up page's backdrop); the screen itself stays sharp. Idle (disabled) otherwise.
// It lends itself to the pop-up page while it lives.
class ScreenBlurEffect : public eng::Component {
public:
    using TextureCallback = std::function<void(std::shared_ptr<eng::render::RenderTexture>)>;
    static constexpr int BLUR_HOR_PASS = 0;
    static constexpr int BLUR_VER_PASS = 1;

    ScreenBlurEffect() = default;
    ScreenBlurEffect(const ScreenBlurEffect& other)
        : eng::Component(other),
          blur_mat(other.blur_mat),
          blur_size(other.blur_size),
          blur_iteration(other.blur_iteration),
          blur_spread(other.blur_spread),
          blur_down_sample(other.blur_down_sample) {}

    // A later request before the frame replaces the callback of this one.
    void EnableBlurRender(const BlurData* data, TextureCallback callback);
    // Drops a pending request; its callback stays stored until the next request.
    void DisabledBlurRender();
    // A plain capture is only stored: nothing in the game asks for one.
    void EnbaleScreenRender(TextureCallback callback);
    void DisabelScreenRender();
    void GetScreenShot(const std::shared_ptr<eng::render::RenderTexture>& src);
    static ScreenBlurEffect* Instance();

    bool Pending() const { return render_blur_screenShot; }

    // The blur material's name; without one a request waits.
    std::string blur_mat = "Blur";
    float blur_size = 1.0f;
    int blur_iteration = 4;
    float blur_spread = 1.0f;
    int blur_down_sample = 4;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Request();
    void Captured(std::shared_ptr<eng::render::RenderTexture> texture);

    bool is_support = false;
    bool render_blur_screenShot = false;
    bool requested_ = false;
    TextureCallback blur_callback;
    TextureCallback screen_callback;
};

}  // namespace Orvane
