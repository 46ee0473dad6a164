#include "controls/swiper_deflector.h"

#include "controls/swipe_controller.h"
#include "core/field_writer.h"
#include "core/game.h"

#include <algorithm>

namespace controls {
namespace {

// The sprite is drawn this long at x scale 1, so len / 10 stretches it to the
// barrier's length.
constexpr double kSpriteLength = 10;

platform::FixtureDef barrierFixture(double len) {
    constexpr double t = swiperDeflector_sO::kThickness;
    return {.shape = platform::ChainShape{{{0, 0}, {0, t}, {len, t}, {len, 0}}},
            .density = 0, // immovable
            .restitution = 0.8,
            .friction = 20,
            .linearDamping = 0,
            .angularDamping = 0,
            .group = 1,
            .kinematic = false,
            .sensor = false,
            .awake = true};
}

} // namespace

void swiperDeflector_sO::onCreate() {
    setSprite(core::SpriteId::Deflector_S);
    setAlarm(kLifeAlarm, kLifeFrames);
    core::GameGlobals& g = this->g();
    g.credits_used += swipeController_O::kBarrierCost;
    image_blend = core::isSet(g.def_colour) ? static_cast<platform::Colour>(g.c_deflector) : platform::kNoTint;
    image_xscale = 0; // no length until the fixture is built
}

void swiperDeflector_sO::onAlarm(int alarm) {
    if (alarm == kLifeAlarm) destroy();
}

void swiperDeflector_sO::onLateUpdate() {
    core::GameGlobals& g = this->g();
    if (g.max_credits > 0 && ctrl_id != core::InstanceId{}) {
        if (core::isSet(g.d_tap)) {
            // A double tap takes back only the newest barrier; every other one
            // sits this late update out.
            if (g.last_id == id()) {
                g.credits_used -= swipeController_O::kBarrierCost;
                destroy();
                g.d_tap = 0;
            }
            return;
        }
        if (!core::isSet(set)) buildFixture();
    }
    image_xscale = len / kSpriteLength;
    image_yscale = 1;
    image_angle = angle;
}

void swiperDeflector_sO::buildFixture() {
    const auto* controller = world().find<swipeController_O>(ctrl_id);
    if (controller == nullptr) return;
    len = controller->swipe_len;
    angle = controller->swipe_angle;
    bindFixture(barrierFixture(len)); // the template goes with this scope
    // Physics rotation is clockwise on the screen: the barrier's own x axis
    // then runs along the swipe and its thickness lies to the swipe's right.
    setPhysicsRotation(-angle);
    set = 1;
}

bool swiperDeflector_sO::hasContactHandlerFor(core::Kind other) const {
    return std::any_of(breakers.begin(), breakers.end(), [other](core::Kind k) { return core::isKindOf(other, k); });
}

// Not refunded.
void swiperDeflector_sO::onContact(core::Instance& /*other*/) { destroy(); }

void swiperDeflector_sO::writeFields(core::FieldWriter& out) const {
    out.field("ctrl_id", ctrl_id);
    out.field("set", set);
    out.field("len", len);
    out.field("angle", angle);
}

} // namespace controls
