#pragma once
// The director: one per arena, at (0, 0). It is the only place where bodies of
// kind codes 0, 1, 2, 3, 8 and 9 come into the world. Whoever wants a body
// (the launch gesture, a wormhole drop, the deflector arena's drop button, the
// first game's automatic rules) writes the one spawn request `client_data`;
// the early update carries it out: creates the body, registers it, gives it
// its spawn health and kind code and pushes it once.
//
// The early update also reads input (double tap, launching, camera) and, in
// the first game, schedules wormhole drops and makes the automatic requests.
// The late update keeps the credits in step with the score and watches for
// the end of the game; alarms 2 to 8 carry out the drops and the end.

#include "core/instance.h"
#include "director/arena_traits.h"

#include <array>
#include <string>

namespace director {

class RuntimeDataManager : public core::KindOf<RuntimeDataManager, core::Instance, "RuntimeDataManager"> {
public:

    // ---- spawn request and automatic rules ----
    // Kind code (-1: none pending), world x, world y, force x, force y (screen
    // axes, y down; applied once at the new body's centre of mass).
    std::array<double, 5> client_data{-1, -1, -1, -1, -1};
    double comet_drop = 0;    // 1 while the comet rule waits for alarm 9
    double lgplanet_drop = 0; // 1 while the large-planet rule waits for alarm 0
    double exlgplanet_score = 0; // score above which an extra-large planet comes (drawn at creation)
    double blkhole_score = 1000; // score above which a heavy body comes

    // ---- wormhole drops ----
    double hold = 0;    // 1 from scheduling a wormhole until its hand-over
    double map_id = -1; // serial of the drop entry taken at the wormhole's opening; -1: none
    double wormhole_x = -1;
    double wormhole_y = -1;

    // ---- credits, game over and the end ----
    double game_started = 0;
    double cycle_diff = 0;
    double credits_diff = 0;
    double gmo_x = 0; // world position of the "GAME OVER" text
    double gmo_y = 0;
    double gmo_angle = -15; // degrees, counter-clockwise
    double gmo_hold = 1;
    double alm6_fin = 0;
    double alm7_fin = 0;
    double wait = 1;
    double pad_done = 0;
    double alm_done = 0;
    std::string user_input; // the high-score name, written by the keypad

    // This arena's gestures and end (given by the scene's set-up right after
    // creation; see arena_traits.h).
    ArenaTraits traits = kSandboxTraits;

    void onCreate() override;
    void onEarlyUpdate() override;
    void onAlarm(int alarm) override;
    // Credits, the start, the end tests and the end itself.
    void onLateUpdate() override;
    // The world's outline and, once the game is over, the "GAME OVER" text.
    void onBackDraw() override;
    void writeFields(core::FieldWriter& out) const override;

    bool requestPending() const { return client_data[0] >= 0; }
    void clearRequest() { client_data = {-1, -1, -1, -1, -1}; }

private:
    // The gestures and requests of this arena (not run on a double-tap frame).
    void readArenaInput(std::size_t smallPlanets);
    // Rounds and wormhole drops (drops.cpp): schedules the next wormhole when
    // a drop entry waits and none is in progress; alarm 2 opens it, alarm 4
    // hands its entry over as the spawn request.
    void scheduleDrop();
    void openWormhole();
    void handOverDrop();
    void carryOutRequest();
    // The end of the game (game_end.cpp).
    void updateCredits();
    bool gameIsLost(std::size_t bodiesInPlay) const;
    void finishGame();
    void flightStep();
    void afterTheFlight();
    void onEndAlarm(int alarm);

    core::InstanceId swipe_id_{}; // the swipe controller, once found
};

} // namespace director
