#pragma once
// The arena's status display: sizes the overlay for the scene (and keeps it
// sized, so it follows a change of the display's shape), makes the palette bar
// once, and draws the status line along the overlay's top edge: the credits as
// a row of icons, the round and the score. Overlay coordinates throughout.

#include "core/game_globals.h"
#include "core/instance.h"

#include <string>

namespace hud {

class DrawGUI_O final : public core::KindOf<DrawGUI_O, core::Instance, "DrawGUI_O"> {
public:

    // Credits one barrier costs, hence credits per icon.
    static constexpr double kCreditsPerIcon = 5;
    static constexpr int kMaxIcons = 10;
    static constexpr double kIconsLeft = 100;
    static constexpr double kIconSpacing = 16;
    // The "+n" of the credits past ten icons starts where the tenth icon's
    // 16-unit box ends, clear of its bar.
    static constexpr core::Vec2 moreAt() { return {kIconsLeft + kIconSpacing * kMaxIcons, 0}; }
    static constexpr core::Vec2 kRoundAt{350, 0};
    static constexpr core::Vec2 kScoreAt{500, 0};
    // The deflector arena's line holds the score alone, after the home button
    // and clear of the sliders' drop button.
    static constexpr core::Vec2 kDeflectorScoreAt{100, 0};
    // The daily game's or a replay's note, under the top row, right of the dial.
    static constexpr core::Vec2 kBoardLabelAt{80, 34};
    static constexpr double kBoardLabelScale = 0.8;
    // The palette bar is placed this far below the view's top-left corner.
    static constexpr double kBarBelowView = 500;

    void onCreate() override;
    void onUpdate() override;
    void onDraw() override {} // nothing in the world but the aim preview
    // The aim preview, over the world, while a launch is dragged (the "AIM"
    // setting).
    void onFrontDraw() override;
    void onOverlayFrontDraw() override;

    // The overlay's size for the scene and the display's shape (gui_width,
    // gui_height); every update, and at once when the display changes.
    void sizeOverlay();
};

// The overlay's least size, in its units: room for the whole status line
// (the score's text starts at 500) and, below the home button, the six kind
// buttons and their frames (to y 276) or the first game's drop queue (its
// head at y 300). A smaller overlay, as scene 1's twenty-fourth of the world
// would be, is widened in the display's shape until it holds both.
inline constexpr core::Vec2 kLeastOverlay{640, 330};

// The overlay's width for the current scene and display: the scene's rule,
// or more where that would be smaller than kLeastOverlay. Its height is the
// width times screen_ratio.
double overlayWidth(const core::GameGlobals& g);

// The score as the status line shows it: the whole points earned. It moves in
// steps of 0.125, and a player reads "1234", not "1234.875"; a point shows
// once it is complete.
std::string scoreText(double score);

} // namespace hud
