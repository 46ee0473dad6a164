#pragma once
// A barrier drawn by a swipe: a thin immovable strip from the press point
// along the swipe, 3 pixels thick on the right-hand side of the swipe. It
// breaks on the first body of the six kinds that touches it, or after 90
// frames; a double tap takes back the newest one and refunds its 5 credits.
//
// A tap makes a barrier of length 0. Its chain has coinciding points, which the
// physics adapter welds away: the barrier then has its fixture record but
// nothing that collides, so it never reaches the engine's asserts while it
// still costs, lives and is taken back like any other.

#include "core/instance.h"

#include <span>

namespace controls {

class swiperDeflector_sO final : public core::KindOf<swiperDeflector_sO, core::Instance, "swiperDeflector_sO"> {
public:
    static constexpr int kLifeAlarm = 0;
    static constexpr int kLifeFrames = 90;
    static constexpr double kThickness = 3; // pixels

    core::InstanceId ctrl_id{}; // the controller that made it (set right after creation)
    double set = 0;   // 1 once the fixture is built
    double len = 0;   // pixels, from the controller's swipe_len
    double angle = 0; // degrees counter-clockwise, from its swipe_angle

    // Copied from the controller right after creation.
    std::span<const core::Kind> breakers;

    void onCreate() override;
    void onAlarm(int alarm) override;
    void onLateUpdate() override;
    bool hasContactHandlerFor(core::Kind other) const override;
    void onContact(core::Instance& other) override;
    void writeFields(core::FieldWriter& out) const override;

private:
    void buildFixture();
};

} // namespace controls
