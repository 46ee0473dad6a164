/*
 * Queues batches of drop entries on a repeating alarm and turns swipes of pointer 0 into barriers.
 * Both halves depend on the credits left in the globals, but they run apart: rounds from an alarm,
 * swipes from the early update. They meet in cycle_ct, which the round timer advances and each new
 * barrier copies into the globals. A swipe is gathered over several frames, its press point kept
 * in fields until the release builds the barrier.
 */
#include "controls/swipe_controller.h"

#include "controls/swiper_deflector.h"
#include "core/field_writer.h"
#include "core/game.h"
#include "core/geometry.h"

#include <cmath>
#include <vector>

namespace controls {
namespace {

// Drop entries lie anywhere in the world but this close to its edge.
constexpr double kDropEdgeMargin = 5;
// Largest push on each axis, in either direction.
constexpr double kMaxDropPush = 15;
constexpr int kIgnoreFrames = 5;
constexpr int kSwipeHaptic = 104;
constexpr int kSwipeSoundPriority = 2;

} // namespace

// A handle that no longer resolves falls through to a search, which refreshes cache; when no
// controller exists, cache is left as it was.
swipeController_O* findSwipeController(core::World& world, core::InstanceId& cache) {
    if (auto* known = world.find<swipeController_O>(cache)) return known;
    if (world.count<swipeController_O>() == 0) return nullptr;
    swipeController_O* found = nullptr;
    world.forEach<swipeController_O>([&found](swipeController_O& c) {
        // Keeps the first one visited, as the loop runs on over the rest.
        if (found == nullptr) found = &c;
    });
    if (found != nullptr) cache = found->id();
    return found;
}

void swipeController_O::onCreate() {
    setAlarm(kRoundAlarm, kFirstRoundFrames);
    // Forgets the last barrier, so a handle set before this controller existed does not linger.
    g().last_id = core::InstanceId{};
}

void swipeController_O::onAlarm(int alarm) {
    switch (alarm) {
    case kRoundAlarm: queueRound(); break;
    case kIgnoreAlarm: ignore = 0; break;
    default: break;
    }
}

// ---- the round timer ----

// Runs for as long as the scene does: after the end rounds are no longer
// counted, but the batch still grows and entries are still queued while
// credits are left (nothing releases them any more).
void swipeController_O::queueRound() {
    core::GameGlobals& g = this->g();
    if (g.max_credits > 0) {
        core::Random& random = game().random();
        const double w = world().width;
        const double h = world().height;
        for (int i = 0; i < static_cast<int>(object_ct); ++i) {
            DropEntry entry;
            // Drawn in this order.
            entry.o_type = static_cast<double>(random.irandomRange(0, 1));
            // In a world 1000 wide, x is drawn between 5 and 995.
            entry.o_xpos = static_cast<double>(random.irandomRange(kDropEdgeMargin, w - kDropEdgeMargin));
            entry.o_ypos = static_cast<double>(random.irandomRange(kDropEdgeMargin, h - kDropEdgeMargin));
            entry.o_Fxdir = static_cast<double>(random.irandomRange(-kMaxDropPush, kMaxDropPush));
            entry.o_Fydir = static_cast<double>(random.irandomRange(-kMaxDropPush, kMaxDropPush));
            entry.serial = nextSerial_++;
            dropList.push_back(entry);
            // Must change together with dropList, whose length it mirrors.
            waiting += 1;
        }
    }
    if (!core::isSet(g.finished)) cycle_ct += 1;
    g.cycles = cycle_ct;
    // Tested after the count, so the new size serves the next round: with the defaults, rounds 1
    // and 2 queue 2 entries each, rounds 3 and 4 queue 3. Growth stops at kMaxBatch.
    if (std::fmod(cycle_ct, difficulty) == 0 && object_ct < kMaxBatch) object_ct += 1;
    // Set again even when nothing was queued, since this alarm is what keeps the rounds coming.
    setAlarm(kRoundAlarm, kRoundFrames);
}

// ---- swipes ----

void swipeController_O::onEarlyUpdate() {
    if (core::isSet(g().bkg_disable)) return; // the name keypad has the pointer
    readSwipe();
}

void swipeController_O::readSwipe() {
    core::Game& game = this->game();
    const core::GameGlobals& g = this->g();
    const platform::PointerState& p0 = game.pointer(0);
    // Lifting one finger of a pair does not end the block while pointer 0 stays down. The
    // countdown then starts at pointer 0's release, and ignore is still 1 in that frame, so the
    // end of a pinch draws no barrier.
    if (game.held(1) || p0.secondaryHeld) ignore = 1;
    if (game.released(1) && !game.held(0)) setAlarm(kIgnoreAlarm, kIgnoreFrames);
    if (game.released(0) && core::isSet(ignore)) setAlarm(kIgnoreAlarm, kIgnoreFrames);

    // Checked anew each frame, so a swipe that becomes barred before its release makes nothing.
    const bool mayDraw = !game.held(1) && !core::isSet(ignore) &&
                         static_cast<double>(world().count<swiperDeflector_sO>()) < max_deflectors &&
                         g.max_credits >= kBarrierCost;
    if (!mayDraw) return;
    if (game.pressed(0)) {
        const core::Vec2 at = game.pointerWorld(0);
        mx1 = at.x;
        my1 = at.y;
        game.playHaptic(kSwipeHaptic);
    }
    // A new sound in every frame the finger is down.
    if (game.held(0)) game.playSound(platform::Sound::Swipe2_snd, kSwipeSoundPriority);
    if (game.released(0)) {
        const core::Vec2 at = game.pointerWorld(0);
        mx2 = at.x;
        my2 = at.y;
        game.stopHapticIfVibrating();
        // Only the release point is tested, and a release exactly on the edge counts as outside.
        const bool insideWorld = mx2 > 0 && mx2 < world().width && my2 > 0 && my2 < world().height;
        if (insideWorld) makeBarrier();
    }
}

void swipeController_O::makeBarrier() {
    // A swipe straight up the screen from (100, 300) to (100, 200) gives length 100 and angle 90.
    swipe_len = core::pointDistance(mx1, my1, mx2, my2);
    swipe_angle = core::pointDirection(mx1, my1, mx2, my2);
    swiperDeflector_sO& barrier = world().create<swiperDeflector_sO>(mx1, my1); // pays for itself
    // Assigned once create has returned, so the barrier's creation step cannot rely on either
    // value.
    barrier.ctrl_id = id();
    barrier.breakers = barrier_breakers;
    core::GameGlobals& g = this->g();
    g.cycle_last = cycle_ct;
    g.credits_last = g.credits_used; // already raised by this barrier
    g.last_id = barrier.id();
}

void swipeController_O::writeFields(core::FieldWriter& out) const {
    // The queue, one list per key, head first.
    std::vector<double> types, xs, ys, fxs, fys;
    // Index i in all five lists belongs to the same entry; serial is not written.
    for (const DropEntry& e : dropList) {
        types.push_back(e.o_type);
        xs.push_back(e.o_xpos);
        ys.push_back(e.o_ypos);
        fxs.push_back(e.o_Fxdir);
        fys.push_back(e.o_Fydir);
    }
    out.field("dropList.o_type", std::span<const double>(types));
    out.field("dropList.o_xpos", std::span<const double>(xs));
    out.field("dropList.o_ypos", std::span<const double>(ys));
    out.field("dropList.o_Fxdir", std::span<const double>(fxs));
    out.field("dropList.o_Fydir", std::span<const double>(fys));
    out.field("waiting", waiting);
    out.field("object_ct", object_ct);
    out.field("cycle_ct", cycle_ct);
    out.field("difficulty", difficulty);
    out.field("mx1", mx1);
    out.field("my1", my1);
    out.field("mx2", mx2);
    out.field("my2", my2);
    out.field("swipe_len", swipe_len);
    out.field("swipe_angle", swipe_angle);
    out.field("max_deflectors", max_deflectors);
    out.field("ignore", ignore);
}

} // namespace controls
