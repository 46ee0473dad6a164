#include "sim/gravity_sources.h"

#include "core/game.h"
#include "platform/physics.h"
#include "sim/has_gravity.h"

#include <algorithm>

namespace sim {
namespace {

using core::GameGlobals;
using core::IdList;

// The source lists in the order the gravity step visits them.
constexpr std::array<IdList GameGlobals::*, 6> kSourceLists{
    &GameGlobals::planetList, &GameGlobals::obj1List, &GameGlobals::obj2List,
    &GameGlobals::obj3List,   &GameGlobals::obj4List, &GameGlobals::obj5List,
};

GravitySources::ListBounds listBounds(const GameGlobals& g) {
    GravitySources::ListBounds bounds;
    for (std::size_t l = 0; l < kSourceLists.size(); ++l) {
        const IdList& list = g.*kSourceLists[l];
        bounds[l] = {list.data(), list.data() + list.size()};
    }
    return bounds;
}

// Spelled out list by list, and inlined: this runs at every body's step. The
// same lists in the same order as kSourceLists.
[[gnu::always_inline]] inline bool sameBounds(const GravitySources::ListBounds& bounds, const GameGlobals& g) {
    const auto same = [](const std::pair<const core::InstanceId*, const core::InstanceId*>& b, const IdList& list) {
        return b.first == list.data() && b.second == list.data() + list.size();
    };
    return same(bounds[0], g.planetList) && same(bounds[1], g.obj1List) && same(bounds[2], g.obj2List) &&
           same(bounds[3], g.obj3List) && same(bounds[4], g.obj4List) && same(bounds[5], g.obj5List);
}

std::uint64_t physicsChanges(const core::World& world) { return world.physics() ? world.physics()->changes() : 0; }

} // namespace

void setGravityOptions(core::World& world, const GravityOptions& options) {
    world.scratch<GravitySources>().setOptions(options);
}

GravityOptions gravityOptions(core::World& world) { return world.scratch<GravitySources>().options(); }

void GravitySources::setOptions(const GravityOptions& options) {
    options_ = options;
    options_.threads = std::max(1u, options_.threads);
    if (pool_ && pool_->threads() != options_.threads) {
        batch_.settle();
        pool_.reset();
    }
}

GravitySources& GravitySources::of(core::World& world) {
    GravitySources& sources = world.scratch<GravitySources>();
    const bool keep = world.phase() == core::Phase::LateUpdate;
    if (sources.takenEarly_) {
        // The first call since the batch was taken as the phase began: if
        // anything has changed since, the steps from here on get a batch
        // taken now (as they would have without the early one) rather than
        // each going the long way.
        sources.takenEarly_ = false;
        if (!keep || !sources.standingBatch(world)) {
            sources.batch_.abandon(); // what the pool has not summed yet is not summed at all
            sources.valid_ = false;
        }
    }
    if (keep && sources.valid_ && sources.current(world)) return sources;
    sources.rebuild(world);
    sources.key_ = keyOf(world);
    sources.valid_ = keep;
    return sources;
}

bool GravitySources::current(const core::World& world) {
    const core::Game& game = world.game();
    if (key_.frame != game.frame() || !sameBounds(key_.bounds, game.globals())) return false;
    if (key_.destructions != world.destructions()) {
        // Something died since: only a source's death matters. (Destroyed
        // instances stay in memory until the end of the frame.)
        for (const core::Instance* source : instances_)
            if (!source->alive()) return false;
        key_.destructions = world.destructions();
    }
    if (key_.physicsChanges != physicsChanges(world)) {
        // Something may have moved or changed its mass since: only a
        // source's move or mass matters.
        for (std::size_t i = 0; i < instances_.size(); ++i)
            if (instances_[i]->centreOfMass() != core::Vec2{x_[i], y_[i]} || instances_[i]->mass() != m_[i])
                return false;
        key_.physicsChanges = physicsChanges(world);
    }
    return true;
}

GravitySources::Key GravitySources::keyOf(const core::World& world) {
    const GameGlobals& g = world.game().globals();
    return {.frame = world.frame(),
            .destructions = world.destructions(),
            .physicsChanges = physicsChanges(world),
            .bounds = listBounds(g)};
}

void GravitySources::rebuild(const core::World& world) {
    const GameGlobals& g = world.game().globals();
    batch_.settle(); // its pieces read the arrays rebuilt here
    ++epoch_;
    takenAhead_ = false;
    instances_.clear();
    centres_.clear();
    noLists_ = true;
    for (auto list : kSourceLists) noLists_ = noLists_ && (g.*list).empty();

    // First who the sources are, then (with their lines asked for all at
    // once) what they are: looked up and read one by one, each source would
    // wait for its slot and then for its instance.
    const std::size_t stars = g.planetList.size();
    const std::size_t largeBodies = g.obj3List.size();
    // Every entry of planetList is a live star; the lookup only guards memory.
    for (std::size_t p = 0; p < stars; ++p)
        if (const core::Instance* star = world.get(g.planetList[p])) {
            centres_.push_back({static_cast<std::uint32_t>(instances_.size()), p, false});
            instances_.push_back(star);
        }
    // Body lists: dead entries are skipped but keep their positions (slots).
    // Heavy bodies and extra-large planets share their slot base.
    const std::size_t base[6] = {0, 0, 0, stars, stars + largeBodies, stars + largeBodies};
    for (std::size_t l = 1; l < kSourceLists.size(); ++l) {
        const IdList& list = g.*kSourceLists[l];
        for (std::size_t p = 0; p < list.size(); ++p) {
            const core::Instance* body = world.get(list[p]);
            if (body == nullptr) continue;
            if (l >= 3) centres_.push_back({static_cast<std::uint32_t>(instances_.size()), base[l] + p, true});
            instances_.push_back(body);
        }
    }
    for (const core::Instance* source : instances_) core::prefetchInstance(source);
    const std::size_t n = instances_.size();
    for (std::vector<double>* v : {&x_, &y_, &m_}) v->resize(n);
    for (std::vector<float>* v : {&fx_, &fy_, &fm_}) v->resize(n);
    slot_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const core::Instance& source = *instances_[i];
        const auto [c, mass] = source.centreAndMass(); // one look at the physics world, not two
        x_[i] = c.x;
        y_[i] = c.y;
        m_[i] = mass;
        fx_[i] = static_cast<float>(c.x);
        fy_[i] = static_cast<float>(c.y);
        fm_[i] = static_cast<float>(mass);
        slot_[i] = static_cast<std::uint32_t>(source.id().index());
    }
    markSlots(slot_, slotBits_);
}

