/*
 * Draws the screens for coming back to a game and reads the taps that answer them. Each screen
 * passes a lambda to frame(), which fits the layout to the window, opens the renderer's frame,
 * lets the lambda draw through Layout and presents the result. No state is kept between calls, so
 * the caller's loop repeats a screen until it has its answer.
 */
#include "app/resume_screens.h"

#include <algorithm>
#include <string>

namespace app {
namespace {

using platform::Space;

constexpr platform::Colour kPanelTop = platform::makeColour(40, 46, 110);
constexpr platform::Colour kPanelBottom = platform::makeColour(18, 20, 52);
constexpr platform::Colour kGoTop = platform::makeColour(64, 170, 90);
constexpr platform::Colour kGoBottom = platform::makeColour(28, 96, 48);
constexpr platform::Colour kLight = platform::makeColour(207, 216, 255);
constexpr double kWidth = 1280;
constexpr double kHeight = 720;

// The screens are laid out on 1280 x 720 units, fitted whole into the
// window's shape (never stretched): `at` moves them to the middle.
struct Layout {
    platform::Renderer& r;
    platform::Vec2 at;

    void text(const std::string& s, double x, double y, double scale) const {
        r.text(Space::Overlay,
               {.text = s, .position = {at.x + x, at.y + y}, .xscale = scale, .yscale = scale, .colour = kLight});
    }
    // A shaded box, lighter at the top, with a light edge.
    void box(platform::Rect b, platform::Colour top, platform::Colour bottom) const {
        const platform::Rect moved{at.x + b.x1, at.y + b.y1, at.x + b.x2, at.y + b.y2};
        r.rectangle(Space::Overlay, moved, {top, top, bottom, bottom}, false);
        // The edge comes second, or the shading would cover it.
        r.rectangle(Space::Overlay, moved, {kLight, kLight, kLight, kLight}, true);
    }
};

void frame(platform::sdl::SdlPlatform& window, auto&& draw) {
    platform::Renderer& r = window.renderer();
    const platform::DisplaySize display = window.system().displaySize();
    // The smaller ratio lets both sides fit. A display of 1920 x 1440 gives 1.5 and 2, so scale is
    // 1.5.
    const double scale = std::min(display.width / kWidth, display.height / kHeight);
    // The whole window in layout units, at least 1280 x 720; what is over is shown as starfield.
    // The 1920 x 1440 display becomes 1280 x 960.
    const double width = display.width / scale;
    const double height = display.height / scale;
    // The starfield behind, as the arenas have it.
    r.beginFrame({.view = {0, 0, width, height, width, height},
                  .overlayWidth = width,
                  .overlayHeight = height,
                  .backgroundLayer = platform::SpriteId::Starfield_S,
                  .backgroundLayerAlpha = 1,
                  .worldWidth = width,
                  .worldHeight = height});
    // Half of what is over goes on each side: in that example `at` is (0, 120).
    draw(Layout{r, {(width - kWidth) / 2, (height - kHeight) / 2}});
    r.endFrame();
    window.present();
}

} // namespace

std::optional<ResumeChoice> offerToResume(platform::sdl::SdlPlatform& window, const ResumePoint& point) {
    // Input comes before drawing: the first event that decides returns at once, and the offer is
    // not drawn again.
    for (const platform::ScriptEvent& e : window.pointers().takeFrame()) {
        if (e.action == platform::ScriptEvent::Action::Key && e.code == platform::kBackKey)
            return ResumeChoice::NewGame;
        // The release counts, not the press, so the finger is already up when the next screen
        // begins. Other pointers are ignored.
        if (e.action == platform::ScriptEvent::Action::Release && e.pointer == 0) {
            // Compared in the display's own units, not the layout's. The whole half answers, not
            // just its box, and the exact middle means a new game.
            const double width = window.system().displaySize().width;
            return e.at.x < width / 2 ? ResumeChoice::Continue : ResumeChoice::NewGame;
        }
    }
    // Counts 30 frames to the second and drops the rest: frame 2730 is 91 seconds, shown as "1 min
    // 31 s".
    const long seconds = point.frame / 30;
    const std::string played = std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
    frame(window, [&](const Layout& l) {
        l.text("A game was left in the middle (" + played + " played).", 320, 200, 1.6);
        // The layout is centred, so x = 640 is the middle of the display. Each box must stay on
        // its own side of it to agree with the test above.
        l.box({120, 320, 600, 560}, kGoTop, kGoBottom);
        l.box({680, 320, 1160, 560}, kPanelTop, kPanelBottom);
        l.text("Continue", 290, 420, 2.2);
        l.text("New game", 850, 420, 2.2);
    });
    return std::nullopt;
}

void showReplayProgress(platform::sdl::SdlPlatform& window, long done, long total) {
    // With nothing to replay the bar is full, which also avoids dividing by zero.
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1;
    frame(window, [&](const Layout& l) {
        l.text("Bringing the game back: frame " + std::to_string(done) + " of " + std::to_string(total), 360, 300, 1.4);
        l.box({240, 360, kWidth - 240, 390}, kPanelBottom, kPanelBottom);
        // Sits 2 units inside the trough and is 796 wide when full: it ends at 640 for half the
        // frames and at 1038 for all of them.
        l.box({242, 362, 242 + share * (kWidth - 484), 388}, kGoTop, kGoBottom);
    });
}

void showPausedNotice(platform::sdl::SdlPlatform& window) {
    frame(window, [&](const Layout& l) {
        l.box({240, 240, kWidth - 240, 480}, kPanelTop, kPanelBottom);
        l.text("The game is back where it was, paused.", 340, 300, 1.6);
        l.text("Tap to go on", 520, 380, 2);
    });
}

bool tappedToGoOn(platform::sdl::SdlPlatform& window) {
    bool tapped = false;
    // Goes through the events without acting on the others: the back key is taken here and has no
    // effect.
    for (const platform::ScriptEvent& e : window.pointers().takeFrame())
        if (e.action == platform::ScriptEvent::Action::Release && e.pointer == 0) tapped = true;
    return tapped;
}

} // namespace app
