#include "sim/gravity_batch.h"

#include "core/game_globals.h"
#include "core/world.h"
#include "sim/bodies.h"
#include "sim/has_gravity.h"
#include "sim/score_zones.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sim {

GravityBatch::GravityBatch() : piece_([this](std::size_t task) { takePiece(pooledFrom_ + task); }) {}

GravityBatch::~GravityBatch() { settle(); }

void GravityBatch::settle() {
    if (running_ == nullptr) return;
    running_->finish();
    running_ = nullptr;
}

void GravityBatch::drop() {
    settle();
    epoch_ = 0;
    places_ = 0;
}

std::chrono::steady_clock::duration GravityBatch::takeWork() {
    settle();
    std::chrono::steady_clock::duration work{};
    for (std::size_t p = 0; p < pieces_; ++p) work += zones_[p].took;
    pieces_ = 0;
    return work;
}

void GravityBatch::abandon() {
    if (running_ != nullptr) running_->abandon();
    running_ = nullptr;
    epoch_ = 0;
    places_ = 0;
}

std::size_t GravityBatch::placeOf(const core::Instance& body, std::size_t hint) const {
    // A few places on, past instances of other kinds between two bodies.
    constexpr std::size_t kNear = 16;
    for (std::size_t place = hint; place < places_ && place < hint + kNear; ++place)
        if (&world_->listedAt(from_ + place) == &body) return place;
    // Else anywhere, by creation order (a step asked for again, or out of turn).
    std::size_t lo = 0, hi = places_;
    const std::uint64_t order = body.creationOrder();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (world_->listedAt(from_ + mid).creationOrder() < order)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < places_ && &world_->listedAt(from_ + lo) == &body ? lo : kNone;
}

void GravityBatch::take(core::World& world, const HasGravity_PO& first, const SourceView& sources,
                        std::uint64_t epoch, double gConst, KernelPath path, std::uint64_t physicsChanges,
                        GravityPool* pool, bool firstHere) {
    settle();
    world_ = &world;
    from_ = world.listedIndexOf(first);
    places_ = world.listedCount() - std::min(from_, world.listedCount());
    // While the physics world is as the sync left it, every body the sync
    // read (each one alive and with a body then) is still as it was read.
    fromSync_ = physicsChanges != 0 && world.syncedAtChanges() == physicsChanges;
    synced_ = world.syncedBodies().data() + from_;
    changes_ = physicsChanges;
    roles_.resize(places_); // every place is given its role
    if (!fromSync_) readings_.resize(places_);
    taken_.resize(places_);
    sumX_.resize(places_);
    sumY_.resize(places_);
    zoneSpans_.resize(places_);
    // Here only the kinds are read (and, when the sync's reading is stale,
    // the bodies): the pieces read the sync's list themselves, each its own
    // part, so that the first step need not wait for this thread to read
    // thousands of entries.
    cutPieces(world);
    if (!fromSync_) readBodies(physicsChanges);
    const std::size_t pieces = places_ == 0 ? 0 : pieceFrom_.size() - 1;
    if (zones_.size() < pieces) zones_.resize(pieces);
    for (std::size_t p = 0; p < pieces; ++p) zones_[p].took = {};
    pieces_ = pieces;
    epoch_ = epoch;
    sources_ = sources;
    path_ = path;
    gConst_ = gConst;
    cursor_ = {};
    if (pool != nullptr && pieces > 1) {
        // When the first step is next, it needs piece 0 at once: this thread
        // takes it while the pool starts on the rest.
        pooledFrom_ = firstHere ? 1 : 0;
        pool->start(pieces - pooledFrom_, piece_);
        running_ = pool;
        if (firstHere) {
            takePiece(0);
            cursor_.awaited = 0;
        }
    } else {
        for (std::size_t p = 0; p < pieces; ++p) takePiece(p);
    }
}

