#pragma once
// Star placement, the first stage of the sandbox. While this controller lives
// the palette bar offers the five star kinds (`world_config` is 1) and every
// release of pointer 0 inside the world puts a star of the selected kind
// there, ten of each kind at most. Releasing the start button destroys the
// controller, and its destroy handler brings the director and the asteroid
// field into the world: the simulation starts.
//
// Presses on the palette's star column or on the start button, and every
// placement, block placement for a few frames (`debounce`), so that choosing
// a kind or starting puts no star under the finger.

#include "core/instance.h"

namespace sandbox {

class config_ctrl final : public core::KindOf<config_ctrl, core::Instance, "config_ctrl"> {
public:
    static constexpr int kDebounceAlarm = 0;
    // Frames that placement stays blocked after a press on a control / after
    // a star was placed.
    static constexpr int kControlPressFrames = 15;
    static constexpr int kPlacementFrames = 10;
    static constexpr int kMostStarsPerKind = 10;
    static constexpr double kPlacementCredits = 1000;

    // 1 while placement is blocked.
    double debounce = 0;

    void onCreate() override;
    void onUpdate() override;
    void onAlarm(int alarm) override;
    // The world's outline.
    void onBackDraw() override;
    void onDraw() override {} // nothing of its own in the world
    // The start button, and ending placement on its release.
    void onOverlayFrontDraw() override;
    // Placement ends: the director and the asteroid field.
    void onDestroy() override;
    void writeFields(core::FieldWriter& out) const override;

private:
    void placeStar();
};

} // namespace sandbox
