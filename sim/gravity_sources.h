#pragma once
// Every gravity source of the moment in plain arrays: the centre of mass and
// mass of each live entry of planetList, obj1List, ..., obj5List, in the order
// the gravity step visits them, with what the scoring calls need. Reading the
// instances once and keeping the numbers side by side is what lets thousands
// of bodies sum hundreds of sources each in a vector loop.
//
// Within the late update the snapshot is kept for the whole phase: nothing in
// that phase moves a source or changes its mass, and it is rebuilt as soon as
// any instance is destroyed or a registry changes, so a source that dies
// part-way through stops pulling at once. Outside that phase it is rebuilt on
// every use.

#include "core/world.h"
#include "sim/gravity_kernel.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace sim {

class HasGravity_PO;

class GravitySources : public core::WorldScratch {
public:
    static constexpr core::ScratchSlot kSlot = core::ScratchSlot::GravitySources;

    // A source that is also a scoring centre: its array index, the slot of its
    // flags, and whether it scores only within range (body centres) or at any
    // distance (stars).
    struct Centre {
        std::uint32_t index;
        std::size_t slot;
        bool withinRangeOnly;
    };

    // The snapshot of `world`'s sources now, rebuilt if it may be stale.
    static const GravitySources& of(core::World& world);

    // True when all six source lists are empty (dead entries count as entries).
    bool noLists() const { return noLists_; }
    // The summed pull of every source but `body` itself on `body` (of `mass`
    // at `at`), in screen axes.
    PullSum pullOn(const HasGravity_PO& body, double mass, core::Vec2 at) const;
    const std::vector<Centre>& centres() const { return centres_; }
    const core::Instance& instance(std::uint32_t index) const { return *instances_[index]; }
    core::Vec2 position(std::uint32_t index) const { return {x_[index], y_[index]}; }

private:
    struct Key {
        long frame = -1;
        std::uint64_t destructions = 0;
        std::array<std::size_t, 6> sizes{};
        std::array<const void*, 6> data{};
    };

    static Key keyOf(const core::World& world);
    // Whether the snapshot still describes `world` (same frame, no instance
    // destroyed since, the same registries).
    bool current(const core::World& world) const;
    void rebuild(const core::World& world);

    bool valid_ = false;
    Key key_;
    bool noLists_ = true;
    std::vector<double> x_, y_, m_;
    std::vector<const core::Instance*> instances_;
    std::vector<Centre> centres_;
    // (handle, index) of every body source, sorted, to leave a body's own
    // entries out of its sum.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> bodyIndex_;
};

} // namespace sim
