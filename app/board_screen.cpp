/*
 * Draws the top ten page and the replay controls, and works out what a tap on them hits. Drawing
 * and hit testing take their rectangles from the same helpers, so a change of layout moves both
 * together. BoardScreen keeps no state and works from the TopTen it is given, while ReplayControls
 * remembers pause and speed for its caller to read. BoardScreen begins and ends a frame of its
 * own; ReplayControls only ends one, so it has to be drawn after the game's frame.
 */
#include "app/board_screen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace app {
namespace {

using platform::Colour;
using platform::Rect;
using platform::Space;
using platform::Vec2;

constexpr Colour kPanel = platform::makeColour(226, 232, 244);
constexpr Colour kEdge = platform::makeColour(70, 80, 106);
constexpr Colour kInk = platform::kBlack;
constexpr Colour kButton = platform::makeColour(24, 32, 72);
constexpr Colour kBackdrop = platform::makeColour(8, 10, 30);

// The top ten's page, in its units (below).
constexpr Rect kBack{20, 20, 160, 64};
constexpr double kPanelWidth = 620;
constexpr double kFirstRowTop = 120;
constexpr double kRowHeight = 46;
constexpr double kTextHeight = 18; // of the font at scale 1, roughly

// All four edges count as inside.
bool inside(const Rect& r, Vec2 p) { return p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2; }

// The fill goes first so that the edge stays visible on top of it.
void box(platform::Renderer& r, Space space, const Rect& rect, Colour fill, Colour edge) {
    r.rectangle(space, rect, {fill, fill, fill, fill}, false);
    r.rectangle(space, rect, {edge, edge, edge, edge}, true);
}

void words(platform::Renderer& r, Space space, Vec2 at, const std::string& text, Colour colour, double scale = 1) {
    r.text(space, {.text = text, .position = at, .xscale = scale, .yscale = scale, .colour = colour});
}

std::string scoreText(double score) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, score).ptr); // quarter points: exact
}

// The page is laid out on 1280 x 720 units, the whole of them on the
// screen whatever its shape: the units over the display's width and height.
constexpr double kDesignWidth = 1280;
constexpr double kDesignHeight = 720;
// One side keeps its design length and the other grows. A 2400 x 1080 window is wider than 16:9
// and gets 1600 x 720 units; 1920 x 1080 gets exactly 1280 x 720. The floor of 1 avoids dividing
// by zero for a window without size.
Vec2 unitsOf(platform::DisplaySize d) {
    const double w = std::max(1, d.width);
    const double h = std::max(1, d.height);
    return w / h > kDesignWidth / kDesignHeight ? Vec2{kDesignHeight * w / h, kDesignHeight}
                                                : Vec2{kDesignWidth, kDesignWidth * h / w};
}
// With 2400 x 1080 pixels over 1600 x 720 units, a tap at (1200, 540) lands at (800, 360).
Vec2 toUnits(Vec2 at, platform::DisplaySize d) {
    const Vec2 u = unitsOf(d);
    return {at.x * u.x / std::max(1, d.width), at.y * u.y / std::max(1, d.height)};
}

// The panel is centred across: 1280 units give a left edge of 330 and a right edge of 950. It runs
// from 60 down to 630, which leaves room for the title above ten rows and the note below them.
Rect panelOf(platform::DisplaySize d) {
    const double left = (unitsOf(d).x - kPanelWidth) / 2;
    return {left, kFirstRowTop - 60, left + kPanelWidth, kFirstRowTop + 10 * kRowHeight + 50};
}

// Each row is 6 units shorter than its pitch, so index 2 spans 212 to 252 and a tap in the gap
// below it hits nothing.
Rect rowOf(const Rect& panel, std::size_t index) {
    const double top = kFirstRowTop + static_cast<double>(index) * kRowHeight;
    return {panel.x1 + 10, top, panel.x2 - 10, top + kRowHeight - 6};
}

// The replay's buttons, along the overlay's top right corner; sizes for an
// overlay 1280 wide, scaled to the replay's.
enum class Button { Pause, Speed1, Speed2, Speed4, Menu };
// The order here is the order on screen, from left to right.
constexpr std::array<Button, 5> kButtons{Button::Pause, Button::Speed1, Button::Speed2, Button::Speed4, Button::Menu};
constexpr double kButtonWidth = 84;
constexpr double kButtonHeight = 36;
constexpr double kButtonGap = 8;
constexpr double kButtonsTop = 80;
constexpr double kUnitWidth = 1280;

// The width alone sets the scale, so buttons keep their proportions on an overlay of another
// shape.
double unitOf(Vec2 overlay) { return overlay.x / kUnitWidth; }

// Places are counted back from the right edge. On an overlay 1280 wide, index 4 spans 1188 to 1272
// and index 0 starts at 820.
Rect buttonRect(Vec2 overlay, std::size_t index) {
    const double u = unitOf(overlay);
    const double left = overlay.x - (kButtonWidth + kButtonGap) * u * static_cast<double>(kButtons.size() - index);
    return {left, kButtonsTop * u, left + kButtonWidth * u, (kButtonsTop + kButtonHeight) * u};
}

} // namespace

// Taps keep the order of their events, and one pass may yield several.
std::vector<Vec2> tapsOf(const std::vector<platform::ScriptEvent>& events) {
    std::vector<Vec2> taps;
    for (const platform::ScriptEvent& e : events)
        if (e.action == platform::ScriptEvent::Action::Release && e.pointer == 0) taps.push_back(e.at);
    return taps;
}

