#include "sim/gravity_sources.h"

#include "core/game.h"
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

// G_Const times a body's mass as the kernel takes it: the product in double,
// rounded once.
float gravityTimesMass(double gConst, double mass) { return static_cast<float>(gConst * mass); }

// Bodies per task handed to the pool: enough to keep a task's overhead small,
// few enough to share the work out evenly.
constexpr std::size_t kBodiesPerTask = 64;

} // namespace

void setGravityOptions(core::World& world, const GravityOptions& options) {
    world.scratch<GravitySources>().setOptions(options);
}

GravityOptions gravityOptions(core::World& world) { return world.scratch<GravitySources>().options(); }

void GravitySources::setOptions(const GravityOptions& options) {
    options_ = options;
    options_.threads = std::max(1u, options_.threads);
    if (pool_ && pool_->threads() != options_.threads) pool_.reset();
}

GravitySources& GravitySources::of(core::World& world) {
    GravitySources& sources = world.scratch<GravitySources>();
    const bool keep = world.phase() == core::Phase::LateUpdate;
    if (keep && sources.valid_ && sources.current(world)) return sources;
    sources.rebuild(world);
    sources.key_ = keyOf(world);
    sources.valid_ = keep;
    return sources;
}

bool GravitySources::current(const core::World& world) {
    if (key_.frame != world.frame()) return false;
    const GameGlobals& g = world.game().globals();
    for (std::size_t l = 0; l < kSourceLists.size(); ++l) {
        const IdList& list = g.*kSourceLists[l];
        if (key_.sizes[l] != list.size() || key_.data[l] != list.data()) return false;
    }
    if (key_.destructions != world.destructions()) {
        // Something died since: only a source's death matters. (Destroyed
        // instances stay in memory until the end of the frame.)
        for (const core::Instance* source : instances_)
            if (!source->alive()) return false;
        key_.destructions = world.destructions();
    }
    return true;
}

GravitySources::Key GravitySources::keyOf(const core::World& world) {
    const GameGlobals& g = world.game().globals();
    Key key{.frame = world.frame(), .destructions = world.destructions()};
    for (std::size_t l = 0; l < kSourceLists.size(); ++l) {
        const IdList& list = g.*kSourceLists[l];
        key.sizes[l] = list.size();
        key.data[l] = list.data();
    }
    return key;
}

void GravitySources::rebuild(const core::World& world) {
    const GameGlobals& g = world.game().globals();
    ++epoch_;
    summedAhead_ = false;
    for (std::vector<float>* v : {&fx_, &fy_, &fm_}) v->clear();
    x_.clear();
    y_.clear();
    slot_.clear();
    instances_.clear();
    centres_.clear();
    noLists_ = true;
    for (auto list : kSourceLists) noLists_ = noLists_ && (g.*list).empty();

    const std::size_t stars = g.planetList.size();
    const std::size_t largeBodies = g.obj3List.size();
    auto add = [&](const core::Instance& source) {
        const core::Vec2 c = source.centreOfMass();
        x_.push_back(c.x);
        y_.push_back(c.y);
        fx_.push_back(static_cast<float>(c.x));
        fy_.push_back(static_cast<float>(c.y));
        fm_.push_back(static_cast<float>(source.mass()));
        slot_.push_back(static_cast<std::uint32_t>(source.id().index()));
        instances_.push_back(&source);
        return static_cast<std::uint32_t>(x_.size() - 1);
    };
    // Every entry of planetList is a live star; the lookup only guards memory.
    for (std::size_t p = 0; p < stars; ++p)
        if (const core::Instance* star = world.get(g.planetList[p])) centres_.push_back({add(*star), p, false});
    // Body lists: dead entries are skipped but keep their positions (slots).
    // Heavy bodies and extra-large planets share their slot base.
    const std::size_t base[6] = {0, 0, 0, stars, stars + largeBodies, stars + largeBodies};
    for (std::size_t l = 1; l < kSourceLists.size(); ++l) {
        const IdList& list = g.*kSourceLists[l];
        for (std::size_t p = 0; p < list.size(); ++p) {
            const core::Instance* body = world.get(list[p]);
            if (body == nullptr) continue;
            const std::uint32_t index = add(*body);
            if (l >= 3) centres_.push_back({index, base[l] + p, true});
        }
    }
}

