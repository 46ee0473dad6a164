/*
 * Turns the slider bars' knob values into the angles the paddles read, and a release on the drop
 * button into a spawn request. Parts are linked by instance id: each keeps the controller's, and
 * the controller looks its bars up again at each late update. Button input is read while the
 * overlay is drawn.
 */
#include "deflector/deflector_control.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "deflector/deflector_bars.h"
#include "deflector/deflector_paddles.h"
#include "director/runtime_data_manager.h"

namespace deflector {
namespace {

constexpr core::Vec2 kDropButtonAt{290, 300};
constexpr double kDegreesPerUnit = 360; // a bar value of 1 is one whole turn
constexpr int kButtonFrame = 1;

template <class Part>
Part& createPart(DeflectorControl_O& controller) {
    Part& part = controller.world().create<Part>(controller.x, controller.y);
    part.controller_id = controller.id();
    return part;
}

// The id may name either kind of bar, so both are tried; if neither is found, 0 puts the paddle
// directly right of the star.
double barValue(const core::World& world, core::InstanceId bar) {
    const DeflectorBar* found = world.find<DeflectorBarL_sO>(bar);
    if (found == nullptr) found = world.find<DeflectorBarR_sO>(bar);
    return found == nullptr ? 0 : found->pos_pct;
}

} // namespace

void DeflectorControl_O::onCreate() {
    createPart<DeflectorRed_sO>(*this);
    createPart<DeflectorGreen_sO>(*this);
    barL = createPart<DeflectorBarL_sO>(*this).id();
    barR = createPart<DeflectorBarR_sO>(*this).id();
    DropButtonX = kDropButtonAt.x;
    DropButtonY = kDropButtonAt.y;
}

// Runs before the paddles' late updates (they were made after the
// controller), so they use this frame's angles.
void DeflectorControl_O::onLateUpdate() {
    // A left knob at x 135 gives (135 - 20) / 230 = 0.5, hence 180 degrees.
    angle01 = barValue(world(), barL) * kDegreesPerUnit;
    angle02 = barValue(world(), barR) * kDegreesPerUnit;
}

void DeflectorControl_O::onOverlayFrontDraw() {
    core::Game& game = this->game();
    const core::Vec2 p = game.pointerOverlay(0);
    // The edges are excluded: with the button at x 290, a pointer at 321 is on it, one at 322 is
    // not.
    const bool onButton =
        p.x > DropButtonX && p.x < DropButtonX + kButtonSize && p.y > DropButtonY && p.y < DropButtonY + kButtonSize;
    canvas().sprite(game.held(0) && onButton ? core::SpriteId::Drop_on : core::SpriteId::Drop_off, kButtonFrame,
                    {DropButtonX, DropButtonY});
    // Only the place of release counts, so a press begun elsewhere still drops.
    if (game.released(0) && onButton) drop();
}

// The director creates the body in its next early update and pushes it once.
void DeflectorControl_O::drop() {
    auto* director = world().find<director::RuntimeDataManager>(g().RTDM_id);
    if (director == nullptr) return;
    core::Random& random = game().random();
    const double kind = g().selected;
    const double x = random.randomRange(kDropMargin, world().width);
    const double y = random.randomRange(kDropMargin, world().height);
    const double fx = random.randomRange(-kDropForce, kDropForce);
    const double fy = random.randomRange(-kDropForce, kDropForce);
    // The order is the one carryOutRequest reads; a request still pending is overwritten.
    director->client_data = {kind, x, y, fx, fy};
}

void DeflectorControl_O::writeFields(core::FieldWriter& out) const {
    out.field("angle01", angle01);
    out.field("angle02", angle02);
    out.field("DropButtonX", DropButtonX);
    out.field("DropButtonY", DropButtonY);
    out.field("barL", barL);
    out.field("barR", barR);
}

} // namespace deflector