BoardScreen::Choice BoardScreen::tap(Vec2 tapped, platform::DisplaySize display, const TopTen& top) const {
    const Vec2 at = toUnits(tapped, display);
    // Tested before the list's state, so the way back works while the board is being asked or has
    // failed.
    if (inside(kBack, at)) return {.back = true};
    if (top.state != TopTen::State::Shown) return {};
    const Rect panel = panelOf(display);
    // The limit of ten matches draw(), so a row that is not drawn cannot be tapped. A row without
    // an id is drawn but cannot be watched.
    for (std::size_t i = 0; i < top.rows.size() && i < 10; ++i)
        if (inside(rowOf(panel, i), at) && !top.rows[i].id.empty()) return {.watch = top.rows[i].id};
    return {};
}

void BoardScreen::draw(platform::Renderer& r, platform::DisplaySize d, const TopTen& top, const std::string& note) const {
    const Vec2 u = unitsOf(d);
    // View and overlay get the same size in units, the one toUnits() uses for taps.
    r.beginFrame({.view = {0, 0, u.x, u.y, u.x, u.y}, .overlayWidth = u.x, .overlayHeight = u.y, .background = kBackdrop});
    box(r, Space::Overlay, kBack, kButton, platform::kWhite);
    words(r, Space::Overlay, {kBack.x1 + 34, kBack.y1 + 12}, "BACK", platform::kWhite);
    const Rect panel = panelOf(d);
    box(r, Space::Overlay, panel, kPanel, kEdge);
    words(r, Space::Overlay, {panel.x1 + 20, panel.y1 + 16},
          "TODAY'S TOP TEN" + (top.date.empty() ? std::string() : "   " + top.date), kInk, 1.4);
    // Stays empty when there are rows to show; otherwise the message takes the first row's place.
    std::string line;
    switch (top.state) {
    case TopTen::State::Asking: line = "Asking the board..."; break;
    case TopTen::State::Failed: line = "No board: " + top.why; break;
    case TopTen::State::Shown:
        if (top.rows.empty()) line = "Nobody has played today's game yet.";
        break;
    }
    for (std::size_t i = 0; i < top.rows.size() && i < 10; ++i) {
        const BoardRow& row = top.rows[i];
        const Rect at = rowOf(panel, i);
        box(r, Space::Overlay, at, platform::kWhite, kEdge);
        // Centres the text: in a row 40 units high it starts 11 below the top.
        const double y = at.y1 + (at.y2 - at.y1 - kTextHeight) / 2;
        words(r, Space::Overlay, {at.x1 + 12, y}, "#" + std::to_string(row.rank), kInk);
        words(r, Space::Overlay, {at.x1 + 70, y}, row.name, kInk);
        words(r, Space::Overlay, {at.x2 - 200, y}, scoreText(row.score), kInk);
        words(r, Space::Overlay, {at.x2 - 90, y}, "WATCH", kButton, 0.8);
    }
    if (!line.empty()) words(r, Space::Overlay, {panel.x1 + 20, kFirstRowTop + 10}, line, kInk);
    if (!note.empty()) words(r, Space::Overlay, {panel.x1 + 20, panel.y2 - 34}, note, kInk, 0.9);
    r.endFrame();
}

ReplayControls::Choice ReplayControls::tap(Vec2 at, platform::DisplaySize display, Vec2 overlay) {
    // Each axis is scaled by itself from window to overlay. In a window 1920 wide under an overlay
    // of 1280, x = 1800 becomes 1200, which is within MENU.
    const Vec2 p{at.x * overlay.x / std::max(1, display.width), at.y * overlay.y / std::max(1, display.height)};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        if (!inside(buttonRect(overlay, i), p)) continue;
        switch (kButtons[i]) {
        // Pause and the speeds change the members and still return None; the caller reads them
        // through paused() and speed().
        case Button::Pause: paused_ = !paused_; break;
        case Button::Speed1: speed_ = 1; break;
        case Button::Speed2: speed_ = 2; break;
        case Button::Speed4: speed_ = 4; break;
        case Button::Menu: return Choice::Menu;
        }
    }
    return Choice::None;
}

void ReplayControls::draw(platform::Renderer& r, Vec2 overlay, bool ended, double score) const {
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const Rect at = buttonRect(overlay, i);
        const Button b = kButtons[i];
        // One speed is lit at any time, and Pause is lit as well while the replay is paused.
        const bool chosen = (b == Button::Speed1 && speed_ == 1) || (b == Button::Speed2 && speed_ == 2) ||
                            (b == Button::Speed4 && speed_ == 4) || (b == Button::Pause && paused_);
        box(r, Space::Overlay, at, chosen ? platform::makeColour(40, 120, 60) : kButton, platform::kWhite);
        // The label names what a tap will do, hence PLAY while paused.
        const char* text = b == Button::Pause ? (paused_ ? "PLAY" : "PAUSE")
                           : b == Button::Speed1 ? "1x"
                           : b == Button::Speed2 ? "2x"
                           : b == Button::Speed4 ? "4x"
                                                 : "MENU";
        const double u = unitOf(overlay);
        words(r, Space::Overlay, {at.x1 + 10 * u, at.y1 + 8 * u}, text, platform::kWhite, 0.9 * u);
    }
    if (ended) {
        const double u = unitOf(overlay);
        const Rect end{overlay.x / 2 - 260 * u, overlay.y / 2 - 70 * u, overlay.x / 2 + 260 * u, overlay.y / 2 + 70 * u};
        box(r, Space::Overlay, end, kPanel, kEdge);
        words(r, Space::Overlay, {end.x1 + 30 * u, end.y1 + 24 * u}, "END OF THE REPLAY", kInk, 1.4 * u);
        words(r, Space::Overlay, {end.x1 + 30 * u, end.y1 + 80 * u}, "Score: " + scoreText(score) + "    MENU: back",
              kInk, 1.1 * u);
    }
    r.endFrame(); // draws what was added after the game's own frame
}

} // namespace app