const GravityBatch* GravitySources::standingBatch(const core::World& world) const {
    // Nothing has changed since the batch was read: not the frame, not a
    // registry, nobody has died and nothing in the physics world has moved or
    // changed its mass. Then the snapshot is as current as it was then, and
    // so is what was taken for each body.
    if (!valid_ || !takenAhead_ || world.phase() != core::Phase::LateUpdate || key_.frame != world.frame() ||
        key_.destructions != world.destructions() || physicsChanges(world) != readAtChanges_ ||
        !sameBounds(key_.bounds, world.game().globals()))
        return nullptr;
    return &batch_;
}

bool GravitySources::standingPull(const HasGravity_PO& body, BodyPull& pull) const {
    const GravityBatch* batch = standingBatch(body.world());
    if (batch == nullptr) return false;
    const std::optional<GravityBatch::Taken> taken = batch->find(body, epoch_);
    if (!taken) return false;
    pull.at = taken->at;
    pull.sum = taken->sum;
    if (taken->zonesTaken)
        pull.zones.emplace(taken->zones.data(), taken->zones.size());
    else
        pull.zones.reset();
    return true;
}

GravitySources::BodyPull GravitySources::pullOn(HasGravity_PO& body) {
    if (valid_ && !takenAhead_) takeAhead(body, true);
    if (const std::optional<GravityBatch::Taken> ahead = batch_.find(body, epoch_)) {
        const GravityBatch::Taken& taken = *ahead;
        const auto zones = taken.zonesTaken ? std::optional(taken.zones) : std::nullopt;
        // Nothing in the physics world has changed since the batch was read:
        // the body is where it was, with the mass it had.
        if (physicsChanges(body.world()) == readAtChanges_) return {taken.at, taken.sum, zones};
        if (body.mass() == taken.mass && body.centreOfMass() == taken.at) return {taken.at, taken.sum, zones};
    }
    const double mass = body.mass();
    const core::Vec2 at = body.centreOfMass();
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    const float gm1 = gravityTimesMass(body.g().G_Const, mass);
    const std::uint32_t self = static_cast<std::uint32_t>(body.id().index());
    float fx = 0, fy = 0;
    sumPulls(arrays(), {&x, &y, &gm1, &self, &fx, &fy, 1}, options_.path);
    return {at, {fx, fy}, std::nullopt};
}

std::optional<PullSum> GravitySources::summedAhead(const HasGravity_PO& body) const {
    if (key_.frame != body.world().frame()) return std::nullopt;
    const std::optional<GravityBatch::Taken> taken = batch_.find(body, epoch_);
    return taken ? std::optional(taken->sum) : std::nullopt;
}

void GravitySources::phaseBegins(core::World& world, core::Phase phase) {
    if (phase != core::Phase::LateUpdate) return;
    HasGravity_PO* first = world.first<HasGravity_PO>();
    if (first == nullptr) return;
    of(world); // rebuilt for the phase
    if (noLists_ || !valid_ || takenAhead_) return;
    takeAhead(*first, false);
    takenEarly_ = true;
}

void GravitySources::listsChange(core::World&, core::ListsChange change) {
    batch_.settle();
    if (change == core::ListsChange::Compact) batch_.drop();
}

void GravitySources::takeAhead(HasGravity_PO& first, bool stepNext) {
    takenAhead_ = true;
    core::World& world = first.world();
    readAtChanges_ = physicsChanges(world);
    const SourceView view{arrays(), x_.data(), y_.data(), centres_};
    policy_.record(batch_.takeWork()); // the last batch's
    const bool spread = options_.threads > 1 && (options_.spread == Spread::Always
                                                     ? true
                                                     : policy_.spread(SpreadPolicy::Clock::now()));
    if (spread && !pool_) pool_ = std::make_unique<GravityPool>(options_.threads);
    batch_.take(world, first, view, epoch_, first.g().G_Const, options_.path, readAtChanges_,
                spread ? pool_.get() : nullptr, stepNext);
}

} // namespace sim
