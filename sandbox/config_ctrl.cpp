#include "sandbox/config_ctrl.h"

#include "controls/camera_gestures.h"
#include "core/field_writer.h"
#include "core/game.h"
#include "director/runtime_data_manager.h"
#include "sandbox/star_kinds.h"
#include "sim/asteroid_field.h"

namespace sandbox {
namespace {

// Overlay boxes, every test strict.
struct Area {
    double left, top, right, bottom;
    bool containsStrictly(core::Vec2 p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
};

// A press on the palette's star column or anywhere on the start button's
// image arms the debounce.
constexpr Area kStarColumn{0, 40, 48, 248};
constexpr Area kStartButtonImage{80, 0, 200, 58};
// Only a release on the button's face starts the simulation.
constexpr Area kStartButtonFace{80, 10, 180, 40};
constexpr core::Vec2 kStartButtonAt{80, 10};

constexpr platform::Colour kWorldOutline = 10485760; // (0, 0, 160)
constexpr double kFirstStarCode = 10;

} // namespace

void config_ctrl::onCreate() {
    g().world_config = 1;
    debounce = 0;
    g().max_credits = kPlacementCredits;
}

void config_ctrl::onUpdate() {
    // Pinch and pan only: the double-tap zoom is the director's.
    controls::ZoomNscroll(*this);
    if (g().selected < kFirstStarCode) return;
    core::Game& game = this->game();
    const core::Vec2 at = game.pointerOverlay(0);
    if (game.pressed(0) && (kStarColumn.containsStrictly(at) || kStartButtonImage.containsStrictly(at))) {
        debounce = 1;
        setAlarm(kDebounceAlarm, kControlPressFrames);
    }
    if (!core::isSet(debounce) && game.released(0)) placeStar();
}

void config_ctrl::placeStar() {
    const std::optional<PlaceableStar> star = placeableStar(g().selected);
    if (!star) return;
    const core::Vec2 at = game().pointerWorld(0);
    const core::World& w = world();
    if (!(at.x > 0 && at.x < w.width && at.y > 0 && at.y < w.height)) return;
    if (w.count(star->kind) >= kMostStarsPerKind) return;
    star->create(world(), at.x, at.y);
    debounce = 1;
    setAlarm(kDebounceAlarm, kPlacementFrames);
}

void config_ctrl::onAlarm(int alarm) {
    if (alarm == kDebounceAlarm) debounce = 0;
}

void config_ctrl::onOverlayFrontDraw() {
    canvas().sprite(core::SpriteId::StartButton_S, 0, kStartButtonAt);
    core::Game& game = this->game();
    if (game.released(0) && kStartButtonFace.containsStrictly(game.pointerOverlay(0))) destroy();
}

void config_ctrl::onDestroy() {
    g().world_config = 0;
    world().create<director::RuntimeDataManager>(0, 0);
    // Builds its belts at once around one of the placed stars (none without).
    world().create<sim::Create_objs>(0, 0);
}

void config_ctrl::onBackDraw() {
    core::Canvas& c = canvas();
    c.setColour(kWorldOutline);
    c.rectangleOutline({0, 0}, {world().width, world().height});
    c.setColour(platform::kWhite);
}

void config_ctrl::writeFields(core::FieldWriter& out) const { out.field("debounce", debounce); }

} // namespace sandbox
