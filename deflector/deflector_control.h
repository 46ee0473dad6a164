#pragma once
// The deflector-defence arena's controller, made at the star's centre of mass:
// it creates the two paddles and the two slider bars, turns the bars' values
// into the paddles' angles every frame, and owns the drop button, which
// throws a body of the kind chosen on the palette bar into the world through
// the director's spawn request.

#include "core/instance.h"

namespace deflector {

class DeflectorControl_O final : public core::KindOf<DeflectorControl_O, core::Instance, "DeflectorControl_O"> {
public:
    static constexpr double kButtonSize = 32;
    // Dropped bodies land at least this far from the world's top and left.
    static constexpr double kDropMargin = 500;
    static constexpr double kDropForce = 15;

    double angle01 = 0; // the green paddle's angle, degrees, from the left bar
    double angle02 = 0; // the red paddle's angle, degrees, from the right bar
    double DropButtonX = 0;
    double DropButtonY = 0;
    core::InstanceId barL;
    core::InstanceId barR;

    // The red and green paddles, then the left and right bars, in this order.
    void onCreate() override;
    void onLateUpdate() override;
    void onDraw() override {} // nothing of its own in the world
    // The drop button.
    void onOverlayFrontDraw() override;
    void writeFields(core::FieldWriter& out) const override;

private:
    void drop();
};

} // namespace deflector
