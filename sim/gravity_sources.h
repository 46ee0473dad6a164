#pragma once
// Every gravity source of the moment in plain arrays: the centre of mass, mass
// and handle of each live entry of planetList, obj1List, ..., obj5List, in the
// order the gravity step visits them, with what the scoring calls need.
//
// Within the late update the snapshot is kept for the whole phase, and
// rebuilt as soon as a registry changes or a source is destroyed, moved or
// given another mass, so a source that dies part-way through stops pulling at
// once. Outside that phase it is rebuilt on every use.
//
// The steps themselves are taken ahead (GravityBatch) as the phase begins,
// and again at the first step after a rebuild, on the world's own thread
// pool; when anything at all has changed by the first step that asks, that
// step starts afresh, as it would have without the early batch. A step
// takes its body's from the batch when the body's mass and centre of mass
// are still exactly those it was taken with: nothing in the physics world
// has changed since, or the body reads them again and they match (else it
// computes its own sum, the same way, and scores as it goes).

#include "core/world.h"
#include "sim/gravity_batch.h"
#include "sim/gravity_kernel.h"
#include "sim/gravity_pool.h"
#include "sim/spread_policy.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace sim {

class HasGravity_PO;

// Whether a batch goes to the pool: when SpreadPolicy finds that it pays, or
// (for tests) every time there are threads and two pieces.
enum class Spread { WhenItPays, Always };

struct GravityOptions {
    unsigned threads = defaultGravityThreads(); // the most, counting the caller's
    KernelPath path = bestKernelPath();
    Spread spread = Spread::WhenItPays;
};

// How `world` sums gravity from now on (until the scene ends).
void setGravityOptions(core::World& world, const GravityOptions& options);
GravityOptions gravityOptions(core::World& world);

class GravitySources : public core::WorldScratch {
public:
    // The snapshot of `world`'s sources now, rebuilt if it may be stale.
    static GravitySources& of(core::World& world);

    // True when all six source lists are empty (dead entries count as entries).
    bool noLists() const { return noLists_; }
    // What the gravity step of `body` needs: the summed pull of every source
    // but the body itself, in screen axes; the centre of mass it was taken at;
    // and, when they were prepared ahead, the body's scoring checks.
    struct BodyPull {
        core::Vec2 at;
        PullSum sum;
        std::optional<std::span<const ZoneCheck>> zones;
    };
    BodyPull pullOn(HasGravity_PO& body);
    // The same, but only when nothing at all has changed since this late
    // update's batch was read, which is the case for most steps: a handful
    // of comparisons instead of of()'s checks and pullOn()'s. Otherwise
    // false, and the step goes the long way. (Written into the caller's
    // `pull`: returned in an optional, its parts would be put together on
    // the stack and read back wider than written, a stall at every step.)
    bool standingPull(const HasGravity_PO& body, BodyPull& pull) const;
    // The batch this late update's steps take from, while nothing at all has
    // changed since it was read (the checks of standingPull), else nullptr;
    // with the epoch to ask it for.
    const GravityBatch* standingBatch(const core::World& world) const;
    std::uint64_t epoch() const { return epoch_; }
    std::span<const ScoringCentre> centres() const { return centres_; }
    std::uint32_t sourceSlot(std::uint32_t index) const { return slot_[index]; }
    core::Vec2 position(std::uint32_t index) const { return {x_[index], y_[index]}; }

    // The sum taken ahead for `body` in this frame's late update, if one was
    // (read after the phase: the bits every step of the phase used).
    std::optional<PullSum> summedAhead(const HasGravity_PO& body) const;

    const GravityOptions& options() const { return options_; }
    void setOptions(const GravityOptions& options);

    // As the late update begins, the steps are taken ahead from the first
    // orbiting body on: on the pool, they are summed while the instances
    // before it (the stars, the director) take their own steps.
    void phaseBegins(core::World& world, core::Phase phase) override;
    // The batch's pieces read the world's lists: they end first. After a
    // compaction the batch's places mean nothing, and it is dropped.
    void listsChange(core::World& world, core::ListsChange change) override;

    // Where each source list's entries begin and end, in the visiting order.
    using ListBounds = std::array<std::pair<const core::InstanceId*, const core::InstanceId*>, 6>;

private:
    struct Key {
        long frame = -1;
        std::uint64_t destructions = 0;
        std::uint64_t physicsChanges = 0; // the physics world's changes() when last checked
        // Where each source list's entries begin and end: a list that grew,
        // shrank or moved has other bounds.
        ListBounds bounds{};
    };
    static Key keyOf(const core::World& world);
    // Whether the snapshot still describes `world`: the same frame and
    // registries, every source still alive, where it was and as heavy.
    bool current(const core::World& world);
    void rebuild(const core::World& world);
    // Takes the steps of `body` and of every orbiting body after it; with
    // `stepNext`, `body`'s own step is the caller's next.
    void takeAhead(HasGravity_PO& body, bool stepNext);
    SourceArrays arrays() const {
        return {fx_.data(), fy_.data(), fm_.data(), slot_.data(), fx_.size(), slotBits_.data(), slotBits_.size()};
    }

    bool valid_ = false;
    Key key_;
    bool noLists_ = true;
    std::uint64_t epoch_ = 0; // bumped by every rebuild
    bool takenAhead_ = false;
    bool takenEarly_ = false; // as the phase began, and no step has asked of() since
    std::vector<double> x_, y_, m_; // centres of mass and masses as read
    std::vector<float> fx_, fy_, fm_; // the same (and the masses) as the kernel takes them
    std::vector<std::uint32_t> slot_;
    std::vector<std::uint64_t> slotBits_; // slot_ as a bitmap, for the kernels
    std::vector<const core::Instance*> instances_;
    std::vector<ScoringCentre> centres_;

    GravityOptions options_;
    // Before the batch: its pieces may still be running on the pool, and the
    // batch settles them when it ends.
    std::unique_ptr<GravityPool> pool_;
    SpreadPolicy policy_;

    GravityBatch batch_;
    std::uint64_t readAtChanges_ = 0; // the physics world's changes() when the batch was read
};

} // namespace sim
