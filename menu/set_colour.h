#pragma once
// "Set Colour": shows the colour mixed from the three channels and, on a tap,
// gives it to every colour target whose box is on (background, asteroid tint,
// debris tint, barrier tint). Ignores the pointer while a slider is open.

#include "core/instance.h"

namespace menu {

class Set_Colour final : public core::KindOf<Set_Colour, core::Instance, "Set_Colour"> {
public:

    // The current mix, a packed colour.
    double c_temp = 0;

    void onCreate() override;
    void onDraw() override;
    void writeFields(core::FieldWriter& out) const override;
};

} // namespace menu