PullSum GravitySources::pullOn(HasGravity_PO& body, double mass, core::Vec2 at) {
    const std::size_t slot = body.id().index();
    if (valid_ && !summedAhead_) sumAhead(body);
    if (slot < ahead_.size()) {
        const Ahead& a = ahead_[slot];
        if (a.epoch == epoch_ && a.id == body.id().raw() && a.mass == mass && a.x == at.x && a.y == at.y)
            return a.sum;
    }
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    const float gm1 = gravityTimesMass(body.g().G_Const, mass);
    const std::uint32_t self = static_cast<std::uint32_t>(slot);
    float fx = 0, fy = 0;
    sumPulls(arrays(), {&x, &y, &gm1, &self, &fx, &fy, 1}, options_.path);
    return {fx, fy};
}

std::optional<PullSum> GravitySources::summedAhead(const HasGravity_PO& body) const {
    const std::size_t slot = body.id().index();
    if (slot >= ahead_.size() || ahead_[slot].id != body.id().raw() || ahead_[slot].epoch != epoch_ ||
        key_.frame != body.world().frame())
        return std::nullopt;
    return ahead_[slot].sum;
}

void GravitySources::sumAhead(HasGravity_PO& first) {
    summedAhead_ = true;
    batchBodies_.clear();
    bool started = false;
    first.world().forEach<HasGravity_PO>([&](HasGravity_PO& body) {
        started = started || &body == &first;
        if (started) batchBodies_.push_back(&body);
    });
    const std::size_t n = batchBodies_.size();
    for (std::vector<double>* v : {&bx_, &by_, &bmass_}) v->resize(n);
    for (std::vector<float>* v : {&fbx_, &fby_, &bgm1_, &bfx_, &bfy_}) v->resize(n);
    bself_.resize(n);
    const double gConst = first.g().G_Const;
    // The bodies are read here, on the calling thread, not on the pool's: each
    // body's own step reads them again at once and then finds them in this
    // core's cache (read on the pool, the late update took half as long again).
    for (std::size_t i = 0; i < n; ++i) {
        const HasGravity_PO& body = *batchBodies_[i];
        const core::Vec2 at = body.centreOfMass();
        bx_[i] = at.x;
        by_[i] = at.y;
        bmass_[i] = body.mass();
        fbx_[i] = static_cast<float>(at.x);
        fby_[i] = static_cast<float>(at.y);
        bgm1_[i] = gravityTimesMass(gConst, bmass_[i]);
        bself_[i] = static_cast<std::uint32_t>(body.id().index());
    }
    sumBatch(n, [&](std::size_t from, std::size_t to) {
        sumPulls(arrays(),
                 {fbx_.data() + from, fby_.data() + from, bgm1_.data() + from, bself_.data() + from, bfx_.data() + from,
                  bfy_.data() + from, to - from},
                 options_.path);
    });
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t slot = bself_[i];
        if (slot >= ahead_.size()) ahead_.resize(slot + 1);
        ahead_[slot] = {epoch_, batchBodies_[i]->id().raw(), bmass_[i], bx_[i], by_[i], {bfx_[i], bfy_[i]}};
    }
}

void GravitySources::sumBatch(std::size_t bodies, const std::function<void(std::size_t, std::size_t)>& part) {
    const std::size_t tasks = (bodies + kBodiesPerTask - 1) / kBodiesPerTask;
    if (options_.threads == 1 || bodies * x_.size() < options_.parallelFrom || tasks < 2) {
        part(0, bodies);
        return;
    }
    if (!pool_) pool_ = std::make_unique<GravityPool>(options_.threads);
    pool_->run(tasks, [&](std::size_t t) {
        const std::size_t from = t * kBodiesPerTask;
        part(from, std::min(from + kBodiesPerTask, bodies));
    });
}

} // namespace sim
