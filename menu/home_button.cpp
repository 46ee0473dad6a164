/*
 * Runs the help screens' navigation: scroll and zoom gestures in the late update, and a band with
 * the back button in the overlay. A release on the button and the device's back key both end in
 * goBack, which leads from a description scene to Instructions and from there to the main menu.
 */
#include "menu/home_button.h"

#include "controls/camera_gestures.h"
#include "core/game.h"
#include "menu/manual.h"

namespace menu {

namespace {

// The band is the page's own colour, edged by a thin line.
constexpr platform::Colour kBand = platform::makeColour(236, 240, 246);
constexpr platform::Colour kBandEdge = platform::makeColour(196, 204, 218);

} // namespace

void HomeButton_O::sizeOverlay(core::Game& game) {
    // screen_ratio is height over width, so the overlay keeps the screen's proportions whatever
    // the device.
    game.setOverlaySize(kOverlayWidth, kOverlayWidth * game.globals().screen_ratio);
}

void HomeButton_O::onCreate() { sizeOverlay(game()); }

void HomeButton_O::onLateUpdate() {
    core::Game& game = this->game();
    // The Instructions scene only scrolls; returning here keeps zoom and the double-tap reset away
    // from it.
    if (game.scene() == core::SceneId::Instructions) {
        controls::ScrollVert(game);
        return;
    }
    if (game.held(1))
        controls::ZoomNscroll(*this);
    else
        controls::ScrollVert(game);
    controls::CheckDoubleTap(game);
    // Comes after the gestures so that the reset overrides this frame's scroll or zoom. A world
    // 800 wide at ratio 1.5 gets a view of 800 x 1200 from the top-left corner.
    if (core::isSet(g().d_tap)) {
        const double w = world().width;
        const double h = w * g().screen_ratio;
        world().view = {.x = 0, .y = 0, .width = w, .height = h, .portWidth = w, .portHeight = h};
    }
}

void HomeButton_O::onOverlayDraw() {
    core::Game& game = this->game();
    core::Canvas& canvas = this->canvas();
    canvas.rectangleFilled({0, 0}, {game.overlayWidth(), kBandHeight}, kBand);
    canvas.rectangleFilled({0, kBandHeight - 1}, {game.overlayWidth(), kBandHeight}, kBandEdge);
    canvas.sprite(platform::SpriteId::BackButton, 0, {kLeft, kTop});
    if (!game.released(0)) return;
    const core::Vec2 at = game.pointerOverlay(0);
    // The comparisons are strict, so a release exactly on the button's edge does nothing.
    if (at.x > kLeft && at.x < kRight && at.y > kTop && at.y < kBottom) {
        game.playHaptic(kTapHaptic); // plays only while vibration is on
        goBack();
    }
}

void HomeButton_O::onKeyDown(int code) {
    if (code == platform::kBackKey) goBack();
}

void HomeButton_O::goBack() {
    core::Game& game = this->game();
    if (game.scene() == core::SceneId::Instructions) {
        world().forEach<Manual_O>([](Manual_O& page) { page.destroy(); });
        game.goTo(core::SceneId::MainMenu);
    } else {
        game.goTo(core::SceneId::Instructions);
    }
}

} // namespace menu
