#pragma once
// Radio boxes: one box of a group is on at a time. Tapping a box that is off
// switches it on and the others of its group off, and then ignores taps for
// db_time frames; tapping it while on does nothing. A box that is on sets its
// group's globals in every late update, from the frame after it switched on.
// Groups: difficulty (Easy, Hard, Vhard), world size (Small, Medium, Large)
// and background (Black, Colour1).

#include "menu/check_box.h"

namespace menu {

class RadioBox : public checkBox_PO {
public:
    void onLateUpdate() override;
};

// "EASY": 10 asteroids, showers below 2000.
class Easy final : public core::KindOf<Easy, RadioBox, "Easy"> {
public:
};

// "Hard": 50 asteroids, showers below 4000.
class Hard final : public core::KindOf<Hard, RadioBox, "Hard"> {
public:
};

// "CRAZY": 100 asteroids, showers below 8000.
class Vhard final : public core::KindOf<Vhard, RadioBox, "Vhard"> {
public:
};

// "NORMAL": a world of 7680 square, one star.
class Small final : public core::KindOf<Small, RadioBox, "Small"> {
public:
};

// "LARGE": a world of 30720 square, three stars, 20 asteroids.
class Medium final : public core::KindOf<Medium, RadioBox, "Medium"> {
public:
};

// "MASSIVE": a world of 61440 square, five stars, 30 asteroids.
class Large final : public core::KindOf<Large, RadioBox, "Large"> {
public:
};

// "BLACK": the arenas on a black background.
class Black final : public core::KindOf<Black, RadioBox, "Black"> {
public:
};

// "BKGROUND": the arenas on the background colour c_colour1.
class Colour1 final : public core::KindOf<Colour1, RadioBox, "Colour1"> {
public:
};

} // namespace menu
