/*
 * Carries out what an instance asks of its world: ending itself, arming alarms, driving its
 * physics body and drawing its sprite. An alarm's count and frame stamp are written here and
 * counted down by the world's alarm phase. The physics calls pass through to the world's physics
 * once bindFixture() has made a body; before that, readers give a neutral value and body setters
 * leave physics alone. Mass and centre of mass come from the reading the position sync left in
 * bodyRead_ as long as the physics change count still matches.
 */
#include "core/instance.h"

#include "core/game.h"
#include "core/game_math.h"
#include "core/world.h"

#include <cmath>

namespace core {

Game& Instance::game() const { return world_->game(); }
GameGlobals& Instance::g() const { return world_->game().globals(); }
Canvas& Instance::canvas() const { return world_->game().canvas(); }

void Instance::destroy() {
    if (alive_) world_->destroy(id_);
}

void Instance::setAlarm(int alarm, double frames) {
    if (alarm < 0 || alarm >= kAlarmCount) return;
    // Fractions are dropped, so 2.7 counts as 2 and 0.5 as 0, which means idle. The frame stamp
    // makes runAlarms() skip the alarm in the frame that set it: a count of 1 set in frame 10 runs
    // in frame 11.
    const Alarm set{static_cast<int>(std::floor(frames)), world_->frame()};
    const auto bit = static_cast<std::uint16_t>(1u << alarm);
    if (set.count <= 0) {
        // Idle: an alarm that was never set is idle as it stands.
        if (alarms_) (*alarms_)[alarm] = set;
        // The instance may stay on the world's armed list with no bit set; unlistUnarmed() takes
        // it off later.
        armed_ &= static_cast<std::uint16_t>(~bit);
        return;
    }
    if (!alarms_) alarms_ = std::make_unique<std::array<Alarm, kAlarmCount>>();
    (*alarms_)[alarm] = set;
    armed_ |= bit;
    // The flag keeps an instance with several alarms from being listed twice.
    if (!listedArmed_) world_->listArmed(*this);
}

int Instance::alarm(int alarm) const {
    if (alarm < 0 || alarm >= kAlarmCount || !alarms_) return 0;
    return (*alarms_)[alarm].count > 0 ? (*alarms_)[alarm].count : 0;
}

void Instance::setSprite(SpriteId sprite) {
    sprite_index = sprite;
    image_index = 0;
}

platform::FixtureId Instance::bindFixture(const platform::FixtureDef& def) {
    platform::Physics* physics = world_->physics();
    if (physics == nullptr) return 0;
    // The body's owner is the raw handle, which the contact dispatch and the collision filter turn
    // back into an instance through World::get().
    if (body_ == 0) body_ = physics->createBody(id_.raw(), {x, y}, 0);
    return physics->addFixture(body_, def);
}

double Instance::fixtureDensity(platform::FixtureId fixture) const {
    // A body is made only after a physics world was found, so hasBody() also covers the pointer.
    return hasBody() ? world_->physics()->density(fixture) : 0;
}

void Instance::setFixtureDensity(platform::FixtureId fixture, double density) {
    if (hasBody()) world_->physics()->setDensity(fixture, density);
}

double Instance::mass() const {
    if (!hasBody()) return 0;
    const platform::Physics& physics = *world_->physics();
    // The count starts at the largest 64-bit value, so a body not yet synced is read from physics.
    return bodyRead_.changes == physics.changes() ? bodyRead_.mass : physics.mass(body_);
}

Vec2 Instance::centreOfMass() const {
    if (!hasBody()) return {x, y};
    const platform::Physics& physics = *world_->physics();
    return bodyRead_.changes == physics.changes() ? bodyRead_.centreOfMass : physics.centreOfMass(body_);
}

Instance::CentreAndMass Instance::centreAndMass() const {
    if (!hasBody()) return {{x, y}, 0};
    const platform::Physics& physics = *world_->physics();
    if (bodyRead_.changes == physics.changes()) return {bodyRead_.centreOfMass, bodyRead_.mass};
    return {physics.centreOfMass(body_), physics.mass(body_)};
}

Vec2 Instance::velocity() const { return hasBody() ? world_->physics()->velocity(body_) : Vec2{}; }

void Instance::setVelocity(Vec2 velocity) {
    if (hasBody()) world_->physics()->setVelocity(body_, velocity);
}

double Instance::speed() const {
    const Vec2 v = velocity();
    return core::hypot(v.x, v.y);
}

double Instance::physicsRotation() const { return hasBody() ? world_->physics()->angle(body_) : 0; }

void Instance::setPhysicsRotation(double degrees) {
    if (!hasBody()) return;
    world_->physics()->setAngle(body_, degrees);
    // Physics turns clockwise and the look counter-clockwise: 30 here gives an image_angle of -30,
    // as the position sync would write.
    image_angle = -degrees;
}

void Instance::setPhysicsPosition(Vec2 position) {
    x = position.x;
    y = position.y;
    // The body must move too, or the next position sync would overwrite x and y with its old
    // place.
    if (hasBody()) world_->physics()->setPosition(body_, position);
}

void Instance::onLateUpdateRun(const InstanceRun& run) {
    for (std::size_t k = 0; k < run.size(); ++k) {
        run.askAhead(k);
        // Tested at each turn, because an earlier handler in the run may have destroyed this
        // instance.
        if (Instance& instance = run[k]; instance.alive()) instance.onLateUpdate();
    }
}

void Instance::applyForceAtCentre(Vec2 force) {
    if (hasBody()) world_->physics()->applyForceAtCentre(body_, force);
}

void Instance::applyForce(Vec2 force, Vec2 point) {
    if (hasBody()) world_->physics()->applyForce(body_, force, point);
}

void Instance::drawSelf() {
    if (sprite_index == SpriteId::None) return;
    const int frames = platform::spriteInfo(sprite_index).frames;
    // The guard avoids a modulo by zero. The remainder keeps its sign: with 4 frames, 9.6 gives
    // frame 1, while -1 stays -1 and becomes 3 below.
    const int frame = frames > 0 ? static_cast<int>(std::floor(image_index)) % frames : 0;
    canvas().sprite(sprite_index, frame < 0 ? frame + frames : frame, {x, y}, image_xscale, image_yscale, image_angle,
                    image_blend, image_alpha);
}

bool BoundaryCheck(const Instance& instance, double margin) {
    const Vec2 p = instance.game().pointerWorld(0);
    const auto& info = platform::spriteInfo(instance.sprite());
    // The sprite's drawn size, as its scale makes it.
    const double width = info.width * instance.image_xscale;
    const double height = info.height * instance.image_yscale;
    // With x 100, a width of 64 at scale 0.5 and margin 10, the box runs from 90 to 142 across.
    const platform::Rect box{instance.x - margin, instance.y - margin, instance.x + width + margin,
                             instance.y + height + margin};
    return box.containsStrictly(p);
}

} // namespace core
