#include "hud/draw_gui.h"

#include "controls/aim_preview.h"
#include "core/game.h"
#include "hud/gui_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hud {
namespace {

// The overlay's scale: the scene number, except in the two games, whose
// worlds come in three sizes that all give an overlay 640 units wide.
double overlayScale(const core::GameGlobals& g) {
    const double scene = g.room_select;
    if (scene != 2 && scene != 4) return scene;
    if (core::isSet(g.large_world)) return 0.5;
    if (core::isSet(g.massive_world)) return 0.25;
    return 2;
}

// The overlay's width before the floor below: a twenty-fourth of the
// largest view's width, times the scale.
double ruleWidth(const core::GameGlobals& g) { return g.view_wmax / (24 / overlayScale(g)); }

} // namespace

double overlayWidth(const core::GameGlobals& g) {
    double width = std::max(ruleWidth(g), kLeastOverlay.x);
    if (g.screen_ratio > 0) width = std::max(width, kLeastOverlay.y / g.screen_ratio);
    return width;
}

std::string scoreText(double score) {
    if (!std::isfinite(score)) return "0";
    const double whole = std::floor(score);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole == 0 ? 0.0 : whole);
    return buffer;
}

void DrawGUI_O::onCreate() {
    if (g().room_select <= 0) return;
    sizeOverlay();
    if (!world().exists(g().GUI_id)) {
        const platform::View& view = world().view;
        world().create<GUI_Bar_O>(view.x, view.y + kBarBelowView);
    }
}

void DrawGUI_O::onUpdate() {
    if (g().room_select > 0) sizeOverlay();
}

void DrawGUI_O::sizeOverlay() {
    core::GameGlobals& g = this->g();
    const double width = overlayWidth(g);
    g.gui_width = width;
    g.gui_height = width * g.screen_ratio;
    game().setOverlaySize(g.gui_width, g.gui_height);
}

void DrawGUI_O::onFrontDraw() { controls::drawAimPreview(*this); }

void DrawGUI_O::onOverlayFrontDraw() {
    core::Canvas& canvas = this->canvas();
    canvas.setColour(platform::kWhite); // stays set for whatever draws next
    const core::GameGlobals& g = this->g();
    if (g.room_select == 4) return; // the sandbox keeps no credits, rounds or score
    if (g.room_select == 3) {
        // The deflector arena has no rounds, and no barriers to pay for: its
        // score is what counts there.
        canvas.text(kDeflectorScoreAt, "Score:" + scoreText(g.game_score));
        return;
    }
    // Whole barriers the credits pay for; a NaN or negative count shows none.
    const double whole = std::trunc(g.max_credits / kCreditsPerIcon);
    const long n = std::isfinite(whole) && whole > 0 ? static_cast<long>(std::min(whole, 1e9)) : 0;
    for (long k = 0; k < std::min<long>(n, kMaxIcons); ++k)
        canvas.sprite(platform::SpriteId::deflector_s, 0, {kIconsLeft + kIconSpacing * k, 0});
    if (n > kMaxIcons) canvas.text(moreAt(), "+" + std::to_string(n - kMaxIcons));
    canvas.text(kRoundAt, "Round:" + std::to_string(static_cast<long>(g.cycles)));
    canvas.text(kScoreAt, "Score:" + scoreText(g.game_score));
    if (const platform::BoardLink* board = game().platform().board)
        if (const std::string label = board->gameLabel(); !label.empty()) canvas.text(kBoardLabelAt, label, kBoardLabelScale, kBoardLabelScale);
}

} // namespace hud
