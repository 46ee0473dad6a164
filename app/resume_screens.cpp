#include "app/resume_screens.h"

#include <string>

namespace app {
namespace {

using platform::Space;

constexpr platform::Colour kPanel = platform::makeColour(24, 28, 70);
constexpr platform::Colour kChosen = platform::makeColour(40, 120, 60);
constexpr platform::Colour kLight = platform::makeColour(207, 216, 255);
constexpr double kWidth = 1280;
constexpr double kHeight = 720;

void text(platform::Renderer& r, const std::string& s, double x, double y, double scale) {
    r.text(Space::Overlay, {.text = s, .position = {x, y}, .xscale = scale, .yscale = scale, .colour = kLight});
}

void box(platform::Renderer& r, platform::Rect rect, platform::Colour colour) {
    r.rectangle(Space::Overlay, rect, {colour, colour, colour, colour}, false);
}

void frame(platform::sdl::SdlPlatform& window, auto&& draw) {
    platform::Renderer& r = window.renderer();
    r.beginFrame(platform::FrameSetup{});
    draw(r);
    r.endFrame();
    window.present();
}

} // namespace

std::optional<ResumeChoice> offerToResume(platform::sdl::SdlPlatform& window, const ResumePoint& point) {
    for (const platform::ScriptEvent& e : window.pointers().takeFrame()) {
        if (e.action == platform::ScriptEvent::Action::Key && e.code == platform::kBackKey)
            return ResumeChoice::NewGame;
        if (e.action == platform::ScriptEvent::Action::Release && e.pointer == 0) {
            const double width = window.system().displaySize().width;
            return e.at.x < width / 2 ? ResumeChoice::Continue : ResumeChoice::NewGame;
        }
    }
    const long seconds = point.frame / 30;
    const std::string played = std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
    frame(window, [&](platform::Renderer& r) {
        text(r, "A game was left in the middle (" + played + " played).", 320, 200, 1.6);
        box(r, {120, 320, 600, 560}, kChosen);
        box(r, {680, 320, 1160, 560}, kPanel);
        text(r, "Continue", 290, 420, 2.2);
        text(r, "New game", 850, 420, 2.2);
    });
    return std::nullopt;
}

void showReplayProgress(platform::sdl::SdlPlatform& window, long done, long total) {
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1;
    frame(window, [&](platform::Renderer& r) {
        text(r, "Bringing the game back: frame " + std::to_string(done) + " of " + std::to_string(total), 360, 300, 1.4);
        r.rectangle(Space::Overlay, {240, 360, kWidth - 240, 390}, {kLight, kLight, kLight, kLight}, true);
        r.rectangle(Space::Overlay, {242, 362, 242 + share * (kWidth - 484), 388}, {kLight, kLight, kLight, kLight},
                    false);
    });
}

void showPausedNotice(platform::sdl::SdlPlatform& window) {
    frame(window, [&](platform::Renderer& r) {
        box(r, {0, 0, kWidth, kHeight}, kPanel);
        text(r, "The game is back where it was, paused.", 340, 300, 1.6);
        text(r, "Tap to go on", 520, 380, 2);
    });
}

bool tappedToGoOn(platform::sdl::SdlPlatform& window) {
    bool tapped = false;
    for (const platform::ScriptEvent& e : window.pointers().takeFrame())
        if (e.action == platform::ScriptEvent::Action::Release && e.pointer == 0) tapped = true;
    return tapped;
}

} // namespace app
