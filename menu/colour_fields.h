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

class Rcol_Field_O final : public ColourField {
public:
    static constexpr core::Kind kKind = core::Kind::Rcol_Field_O;
    core::Kind kind() const override { return kKind; }
};

class Gcol_Field_O final : public ColourField {
public:
    static constexpr core::Kind kKind = core::Kind::Gcol_Field_O;
    core::Kind kind() const override { return kKind; }
};

class Bcol_Field_O final : public ColourField {
public:
    static constexpr core::Kind kKind = core::Kind::Bcol_Field_O;
    core::Kind kind() const override { return kKind; }
};

// A value as the fields show it: whole numbers without a fraction.
std::string decimalText(double value);

} // namespace menu
