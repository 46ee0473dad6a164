#pragma once
// The gravity steps of a late update, taken ahead and all at once: at a
// body's first step after the sources' snapshot was (re)built, that body and
// every orbiting body after it in creation order are read, summed and, for
// the bodies that may score (all but asteroids), given their bearings to the
// scoring centres. The work is spread over a thread pool in pieces of
// kBodiesPerPiece bodies, of which at most kZoneBodiesPerPiece take bearings
// (the costly part: a piece of 64 scoring bodies took fifteen times as long
// as one of asteroids, and the first steps waited for it); each body's sum is
// taken in the sources' order by
// one thread with the same operations, so neither the thread count nor the
// kernel path changes a single bit of it.
//
// Each body's own step then takes what is its from here (GravitySources
// decides when it still may). The bodies are read on the calling thread; the
// pool's threads touch only the batch's arrays (writing only their own
// piece's sums and zones) and the sources' arrays, never an instance or the
// physics world. On the pool, take() returns as soon as it has taken the
// first piece itself and handed out the rest: the steps begin while later
// pieces are still being summed, and find() waits for the body's own piece.
// Until settle(), the sources' arrays must stay as they were given.

#include "core/instance.h"
#include "sim/gravity_kernel.h"
#include "sim/gravity_pool.h"
#include "sim/score_zones.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sim {

class HasGravity_PO;

struct PullSum {
    double x = 0;
    double y = 0;
};

// A source that is also a scoring centre: its index in the source arrays, the
// slot of its flags, and whether it scores only within range (body centres)
// or at any distance (stars).
struct ScoringCentre {
    std::uint32_t index;
    std::size_t slot;
    bool withinRangeOnly;
};

// The sources as the batch reads them.
struct SourceView {
    SourceArrays arrays;
    const double* x = nullptr; // centres of mass as read (the kernel's are floats)
    const double* y = nullptr;
    std::span<const ScoringCentre> centres;
};

class GravityBatch {
public:
    static constexpr std::size_t kBodiesPerPiece = 64;
    // A body's bearings to its scoring centres cost as much as the sums of
    // some twenty asteroids (on the pool's threads here, 1.2 us against
    // 3.5 us for a piece of 64 sums). At most eight to a piece keeps short
    // the pieces that the late update's first steps wait for; three to a
    // piece were no faster.
    static constexpr std::size_t kZoneBodiesPerPiece = 8;

    GravityBatch();
    ~GravityBatch();
    GravityBatch(const GravityBatch&) = delete;
    GravityBatch& operator=(const GravityBatch&) = delete;

    // What a body's step finds taken ahead for it.
    struct Taken {
        core::Vec2 at; // its centre of mass, as read
        double mass;
        PullSum sum;
        bool zonesTaken; // `zones` are its scoring checks, in the sources' order
        std::span<const ZoneCheck> zones;
    };

    // Reads and sums `first` and every orbiting body after it in `world`'s
    // creation order against `sources` for `epoch`: on `pool` when one is
    // given (the pieces are then still running when it returns), else here
    // and now. `physicsChanges` is the physics world's changes() now.
    // Settles the last batch first.
    void take(core::World& world, const HasGravity_PO& first, const SourceView& sources, std::uint64_t epoch,
              double gConst, KernelPath path, std::uint64_t physicsChanges, GravityPool* pool);
    // What was taken for `body` in `epoch`, if anything, once its piece is
    // done. (Inline: every body's step asks.)
    std::optional<Taken> find(const core::Instance& body, std::uint64_t epoch) const;
    // Waits for every piece still running.
    void settle();

private:
    // A body's record, by its place in the batch (in creation order). The
    // steps come in the batch's order, so each finds its own record at a
    // cursor, next to the one before: a walk along the records rather than a
    // jump into a table by instance slot for every step. A body is known by
    // its address: a batch lasts no longer than its frame, and no instance is
    // freed before the frame ends. Where the body was read lies apart (at_,
    // mass_): an asteroid's step does not look at it, and the records its
    // walk reads are 16 bytes rather than 40 (the late update took some 4%
    // less).
    struct Read {
        const core::Instance* body = nullptr;
        std::uint32_t piece = 0;
        bool zonesTaken = false;
    };
    static constexpr std::size_t kNone = SIZE_MAX;
    // The place of `body` in the batch, or kNone: for a step that does not
    // come next (a body before it in the batch was destroyed, or the step is
    // asked for again).
    std::size_t placeOf(const core::Instance& body) const;
    void takePiece(std::size_t piece);
    void awaitPiece(std::size_t piece) const;

    // The batch being taken.
    std::uint64_t epoch_ = 0; // 0: none
    SourceView sources_;
    KernelPath path_ = KernelPath::Portable;
    GravityPool* running_ = nullptr; // the pool its pieces run on, until settled
    // Written by the steps, on a line of their own: on a line the pool's
    // threads read, every step's write would take it back from them.
    struct alignas(64) Cursor {
        std::size_t next = 0; // the place the next step is looked for first
        std::size_t awaited = SIZE_MAX; // the piece last waited for (and done)
    };
    mutable Cursor cursor_;
    std::function<void(std::size_t)> piece_; // takePiece for the pool's tasks

    // By place in the batch:
    std::vector<Read> reads_;
    std::vector<core::Vec2> at_; // the centre of mass as read
    std::vector<double> mass_;   // and the mass
    std::vector<float> fx_, fy_, gm1_, sumX_, sumY_;
    std::vector<std::uint32_t> self_;
    std::vector<std::uint32_t> pieceFrom_; // piece p holds the places [pieceFrom_[p], pieceFrom_[p + 1])
    std::vector<std::uint32_t> zoneBodies_; // the places that take zones, in order
    // Written by the pieces, for their own places that take zones only.
    std::vector<std::uint32_t> zoneFrom_, zoneCount_; // into zones_ of the body's piece
    std::vector<std::vector<ZoneCheck>> zones_; // by piece
};

inline std::optional<GravityBatch::Taken> GravityBatch::find(const core::Instance& body, std::uint64_t epoch) const {
    if (epoch != epoch_ || epoch == 0) return std::nullopt;
    std::size_t i = cursor_.next;
    if (i >= reads_.size() || reads_[i].body != &body) {
        i = placeOf(body);
        if (i == kNone) return std::nullopt;
    }
    cursor_.next = i + 1;
    const Read& read = reads_[i];
    // The steps come in order: a piece's first one waits for it, the rest
    // of its bodies find it done.
    if (running_ != nullptr && read.piece != cursor_.awaited) awaitPiece(read.piece);
    Taken taken{.at = at_[i], .mass = mass_[i], .sum = {sumX_[i], sumY_[i]}, .zonesTaken = read.zonesTaken, .zones = {}};
    if (read.zonesTaken) taken.zones = {zones_[read.piece].data() + zoneFrom_[i], zoneCount_[i]};
    return taken;
}

} // namespace sim
