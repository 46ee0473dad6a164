#pragma once
// The gravity steps of a late update, taken ahead and all at once: as the
// phase begins from its first orbiting body on, and again at a body's first
// step after the sources' snapshot was rebuilt from that body on, the bodies
// in creation order are read, summed and, for the bodies that may score (all
// but asteroids), given their bearings to the scoring centres. The work is
// spread over a thread pool in pieces of kBodiesPerPiece bodies, of which at
// most kZoneBodiesPerPiece take bearings (the costly part: a piece of
// scoring bodies takes many times as long as one of asteroids, and the
// first steps wait for it); each body's sum is taken in the sources' order
// by one thread with the same operations, so neither the thread count nor
// the kernel path changes a single bit of it.
//
// Each body's own step then takes what is its from here (GravitySources
// decides when it still may). While nothing in the physics world has changed
// since the position sync, the pieces read each body where the sync left it,
// in the world's lists: the calling thread only cuts the bodies into pieces
// by their kinds. Else the calling thread reads the bodies first. The pool's
// threads touch only the batch's arrays (writing only their own piece's
// places), the sources' arrays and the sync's list, never an instance or the
// physics world. On the pool, take() returns as soon as it has taken the
// first piece itself and handed out the rest: the steps begin while later
// pieces are still being summed, and a step waits for its body's own piece.
// Until settle(), the sources' arrays must stay as they were given; the
// world's lists, until it calls listsChange().

#include "core/instance.h"
#include "core/world.h"
#include "sim/gravity_kernel.h"
#include "sim/gravity_pool.h"
#include "sim/score_zones.h"

#include <chrono>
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
    // some twenty asteroids. At most eight to a piece keeps short the pieces
    // that the late update's first steps wait for.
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
    // With `firstHere`, this thread takes the first piece itself before it
    // returns (the first step is next); else the pool takes every piece.
    void take(core::World& world, const HasGravity_PO& first, const SourceView& sources, std::uint64_t epoch,
              double gConst, KernelPath path, std::uint64_t physicsChanges, GravityPool* pool, bool firstHere);
    // What was taken for `body` in `epoch`, if anything, once its piece is
    // done. (Inline: every body's step asks.)
    std::optional<Taken> find(const core::Instance& body, std::uint64_t epoch) const;
    // The same for the instance at `listed` in the world's lists (a run's
    // step knows where its body stands).
    [[gnu::always_inline]] std::optional<Taken> findListed(std::size_t listed, std::uint64_t epoch) const;
    // Waits for every piece still running.
    void settle();
    // Settles, and forgets what was taken: find() finds nothing until the
    // next take().
    void drop();
    // Forgets it at once: the pieces that the pool has not begun are never
    // summed (those it has begun are waited for).
    void abandon();
    // Settles, and tells the thread time that the pieces of the last batch
    // taken took in all (of those that ran), once: then zero until the next.
    std::chrono::steady_clock::duration takeWork();

