#pragma once
// The back button of the manual and the two game descriptions, and the
// scrolling of those screens. The button (or the device's back key) leads from
// a description to the manual and from the manual to the main menu. On the
// manual only one finger scrolls; the descriptions also pinch-zoom, and a
// double tap shows their whole width again.

#include "core/instance.h"

namespace menu {

class HomeButton_O final : public core::KindOf<HomeButton_O, core::Instance, "HomeButton_O"> {
public:

    // The overlay these screens draw the button in.
    static constexpr double kOverlayWidth = 640;
    static constexpr double kOverlayHeight = 360;
    // The button's box in overlay coordinates (bounds exclusive).
    static constexpr double kLeft = 10, kTop = 10, kRight = 110, kBottom = 30;
    static constexpr int kTapHaptic = 4;

    void onCreate() override;
    void onLateUpdate() override;
    void onDraw() override {} // the button lives in the overlay
    void onOverlayDraw() override;
    void onKeyDown(int code) override;

private:
    void goBack();
};

} // namespace menu
