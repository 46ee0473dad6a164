#include "director/runtime_data_manager.h"

#include "controls/camera_gestures.h"
#include "controls/launch.h"
#include "core/field_writer.h"
#include "core/game.h"
#include "director/automatic_rules.h"
#include "director/game_over_text.h"
#include "director/spawn_table.h"
#include "sim/bodies.h"
#include "sim/has_gravity.h"

namespace director {
namespace {

// Alarms of the director; 3 and 5 to 8 belong to the end of the game
// (game_end.cpp).
constexpr int kLargePlanetRearm = 0;
constexpr int kInputLatch = 1;
constexpr int kOpenWormhole = 2;
constexpr int kHandOver = 4;
constexpr int kCometRearm = 9;

// The first extra-large planet comes once the score passes a value drawn in
// this range at the director's creation.
constexpr double kFirstExtraLargeMin = 100;
constexpr double kFirstExtraLargeMax = 300;

constexpr int kRequestHaptic = 47;
constexpr int kRequestSoundPriority = 1;

// The deflector arena runs the camera gestures only above its slider bars.
constexpr double kSliderBarsTop = 200; // overlay pixels from the top

constexpr platform::Colour kWorldOutline = platform::makeColour(0, 0, 160);
constexpr double kGameOverScale = 5;

} // namespace

// Every other field starts at the value it is declared with.
void RuntimeDataManager::onCreate() {
    exlgplanet_score = static_cast<double>(game().random().irandomRange(kFirstExtraLargeMin, kFirstExtraLargeMax));
    g().RTDM_id = id();
    g().endgame = 0;
}

// ---- early update ----

void RuntimeDataManager::onEarlyUpdate() {
    if (core::isSet(g().finished)) return; // nothing is read or carried out any more
    // Counted before anything is created in this frame.
    const std::size_t smallPlanets = world().count<sim::Object01_CO>() + world().count<sim::Object02_CO>();
    controls::CheckDoubleTap(game());
    if (core::isSet(g().d_tap))
        controls::doubleTapZoom(game());
    else
        readArenaInput(smallPlanets);
    if (requestPending()) carryOutRequest();
}

void RuntimeDataManager::readArenaInput(std::size_t smallPlanets) {
    switch (traits.input) {
    case ArenaInput::LaunchAndCamera:
        // On a launch's release both calls see the release: the launch sets
        // alarm 1 to 90 frames, the camera gestures then restart it at 10.
        client_data = controls::touchDirection_x_y_(*this);
        controls::ZoomNscroll(*this);
        break;
    case ArenaInput::CameraAboveSliders:
        if (game().pointerOverlay(0).y < kSliderBarsTop) controls::ZoomNscroll(*this);
        break;
    case ArenaInput::CameraDropsAndRules:
        controls::ZoomNscroll(*this);
        scheduleDrop();
        runAutomaticRules(*this, smallPlanets);
        break;
    }
}

// Every request plays the pop and the haptic effect, whatever its kind code;
// a code with no body creates nothing. The request is cleared in any case.
void RuntimeDataManager::carryOutRequest() {
    game().playSound(platform::Sound::Pop_snd, kRequestSoundPriority);
    game().playHaptic(kRequestHaptic);
    if (const SpawnRow* row = spawnRow(client_data[0])) {
        sim::HasGravity_PO& body = row->create(world(), client_data[1], client_data[2]);
        core::GameGlobals& globals = g();
        (globals.*row->registry).push_back(body.id());
        if (row->orbitCentre) globals.num_orbitors += 1;
        body.obj_health = row->health;
        body.obj_num = row->kindCode;
        if (row->setsScore) body.has_score = 1;
        body.applyForceAtCentre({client_data[3], client_data[4]});
    }
    clearRequest();
}

// ---- alarms ----

void RuntimeDataManager::onAlarm(int alarm) {
    switch (alarm) {
    case kLargePlanetRearm: lgplanet_drop = 0; break;
    case kInputLatch: g().ticker2 = 0; break;
    case kOpenWormhole: openWormhole(); break;
    case kHandOver: handOverDrop(); break;
    case kCometRearm: comet_drop = 0; break;
    default: onEndAlarm(alarm); break;
    }
}

// ---- drawing ----

void RuntimeDataManager::onBackDraw() {
    core::Canvas& c = canvas();
    c.setColour(kWorldOutline);
    c.rectangleOutline({0, 0}, {world().width, world().height});
    c.setColour(platform::kWhite);
    if (!core::isSet(g().finished)) return;
    if (!core::isSet(alm6_fin)) {
        c.text({gmo_x, gmo_y}, "GAME OVER", kGameOverScale, kGameOverScale, gmo_angle);
        return;
    }
    const double padScale = traits.openNamePad != nullptr ? g().v_keyscale : 0;
    const GameOverPlacement placed = gameOverAfterFlight({game().overlayWidth(), game().overlayHeight()}, padScale);
    c.text(placed.at, "GAME OVER", placed.scale, placed.scale);
}

void RuntimeDataManager::writeFields(core::FieldWriter& out) const {
    out.field("client_data", std::span<const double>(client_data));
    out.field("comet_drop", comet_drop);
    out.field("lgplanet_drop", lgplanet_drop);
    out.field("exlgplanet_score", exlgplanet_score);
    out.field("blkhole_score", blkhole_score);
    out.field("hold", hold);
    out.field("map_id", map_id);
    out.field("wormhole_x", wormhole_x);
    out.field("wormhole_y", wormhole_y);
    out.field("game_started", game_started);
    out.field("cycle_diff", cycle_diff);
    out.field("credits_diff", credits_diff);
    out.field("gmo_x", gmo_x);
    out.field("gmo_y", gmo_y);
    out.field("gmo_angle", gmo_angle);
    out.field("gmo_hold", gmo_hold);
    out.field("alm6_fin", alm6_fin);
    out.field("alm7_fin", alm7_fin);
    out.field("wait", wait);
    out.field("pad_done", pad_done);
    out.field("alm_done", alm_done);
    out.field("user_input", user_input);
}

} // namespace director