private:
    // What the batch knows of the instance at each place: the places are the
    // world's listed indices from the first body's on, so that a step finds
    // its body's at once.
    enum class Role : std::uint8_t { None, Plain, Scoring }; // Plain: an asteroid, which takes no bearings
    // A body as the calling thread read it (when the sync's reading is stale).
    struct Reading {
        core::Vec2 centre;
        double mass = 0;
        std::uint32_t self = 0;
        bool read = false; // false: destroyed, not taken
    };
    struct ZoneSpan {
        std::uint32_t from = 0, count = 0; // into zones_ of the body's piece
    };
    static constexpr std::size_t kNone = SIZE_MAX;
    // The place of `body` at `hint` or after, or kNone: the steps come in
    // creation order, past the odd instance that is no orbiting body.
    std::size_t placeOf(const core::Instance& body, std::size_t hint) const;
    // (Always inlined: a run of 8000 asteroids asks at every step.)
    [[gnu::always_inline]] std::optional<Taken> at(std::size_t place) const;
    std::size_t pieceOf(std::size_t place) const;
    // The roles, from the kinds in `world`'s lists, and by them the pieces:
    // kBodiesPerPiece bodies each, at most kZoneBodiesPerPiece of them
    // scoring.
    void cutPieces(core::World& world);
    // The bodies as they are now, into readings_ (when the sync's are stale).
    void readBodies(std::uint64_t physicsChanges);
    void takePiece(std::size_t piece);

    // The batch being taken.
    std::uint64_t epoch_ = 0; // 0: none
    SourceView sources_;
    KernelPath path_ = KernelPath::Portable;
    double gConst_ = 0;
    const core::World* world_ = nullptr;
    std::size_t from_ = 0;  // the listed index of place 0
    std::size_t places_ = 0;
    // The pieces read the sync's list (else readings_), and take what it has
    // of `changes_`.
    bool fromSync_ = false;
    const core::World::SyncedBody* synced_ = nullptr; // the sync's list from place 0
    std::uint64_t changes_ = 0;
    GravityPool* running_ = nullptr; // the pool its pieces run on, until settled
    std::size_t pooledFrom_ = 1;     // the first piece on the pool: task t is piece pooledFrom_ + t
    // Written by the steps, on a line of their own: on a line the pool's
    // threads read, every step's write would take it back from them.
    struct alignas(64) Cursor {
        std::size_t next = 0;           // the place the next step is looked for first
        std::size_t piece = 0;          // the piece of the last place asked for
        std::size_t awaited = SIZE_MAX; // the piece last waited for (and done)
    };
    mutable Cursor cursor_;
    std::function<void(std::size_t)> piece_; // takePiece for the pool's tasks

    // By place, written here:
    std::vector<Role> roles_;
    std::vector<Reading> readings_; // only when the pieces do not read the sync's list
    std::vector<std::uint32_t> pieceFrom_; // piece p holds the places [pieceFrom_[p], pieceFrom_[p + 1])
    // By place, written by the pieces, for their own bodies:
    std::vector<std::uint8_t> taken_;
    std::vector<float> sumX_, sumY_;
    std::vector<ZoneSpan> zoneSpans_; // the scoring bodies'
    // By piece, each on lines of its own: the pieces' threads grow them at
    // once, and side by side their ends and capacities would share lines
    // that go back and forth between the threads at every check.
    struct alignas(64) PieceZones {
        std::vector<ZoneCheck> checks;
        std::chrono::steady_clock::duration took{}; // the piece's time, on whichever thread ran it
    };
    std::vector<PieceZones> zones_;
    std::size_t pieces_ = 0; // of the batch being taken
};

inline std::size_t GravityBatch::pieceOf(std::size_t place) const {
    // The steps come in order: mostly the piece of the last step, or the next.
    std::size_t p = cursor_.piece;
    if (place < pieceFrom_[p]) p = 0;
    while (place >= pieceFrom_[p + 1]) ++p;
    cursor_.piece = p;
    return p;
}

inline std::optional<GravityBatch::Taken> GravityBatch::at(std::size_t place) const {
    cursor_.next = place + 1;
    const Role role = roles_[place];
    if (role == Role::None) return std::nullopt;
    const std::size_t piece = pieceOf(place);
    // A piece's first step waits for it, the rest of its bodies find it done.
    if (running_ != nullptr && piece != cursor_.awaited) {
        if (piece >= pooledFrom_) running_->awaitTask(piece - pooledFrom_);
        cursor_.awaited = piece;
    }
    if (taken_[place] == 0) return std::nullopt;
    Taken taken{.at = {}, .mass = 0, .sum = {sumX_[place], sumY_[place]}, .zonesTaken = false, .zones = {}};
    if (fromSync_) {
        const core::World::SyncedBody& synced = world_->syncedBodies()[from_ + place];
        taken.at = synced.centreOfMass;
        taken.mass = synced.mass;
    } else {
        taken.at = readings_[place].centre;
        taken.mass = readings_[place].mass;
    }
    if (role == Role::Scoring) {
        const ZoneSpan span = zoneSpans_[place];
        taken.zonesTaken = true;
        taken.zones = {zones_[piece].checks.data() + span.from, span.count};
    }
    return taken;
}

inline std::optional<GravityBatch::Taken> GravityBatch::findListed(std::size_t listed, std::uint64_t epoch) const {
    if (epoch != epoch_ || epoch == 0 || listed < from_ || listed - from_ >= places_) return std::nullopt;
    return at(listed - from_);
}

inline std::optional<GravityBatch::Taken> GravityBatch::find(const core::Instance& body, std::uint64_t epoch) const {
    if (epoch != epoch_ || epoch == 0) return std::nullopt;
    std::size_t place = cursor_.next;
    if (place >= places_ || &world_->listedAt(from_ + place) != &body) {
        place = placeOf(body, place);
        if (place == kNone) return std::nullopt;
    }
    return at(place);
}

} // namespace sim
