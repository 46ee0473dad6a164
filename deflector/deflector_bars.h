#pragma once
// The two slider bars at the bottom of the overlay, one per paddle. Each has a
// knob that follows a finger held inside its hit window (pointer 0 and pointer
// 1 each, so both bars can be worked at once); the knob's x gives the bar's
// value `pos_pct` = (knob x - 20) / 230, which the controller turns into its
// paddle's angle (value times 360 degrees). Overlay coordinates throughout.

#include "core/instance.h"

namespace deflector {

// The knob's horizontal hit window around its x, for one pointer.
struct KnobWindow {
    double left;  // how far left of the knob a pointer grabs it
    double right; // how far right
};

class DeflectorBar : public core::Instance {
public:
    static constexpr double kSideMargin = 20;  // sprx_offset
    static constexpr double kBottomOffset = -30; // spry_offset
    static constexpr double kLength = 250;
    static constexpr double kHeight = 16;
    static constexpr double kKnobSize = 60;

    core::InstanceId controller_id;
    double sprx_offset = kSideMargin;
    double spry_offset = kBottomOffset;
    double barLength = kLength;
    double barHeight = kHeight;
    double barXpos = 0;
    double barYpos = 0;
    double padXpos = 0;
    double padYpos = 0;
    double padLength = kKnobSize;
    double padHeight = kKnobSize;
    double pos_pct = 0;

    void onDraw() override {} // nothing in the world
    void onOverlayFrontDraw() override;
    // Moves the bar, knob and all, to its place on the overlay as it is now
    // sized (after a change of the display's shape); the knob keeps its value.
    void fitToOverlay();
    void writeFields(core::FieldWriter& out) const override;

protected:
    // Places the bar `leftEnd` from the overlay's left edge, above its bottom.
    void placeAt(double leftEnd);

private:
    // Where the bar's left end goes on the overlay as it is sized.
    virtual double leftEnd() const = 0;
    virtual KnobWindow window(int pointer) const = 0;
    void follow(int pointer);
};

class DeflectorBarL_sO final : public core::KindOf<DeflectorBarL_sO, DeflectorBar, "DeflectorBarL_sO"> {
public:
    // At the overlay's left edge.
    void onCreate() override;

private:
    double leftEnd() const override;
    KnobWindow window(int pointer) const override;
};

class DeflectorBarR_sO final : public core::KindOf<DeflectorBarR_sO, DeflectorBar, "DeflectorBarR_sO"> {
public:
    // At the overlay's right edge.
    void onCreate() override;

private:
    double leftEnd() const override;
    KnobWindow window(int pointer) const override;
};

} // namespace deflector
