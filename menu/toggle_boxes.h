#pragma once
// Toggle boxes: a tap switches the box on, another tap switches it off, and
// each sets its flag with it. The three colour-target boxes also hold their
// flag at 1 in every late update while on, and on switching on load the
// colour picker's channels from the colour they stand for.

#include "menu/check_box.h"

namespace menu {

class ToggleBox : public checkBox_PO {
public:
    void onLateUpdate() override;
};

// "SOUND": sound on.
class Sound_on final : public core::KindOf<Sound_on, ToggleBox, "Sound_on"> {
public:
};

// "DEFLECTOR": barriers are tinted with c_deflector.
class Deflector_colour final : public core::KindOf<Deflector_colour, ToggleBox, "Deflector_colour"> {
public:
};

// "OBJECTS1": the asteroid field and star debris are tinted with c_objects.
class Object_Colour final : public core::KindOf<Object_Colour, ToggleBox, "Object_Colour"> {
public:
};

// "OBJECTS2": the debris of destroyed bodies is tinted with c_objects2.
class Object_Colour2 final : public core::KindOf<Object_Colour2, ToggleBox, "Object_Colour2"> {
public:
};

// "Vibrate": haptic effects on. Not offered on iOS. It has images of its own,
// and switching it on vibrates once (effect 31) although vibration was off.
// It stands on a light card of its own, under its black label, wherever the
// menu's view puts it.
class Vibrate final : public core::KindOf<Vibrate, ToggleBox, "Vibrate"> {
public:
    // The card's top-left corner, from the box's.
    static constexpr double kCardInset = 12;

    void onCreate() override;
    void onEarlyUpdate() override;
    void onBackDraw() override;
};

// "AIM": while a launch is dragged, the path the body would take is drawn
// (aim_preview). Drawing only: it changes nothing the game computes.
class AIM final : public core::KindOf<AIM, ToggleBox, "AIM"> {
public:
};

} // namespace menu
