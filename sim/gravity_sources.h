#pragma once
// Every gravity source of the moment in plain arrays: the centre of mass, mass
// and handle of each live entry of planetList, obj1List, ..., obj5List, in the
// order the gravity step visits them, with what the scoring calls need.
//
// Within the late update the snapshot is kept for the whole phase: nothing in
// that phase moves a source or changes its mass, and it is rebuilt as soon as
// a registry changes or a source is destroyed, so a source that dies part-way
// through stops pulling at once. Outside that phase it is rebuilt on every
// use.
//
// The sums themselves are taken ahead, all at once: at a body's first step
// after the snapshot was (re)built, the sums of that body and of every body
// after it in creation order are computed together, spread over the world's
// own thread pool, and each later step takes its body's sum from them when
// the body's mass and centre of mass are still exactly those it was computed
// with (else it computes its own, the same way). Every body's sum is taken in
// the sources' order by one thread with the same operations, so neither the
// thread count nor the kernel path changes a single bit of it.

#include "core/world.h"
#include "sim/gravity_kernel.h"
#include "sim/gravity_pool.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sim {

class HasGravity_PO;

struct GravityOptions {
    unsigned threads = defaultGravityThreads();
    KernelPath path = bestKernelPath();
    // Fewer body-source terms than this in one batch stay on the calling
    // thread: waking the pool costs more than it saves.
    std::size_t parallelFrom = 200000;
};

// How `world` sums gravity from now on (until the scene ends).
void setGravityOptions(core::World& world, const GravityOptions& options);
GravityOptions gravityOptions(core::World& world);

struct PullSum {
    double x = 0;
    double y = 0;
};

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
    static GravitySources& of(core::World& world);

    // True when all six source lists are empty (dead entries count as entries).
    bool noLists() const { return noLists_; }
    // The summed pull of every source but `body` itself on `body` (of `mass`
    // at `at`), in screen axes.
    PullSum pullOn(HasGravity_PO& body, double mass, core::Vec2 at);
    const std::vector<Centre>& centres() const { return centres_; }
    const core::Instance& instance(std::uint32_t index) const { return *instances_[index]; }
    core::Vec2 position(std::uint32_t index) const { return {x_[index], y_[index]}; }

    // The sum taken ahead for `body` in this frame's late update, if one was
    // (read after the phase: the bits every step of the phase used).
    std::optional<PullSum> summedAhead(const HasGravity_PO& body) const;

    const GravityOptions& options() const { return options_; }
    void setOptions(const GravityOptions& options);

private:
    struct Key {
        long frame = -1;
        std::uint64_t destructions = 0;
        std::array<std::size_t, 6> sizes{};
        std::array<const void*, 6> data{};
    };
    // A sum taken ahead for one body, with what it was taken for.
    struct Ahead {
        std::uint64_t epoch = 0; // the snapshot it belongs to; 0: none
        std::uint64_t id = 0;
        double mass = 0;
        double x = 0, y = 0;
        PullSum sum;
    };

    static Key keyOf(const core::World& world);
    // Whether the snapshot still describes `world`: the same frame and
    // registries, and every source still alive.
    bool current(const core::World& world);
    void rebuild(const core::World& world);
    // Takes the sums of `body` and of every orbiting body after it.
    void sumAhead(HasGravity_PO& body);
    // Runs part(from, to) over [0, bodies) in pieces, on the pool when the
    // batch is large enough.
    void sumBatch(std::size_t bodies, const std::function<void(std::size_t, std::size_t)>& part);
    SourceArrays arrays() const { return {fx_.data(), fy_.data(), fm_.data(), slot_.data(), fx_.size()}; }

    bool valid_ = false;
    Key key_;
    bool noLists_ = true;
    std::uint64_t epoch_ = 0; // bumped by every rebuild
    bool summedAhead_ = false;
    std::vector<double> x_, y_; // centres of mass as read, for the scoring calls
    std::vector<float> fx_, fy_, fm_; // the same (and the masses) as the kernel takes them
    std::vector<std::uint32_t> slot_;
    std::vector<const core::Instance*> instances_;
    std::vector<Centre> centres_;

    // Sums taken ahead, by the body's slot index, and the batch's scratch.
    std::vector<Ahead> ahead_;
    std::vector<HasGravity_PO*> batchBodies_;
    std::vector<double> bx_, by_, bmass_;
    std::vector<float> fbx_, fby_, bgm1_, bfx_, bfy_;
    std::vector<std::uint32_t> bself_;

    GravityOptions options_;
    std::unique_ptr<GravityPool> pool_;
};

} // namespace sim
