// Credits, the game's start and its end: the director's late update, its
// alarms 3 and 5 to 8, and the "GAME OVER" flight.
//
// Credits follow the score: every point earned is a credit, less 5 for every
// barrier standing paid, at most 80. A game ends when nothing is left in play
// and the credits are below 5 or more than 5 rounds have passed since the
// newest barrier, or when every star is gone. The text then flies for 150
// frames toward the world point (100, 200) while turning; after a pause of 60
// frames the first game opens the name keypad and waits for the name, and
// every arena that leaves returns to the main menu by a restart.

#include "core/game.h"
#include "core/game_math.h"
#include "director/game_over_text.h"
#include "core/geometry.h"
#include "director/runtime_data_manager.h"
#include "sim/bodies.h"
#include "sim/commet.h"

#include <cmath>

namespace director {
namespace {

constexpr int kLeaveAlarm = 3;
constexpr int kPollAlarm = 5;
constexpr int kFlightOverAlarm = 6;
constexpr int kPauseOverAlarm = 7;
constexpr int kNextStepAlarm = 8;

constexpr int kFlightFrames = 150;
constexpr int kPauseFrames = 60;
constexpr int kLeaveFrames = 10;
constexpr double kTurnPerStep = 5; // degrees

constexpr double kMaxCredits = 80;
constexpr double kStartCreditsUsed = -15; // so the credits start at the score + 15
constexpr double kMinCredits = 5;         // a barrier's cost
constexpr double kRoundsWithoutBarrier = 5;

std::size_t smallPlanets(const core::World& world) {
    return world.count<sim::Object01_CO>() + world.count<sim::Object02_CO>();
}

// Asteroids and stars are not in play.
std::size_t bodiesInPlay(const core::World& world) {
    return smallPlanets(world) + world.count<sim::Object03_CO>() + world.count<sim::Object04_CO>() +
           world.count<sim::Satelite_CO>() + world.count<sim::Commet_CO>();
}

} // namespace

void RuntimeDataManager::onLateUpdate() {
    core::GameGlobals& g = this->g();
    const std::size_t small = smallPlanets(world());
    cycle_diff = g.cycles - g.cycle_last;
    credits_diff = g.credits_used - g.credits_last;
    updateCredits();
    if (small > 0 && !core::isSet(game_started)) {
        // Barriers drawn before now cost nothing in the end.
        game_started = 1;
        g.credits_used = kStartCreditsUsed;
    }
    if (!core::isSet(g.finished) && gameIsLost(bodiesInPlay(world()))) finishGame();
    if (core::isSet(g.finished)) {
        flightStep();
        afterTheFlight();
    }
    if (core::isSet(g.endgame)) {
        if (const auto scene = game().scenes().byNumber(g.room_select)) game().goTo(*scene);
        game().restart();
    }
}

void RuntimeDataManager::updateCredits() {
    core::GameGlobals& g = this->g();
    if (!core::isSet(game_started)) return;
    g.max_credits = g.game_score - g.credits_used;
    if (g.max_credits > kMaxCredits) {
        // Score earned at the cap raises no credits.
        g.max_credits = kMaxCredits;
        g.credits_used = g.game_score - kMaxCredits;
    }
}

// The three end tests, in their order; any one ends the game.
bool RuntimeDataManager::gameIsLost(std::size_t inPlay) const {
    const core::GameGlobals& g = this->g();
    if (inPlay == 0 && g.max_credits < kMinCredits) return true;
    if (inPlay == 0 && credits_diff < kMinCredits && cycle_diff > kRoundsWithoutBarrier) return true;
    return g.planetList.empty() && traits.endsWhenStarsAreGone;
}

void RuntimeDataManager::finishGame() {
    core::GameGlobals& g = this->g();
    g.finished = 1;
    gmo_x = g.gmo_posx;
    gmo_y = g.gmo_posy;
    setAlarm(kFlightOverAlarm, kFlightFrames);
}

// One step toward (100, 200) with the anchor's current step and direction;
// alarm 8 allows the next one a frame later, until alarm 6 ends the flight.
void RuntimeDataManager::flightStep() {
    if (!core::isSet(gmo_hold) || core::isSet(alm6_fin)) return;
    const core::GameGlobals& g = this->g();
    const double dir = core::degToRad(g.gmo_dir);
    gmo_x -= core::cos(dir) * g.gmo_step;
    gmo_y += core::sin(dir) * g.gmo_step;
    gmo_angle += kTurnPerStep;
    gmo_hold = 0;
    setAlarm(kNextStepAlarm, 1);
}

void RuntimeDataManager::afterTheFlight() {
    if (!core::isSet(alm6_fin)) return;
    core::GameGlobals& g = this->g();
    // The world from its corner at the overlay's size, so that the keypad,
    // drawn in the world, lines up with its on-screen keys.
    world().view.x = 0;
    world().view.y = 0;
    world().view.width = game().overlayWidth();
    world().view.height = game().overlayHeight();
    if (!core::isSet(alm7_fin)) return;
    switch (traits.afterTheEnd) {
    case AfterTheEnd::SignAndLeave:
        if (traits.openNamePad != nullptr && world().count(traits.namePadKind) == 0 && !core::isSet(pad_done)) {
            g.numPad = traits.openNamePad(world(), kNamePadAt.x, kNamePadAt.y);
            g.bkg_disable = 1;
            pad_done = 1;
        }
        // Poll hs_done every frame (alarm 5); once it is set, leave.
        if (core::isSet(wait)) {
            setAlarm(kPollAlarm, 1);
            wait = 0;
        } else if (!core::isSet(alm_done)) {
            setAlarm(kLeaveAlarm, kLeaveFrames);
            alm_done = 1;
        }
        break;
    case AfterTheEnd::Leave:
        if (!core::isSet(alm_done)) {
            setAlarm(kLeaveAlarm, kLeaveFrames);
            alm_done = 1;
        }
        break;
    case AfterTheEnd::Stay:
        break;
    }
}

void RuntimeDataManager::onEndAlarm(int alarm) {
    core::GameGlobals& g = this->g();
    switch (alarm) {
    case kLeaveAlarm:
        if (traits.afterTheEnd == AfterTheEnd::SignAndLeave) game().highScores().add(user_input, g.game_score);
        g.selected = 0;
        g.room_select = 0;
        g.endgame = 1; // the restart follows in this frame's late update
        break;
    case kPollAlarm: wait = core::isSet(g.hs_done) ? 0 : 1; break;
    case kFlightOverAlarm:
        alm6_fin = 1;
        setAlarm(kPauseOverAlarm, kPauseFrames);
        break;
    case kPauseOverAlarm: alm7_fin = 1; break;
    case kNextStepAlarm: gmo_hold = 1; break;
    default: break;
    }
}

} // namespace director
