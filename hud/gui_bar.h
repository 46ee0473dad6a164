#pragma once
// The column of controls along the overlay's left edge in every arena: the
// home button ("QUIT"), and by mode the round dial with the drop queue (the
// first game), six buttons choosing the kind to launch (the other arenas), or
// five choosing the star kind to place (while stars are placed). The chosen
// kind goes to `selected`. Overlay coordinates, pointer 0's overlay position.

#include "core/instance.h"

#include <span>
#include <vector>

namespace hud {

struct PaletteButton;

class GUI_Bar_O final : public core::KindOf<GUI_Bar_O, core::Instance, "GUI_Bar_O"> {
public:

    static constexpr int kDialAlarm = 0;
    static constexpr int kWormholeOffAlarm = 2;
    // Set by the director when it schedules the head of the drop queue.
    static constexpr int kWormholeAlarm = 3;
    static constexpr int kTickFrames = 30;
    static constexpr double kTicksPerRound = 30;
    static constexpr int kWormholeShowFrames = 60;

    void onCreate() override;
    void onAlarm(int alarm) override;
    void onDraw() override {} // nothing in the world
    void onOverlayDraw() override;
    // The device's back key leaves the arena as the home button does (not
    // while the name keypad is open: the name would be lost).
    void onKeyDown(int code) override;
    void writeFields(core::FieldWriter& out) const override;

    double sec_count = 0; // the dial: 0 until the first tick, then 1 to 30
    double alm3_fin = 0;  // the wormhole icon is due
    double alm2_set = 0;  // its 60-frame showing has started

private:
    void handlePointer();
    void leaveArena();
    void drawDialAndQueue();
    void drawButtons(std::span<const PaletteButton> buttons);

    core::InstanceId swipe_id_{}; // the first game's swipe controller, once found
};

// The angle of the dial's hand in screen degrees, y downward (clockwise from
// the right): straight up at counts 0 and 30, 12 degrees further per count.
double dialHandDegrees(double secCount);

// The o_type of each drop entry waiting to arrive, head first: the queue of
// the scene's swipe controller (whose handle `controllerCache` keeps), or
// nothing in an arena without one.
std::vector<double> queuedDropTypes(core::World& world, core::InstanceId& controllerCache);

} // namespace hud
