#pragma once
// The parent kind of every orbiting body: the fields the rest of the game
// reads, the registration of masses, health and contact damage, removal at the
// world's edge, debris, the off-view marker, and (last in its late update) the
// gravity step. Never created by itself.

#include "core/instance.h"

#include <cstdint>
#include <vector>

namespace sim {

class HasGravity_PO : public core::KindOf<HasGravity_PO, core::Instance, "HasGravity_PO"> {
    // Set at creation: of the kind Asteroid_CO. First, so that it lies on
    // the line of has_score and obj_health, which the late update reads
    // anyway.
    bool asteroid_ = false;

public:
    // 1: earns score around orbit centres; debris and field asteroids get 0.
    double has_score = 1;
    // The body is destroyed in the first late update in which this is <= 0.
    double obj_health = 10;
    // Kind code: 0, 1, 2, 3, 8, 9; 10 for asteroids.
    double obj_num = 0;
    // 1 while the position lies outside the view (not kept for asteroids).
    double off_view = 0;
    // Asteroids only: 1 while being removed for leaving the map.
    double asteroid_off_map = 0;
    // Quadrant flags (0 or 1), four per orbit-centre slot (empty for
    // asteroids). Bytes, not numbers: a body that scores around 60 centres
    // reads 240 bytes of them every frame rather than nearly 2 KB. The dump
    // lists them as numbers.
    std::vector<std::uint8_t> sectors;

    // Binds the kind's shape, sets the start fields, sizes `sectors` from the
    // orbit centres registered now and stores the new mass in the kind's mass
    // global. The comet has a create handler of its own.
    void onCreate() override;
    // Sound, explosions and debris by kind (silent for an asteroid that left
    // the map).
    void onDestroy() override;
    // Grows `sectors`, removes the dead and the strayed, then the gravity step.
    // (Final: a run of asteroids takes the usual case of it in one loop.)
    void onLateUpdate() final;
    // A run of asteroids in one loop (any other kind: one by one).
    void onLateUpdateRun(const core::InstanceRun& run) final;
    bool hasContactHandlerFor(core::Kind other) const override;
    // Contact wear from other bodies; touching an asteroid shatters it.
    void onContact(core::Instance& other) override;
    // The off-view marker on the view's border.
    void onFrontDraw() override;
    void writeFields(core::FieldWriter& out) const override;

    // (Kept from creation: the late update asks it of thousands of bodies
    // a frame, and kind() is a call through the table.)
    bool isAsteroid() const { return asteroid_; }

protected:
    // A fresh flag list: four 0 flags for every entry of planetList, obj3List
    // and obj4List now (entries of destroyed bodies count).
    void allocateSectors();
    // Appends groups of four 0 flags until the list holds `groups` groups.
    void growSectorsTo(double groups);

private:
    // Removed for leaving the world (asteroids: by more than a quarter of it).
    bool leftTheWorld() const;
    void askForFlagsAhead(const core::InstanceRun& run) const;
    bool leftTheMap() const;
    void updateOffView();
    // `ixmax` asteroids around the position, flying with up to twice (xv, yv).
    void breakIntoDebris();
};

} // namespace sim