// Asteroids are made unscored, so they take no bearings; a body whose
// has_score is 0 just leaves its checks unused.
void GravityBatch::cutPieces(core::World& world) {
    const core::World::KindMatch match = world.kindMatch<HasGravity_PO, Asteroid_CO>();
    const std::uint16_t* kinds = world.listedKinds().data() + from_;
    // Most of a heavy world's list is asteroids, a piece's worth in a row:
    // those pieces are cut by one comparison, not place by place.
    std::array<std::uint16_t, kBodiesPerPiece> asteroids;
    asteroids.fill(world.kindSlotOf<Asteroid_CO>());
    Role* roles = roles_.data();
    pieceFrom_.assign(1, 0);
    std::size_t inPiece = 0;
    std::size_t zonesInPiece = 0;
    for (std::size_t place = 0; place < places_;) {
        const bool full = inPiece == kBodiesPerPiece;
        if ((full || place == 0) && places_ - place >= kBodiesPerPiece &&
            std::memcmp(kinds + place, asteroids.data(), sizeof asteroids) == 0) {
            if (full) pieceFrom_.push_back(static_cast<std::uint32_t>(place));
            std::memset(roles + place, static_cast<int>(Role::Plain), kBodiesPerPiece);
            inPiece = kBodiesPerPiece;
            zonesInPiece = 0;
            place += kBodiesPerPiece;
            continue;
        }
        const std::uint8_t m = match[kinds[place]];
        const Role role = m == 0 ? Role::None : m == 2 ? Role::Plain : Role::Scoring;
        roles[place++] = role;
        if (role == Role::None) continue;
        const bool zones = role == Role::Scoring;
        if (full || (zones && zonesInPiece == kZoneBodiesPerPiece)) {
            pieceFrom_.push_back(static_cast<std::uint32_t>(place - 1));
            inPiece = zonesInPiece = 0;
        }
        ++inPiece;
        zonesInPiece += zones ? 1 : 0;
    }
    pieceFrom_.push_back(static_cast<std::uint32_t>(places_));
}

void GravityBatch::readBodies(std::uint64_t physicsChanges) {
    for (std::size_t place = 0; place < places_; ++place) {
        if (roles_[place] == Role::None) continue;
        const core::Instance& body = world_->listedAt(from_ + place);
        Reading& reading = readings_[place];
        reading.read = body.alive(); // a body destroyed since is not read
        if (!reading.read) continue;
        const core::Instance::CentreAndMass now = body.centreAndMassAsOf(physicsChanges);
        reading.centre = now.centre;
        reading.mass = now.mass;
        reading.self = body.id().index();
    }
}

// The pieces read only the batch's arrays, the sources' and the sync's list,
// and write only their own places.
void GravityBatch::takePiece(std::size_t piece) {
    const auto began = std::chrono::steady_clock::now();
    const SourceView& sources = sources_;
    const std::size_t from = pieceFrom_[piece];
    const std::size_t to = pieceFrom_[piece + 1];
    std::vector<ZoneCheck>& zones = zones_[piece].checks;
    zones.clear();
    // The kernel's inputs, gathered on this thread's stack: no other thread
    // reads or writes them.
    alignas(64) std::array<float, kBodiesPerPiece> x, y, gm1, sumX, sumY;
    alignas(64) std::array<std::uint32_t, kBodiesPerPiece> self, place;
    std::size_t n = 0;
    for (std::size_t i = from; i < to; ++i) {
        const Role role = roles_[i];
        if (role == Role::None) continue;
        core::Vec2 centre;
        double mass;
        std::uint32_t id;
        if (fromSync_) {
            const core::World::SyncedBody& synced = synced_[i];
            // Not read by the sync (destroyed or without a body then): its
            // step takes its own.
            if (synced.changes != changes_) {
                taken_[i] = 0;
                continue;
            }
            centre = synced.centreOfMass;
            mass = synced.mass;
            id = synced.id.index();
        } else {
            const Reading& reading = readings_[i];
            if (!reading.read) {
                taken_[i] = 0;
                continue;
            }
            centre = reading.centre;
            mass = reading.mass;
            id = reading.self;
        }
        taken_[i] = 1;
        if (role == Role::Scoring) {
            // Every star, and the large bodies within range; never itself.
            ZoneSpan& span = zoneSpans_[i];
            span.from = static_cast<std::uint32_t>(zones.size());
            for (const ScoringCentre& c : sources.centres) {
                if (sources.arrays.slot[c.index] == id) continue;
                const core::Vec2 at{sources.x[c.index], sources.y[c.index]};
                if (c.withinRangeOnly && !(mayBeWithinBodyCentreRange(centre, at) && withinBodyCentreRange(centre, at)))
                    continue;
                zones.push_back({static_cast<std::uint32_t>(c.slot), zoneBearing(centre, at)});
            }
            span.count = static_cast<std::uint32_t>(zones.size() - span.from);
        }
        x[n] = static_cast<float>(centre.x);
        y[n] = static_cast<float>(centre.y);
        gm1[n] = gravityTimesMass(gConst_, mass);
        self[n] = id;
        place[n] = static_cast<std::uint32_t>(i);
        ++n;
    }
    sumPulls(sources.arrays, {x.data(), y.data(), gm1.data(), self.data(), sumX.data(), sumY.data(), n}, path_);
    for (std::size_t k = 0; k < n; ++k) {
        sumX_[place[k]] = sumX[k];
        sumY_[place[k]] = sumY[k];
    }
    zones_[piece].took = std::chrono::steady_clock::now() - began;
}

} // namespace sim
