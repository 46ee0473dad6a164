#pragma once
// The colour picker's three channel fields ("Red:", "Green:", "Blue:"). Each
// shows its channel's value; a tap opens the vertical slider for its channel,
// unless a slider (or any modal panel) is open already.

#include "core/instance.h"

namespace menu {

class ColourField : public core::Instance {
public:
    void onCreate() override;
    void onFrontDraw() override;
};

class Rcol_Field_O final : public core::KindOf<Rcol_Field_O, ColourField, "Rcol_Field_O"> {
public:
};

class Gcol_Field_O final : public core::KindOf<Gcol_Field_O, ColourField, "Gcol_Field_O"> {
public:
};

class Bcol_Field_O final : public core::KindOf<Bcol_Field_O, ColourField, "Bcol_Field_O"> {
public:
};

// A value as the fields show it: whole numbers without a fraction.
std::string decimalText(double value);

} // namespace menu
