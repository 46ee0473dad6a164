#pragma once
// The arena's status display: sizes the overlay for the scene (and keeps it
// sized, so it follows a change of the display's shape), makes the palette bar
// once, and draws the status line along the overlay's top edge: the credits as
// a row of icons, the round and the score. Overlay coordinates throughout.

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
    static constexpr core::Vec2 kMoreAt{249, 0};
    static constexpr core::Vec2 kRoundAt{350, 0};
    static constexpr core::Vec2 kScoreAt{500, 0};
    // The palette bar is placed this far below the view's top-left corner.
    static constexpr double kBarBelowView = 500;

    void onCreate() override;
    void onUpdate() override;
    void onDraw() override {} // nothing in the world
    void onOverlayFrontDraw() override;

private:
    void sizeOverlay();
};

// The score as the status line shows it: it moves in steps of 0.125, so up to
// three decimals, without trailing zeros ("12", "12.5", "12.125").
std::string scoreText(double score);

} // namespace hud
