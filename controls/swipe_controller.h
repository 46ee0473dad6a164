#pragma once
// The first game's controller, placed in its scene before anything else. Two
// halves: the round timer (alarm 0), which every 900 frames queues a batch of
// drop entries and counts the round, and the swipe half (early update,
// alarm 1), which turns a swipe of pointer 0 across the world into a barrier
// that costs 5 credits. The director releases the queue one wormhole at a time;
// the palette bar shows it.

#include "controls/drop_entry.h"
#include "core/instance.h"

#include <deque>
#include <span>

namespace core {
class World;
}

namespace controls {

class swipeController_O final : public core::KindOf<swipeController_O, core::Instance, "swipeController_O"> {
public:
    static constexpr int kRoundAlarm = 0;
    static constexpr int kIgnoreAlarm = 1;
    static constexpr int kFirstRoundFrames = 30;
    static constexpr int kRoundFrames = 900; // 30 seconds
    static constexpr double kMaxBatch = 8;
    static constexpr double kBarrierCost = 5; // credits

    // ---- rounds ----
    std::deque<DropEntry> dropList; // oldest first
    double waiting = 0;   // entries in dropList
    double object_ct = 2; // size of the next batch
    double cycle_ct = 0;  // rounds counted
    double difficulty = 2; // the batch grows every this many rounds

    // ---- swipes ----
    double mx1 = 0, my1 = 0; // world position of pointer 0 at the press
    double mx2 = 0, my2 = 0; // and at the release
    double swipe_len = 0;
    double swipe_angle = 0; // degrees, counter-clockwise on the screen
    double max_deflectors = 10;
    double ignore = 0; // 1 during a two-pointer gesture or a double tap and 5 frames after

    // The kinds whose touch breaks a barrier (the six body kinds). The scene
    // that places the controller gives them: this layer knows no body kind.
    std::span<const core::Kind> barrier_breakers;

    void onCreate() override;
    void onEarlyUpdate() override;
    void onAlarm(int alarm) override;
    void onDraw() override {} // nothing of its own to show
    void writeFields(core::FieldWriter& out) const override;

private:
    void queueRound();
    void readSwipe();
    void makeBarrier();
    double nextSerial_ = 1;
};

// The scene's swipe controller, or nullptr in an arena without one. `cache`
// keeps its handle between calls, so the instances are searched only until
// it is found.
swipeController_O* findSwipeController(core::World& world, core::InstanceId& cache);

} // namespace controls
