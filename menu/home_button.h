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

    // The overlay these screens draw the button in: this wide, and as high
    // as the display's shape makes it (360 at 16:9).
    static constexpr double kOverlayWidth = 640;
    // The band along the overlay's top that the button stands on, so that
    // the page scrolling under it never shows through.
    static constexpr double kBandHeight = 40;
    // The button's box in overlay coordinates (bounds exclusive).
    static constexpr double kLeft = 10, kTop = 10, kRight = 110, kBottom = 30;
    static constexpr int kTapHaptic = 4;

    void onCreate() override;
    void onLateUpdate() override;
    void onDraw() override {} // the button lives in the overlay
    void onOverlayDraw() override;
    void onKeyDown(int code) override;

    // The overlay for the display's shape as it is now.
    static void sizeOverlay(core::Game& game);

private:
    void goBack();
};

} // namespace menu
