#include "sim/gravity_batch.h"

#include "core/game_globals.h"
#include "core/world.h"
#include "sim/bodies.h"
#include "sim/has_gravity.h"
#include "sim/score_zones.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WHIRLIGO_STREAMED_STORES 1
#endif

namespace sim {
namespace {

// How the calling thread writes the kernel's inputs. When the pool's threads
// read them, each line they read sits in a worker's cache until the next
// frame, and this thread's next write to it must first take it back from
// there: with eight threads that made the read of the bodies take twice as
// long. Streamed (on x86) the stores go past the caches, and the workers take
// the lines from memory, in order, which costs them less. Unspread, they are
// plain stores.
class Stores {
public:
    explicit Stores(bool streamed) : streamed_(streamed) {}
    template <class T>
    void put(T* at, T value) const {
        static_assert(sizeof(T) == 4);
#ifdef WHIRLIGO_STREAMED_STORES
        if (streamed_) {
            _mm_stream_si32(reinterpret_cast<int*>(at), std::bit_cast<int>(value));
            return;
        }
#endif
        *at = value;
    }
    // Orders the streamed stores before whatever hands the lines over.
    void publish() const {
#ifdef WHIRLIGO_STREAMED_STORES
        if (streamed_) _mm_sfence();
#endif
    }

private:
    bool streamed_;
};

} // namespace

// The pool's task t is piece t + 1: piece 0 is the calling thread's own.
GravityBatch::GravityBatch() : piece_([this](std::size_t task) { takePiece(task + 1); }) {}

GravityBatch::~GravityBatch() { settle(); }

void GravityBatch::settle() {
    if (running_ == nullptr) return;
    running_->finish();
    running_ = nullptr;
}

std::size_t GravityBatch::placeOf(const core::Instance& body) const {
    const auto at = std::lower_bound(
        reads_.begin(), reads_.end(), body.creationOrder(),
        [](const Read& read, std::uint64_t order) { return read.body->creationOrder() < order; });
    if (at == reads_.end() || at->body != &body) return kNone;
    return static_cast<std::size_t>(at - reads_.begin());
}

void GravityBatch::awaitPiece(std::size_t piece) const {
    if (piece > 0) running_->awaitTask(piece - 1);
    cursor_.awaited = piece;
}

void GravityBatch::take(core::World& world, const HasGravity_PO& first, const SourceView& sources,
                        std::uint64_t epoch, double gConst, KernelPath path, std::uint64_t physicsChanges,
                        GravityPool* pool) {
    settle();
    const bool spread = pool != nullptr;
    // Room for every instance listed; the records are cut to the bodies read.
    const std::size_t room = world.listedCount();
    reads_.resize(room);
    at_.resize(room);
    mass_.resize(room);
    for (std::vector<float>* v : {&fx_, &fy_, &gm1_, &sumX_, &sumY_}) v->resize(room);
    for (std::vector<std::uint32_t>* v : {&self_, &zoneFrom_, &zoneCount_}) v->resize(room);
    zoneBodies_.clear();
    pieceFrom_.assign(1, 0);
    std::size_t inPiece = 0;
    std::size_t zonesInPiece = 0;
    const Stores inputs(spread);
    // The bodies are read here, on the calling thread. Read on the pool, the
    // bodies' records and physics state would be left shared with other
    // cores, and every later write to them (the forces, the next advance,
    // the position sync) would first have to take them back: the frame took
    // longer with eight threads than with one.
    std::size_t i = 0; // the body's place in the batch
    world.forEachListedFrom<HasGravity_PO, Asteroid_CO>(first, [&](const HasGravity_PO& body,
                                                                  const core::World::SyncedBody& synced,
                                                                  bool asteroid) {
        // What the position sync read, as the body itself would tell while
        // nothing in the physics world has changed since. (A body destroyed
        // since is read too; no step asks for it.) Else the body itself.
        core::Instance::CentreAndMass now;
        std::uint32_t self;
        if (synced.changes == physicsChanges && synced.changes != 0) {
            now = {synced.centreOfMass, synced.mass};
            self = synced.id.index();
        } else {
            if (!body.alive()) return;
            now = body.centreAndMassAsOf(physicsChanges);
            self = body.id().index();
        }
        // Asteroids are made unscored; a body whose has_score is 0 just
        // leaves its checks unused.
        const bool zones = !asteroid;
        if (inPiece == kBodiesPerPiece || (zones && zonesInPiece == kZoneBodiesPerPiece)) {
            pieceFrom_.push_back(static_cast<std::uint32_t>(i));
            inPiece = zonesInPiece = 0;
        }
        ++inPiece;
        zonesInPiece += zones ? 1 : 0;
        // Field by field: put together as one record, it was built on the
        // stack and copied over in wider pieces than it was written in,
        // which stalls every body.
        Read& read = reads_[i];
        read.body = &body;
        at_[i] = now.centre;
        mass_[i] = now.mass;
        read.piece = static_cast<std::uint32_t>(pieceFrom_.size() - 1);
        read.zonesTaken = zones;
        if (zones) zoneBodies_.push_back(static_cast<std::uint32_t>(i));
        inputs.put(&fx_[i], static_cast<float>(now.centre.x));
        inputs.put(&fy_[i], static_cast<float>(now.centre.y));
        inputs.put(&gm1_[i], gravityTimesMass(gConst, now.mass));
        inputs.put(&self_[i], self);
        ++i;
    });
    inputs.publish();
    const std::size_t n = i;
    reads_.resize(n);
    pieceFrom_.push_back(static_cast<std::uint32_t>(n));
    const std::size_t pieces = n == 0 ? 0 : pieceFrom_.size() - 1;
    if (zones_.size() < pieces) zones_.resize(pieces);
    epoch_ = epoch;
    sources_ = sources;
    path_ = path;
    cursor_ = {};
    if (spread && pieces > 0) {
        // The first step needs piece 0 at once, and all that it reads was
        // just written here: taken on the pool, a worker had first to fetch
        // it all from this core, and the first step waited some 15 us for
        // it. So this thread takes it while the pool starts on the rest.
        pool->start(pieces - 1, piece_);
        running_ = pool;
        takePiece(0);
        cursor_.awaited = 0;
    } else {
        for (std::size_t p = 0; p < pieces; ++p) takePiece(p);
    }
}

// The pieces read and write only the batch's arrays (their own places) and
// the sources' arrays.
void GravityBatch::takePiece(std::size_t piece) {
    const SourceView& sources = sources_;
    const std::size_t from = pieceFrom_[piece];
    const std::size_t to = pieceFrom_[piece + 1];
    std::vector<ZoneCheck>& zones = zones_[piece];
    zones.clear();
    // Only the bodies that take zones: the pool's threads keep off the rest
    // of what the calling thread wrote, which it writes again next frame.
    const auto first = std::lower_bound(zoneBodies_.begin(), zoneBodies_.end(), from);
    for (auto it = first; it != zoneBodies_.end() && *it < to; ++it) {
        const std::uint32_t i = *it;
        zoneFrom_[i] = static_cast<std::uint32_t>(zones.size());
        // Every star, and the large bodies within range; never itself.
        const core::Vec2 at = at_[i];
        for (const ScoringCentre& centre : sources.centres) {
            if (sources.arrays.slot[centre.index] == self_[i]) continue;
            const core::Vec2 c{sources.x[centre.index], sources.y[centre.index]};
            if (centre.withinRangeOnly && !(mayBeWithinBodyCentreRange(at, c) && withinBodyCentreRange(at, c)))
                continue;
            zones.push_back({static_cast<std::uint32_t>(centre.slot), zoneBearing(at, c)});
        }
        zoneCount_[i] = static_cast<std::uint32_t>(zones.size() - zoneFrom_[i]);
    }
    sumPulls(sources.arrays,
             {fx_.data() + from, fy_.data() + from, gm1_.data() + from, self_.data() + from, sumX_.data() + from,
              sumY_.data() + from, to - from},
             path_);
}

} // namespace sim
