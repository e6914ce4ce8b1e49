#pragma once

namespace eng::screen {

// A rectangle in pixels from the bottom-left corner of the screen.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const Rect&) const = default;
};

// Headless runs start on a 1080 x 1920 portrait screen; the window or the
// phone host sets the real size.
inline constexpr int kDefaultWidth = 1080;
inline constexpr int kDefaultHeight = 1920;

int Width();
int Height();
// Sizes below 1 are refused and leave the screen as it was.
bool SetSize(int width, int height);

// The part of the screen clear of notches and rounded corners. It is the whole
// screen until SetSafeArea is called, and follows the size until then.
Rect SafeArea();
// Clipped to the screen; false and no change when nothing of it lies on the screen.
bool SetSafeArea(Rect area);
void ClearSafeArea();

// Height over width (1.778 for 1080 x 1920).
float AspectRatio();
float SafeAreaAspectRatio();

}  // namespace eng::screen
