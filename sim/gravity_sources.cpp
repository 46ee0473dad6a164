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

} // namespace

const GravitySources& GravitySources::of(core::World& world) {
    GravitySources& sources = world.scratch<GravitySources>();
    const bool keep = world.phase() == core::Phase::LateUpdate;
    if (keep && sources.valid_ && sources.current(world)) return sources;
    sources.rebuild(world);
    sources.key_ = keyOf(world);
    sources.valid_ = keep;
    return sources;
}

bool GravitySources::current(const core::World& world) const {
    if (key_.frame != world.frame() || key_.destructions != world.destructions()) return false;
    const GameGlobals& g = world.game().globals();
    for (std::size_t l = 0; l < kSourceLists.size(); ++l) {
        const IdList& list = g.*kSourceLists[l];
        if (key_.sizes[l] != list.size() || key_.data[l] != list.data()) return false;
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
    x_.clear();
    y_.clear();
    m_.clear();
    instances_.clear();
    centres_.clear();
    bodyIndex_.clear();
    noLists_ = true;
    for (auto list : kSourceLists) noLists_ = noLists_ && (g.*list).empty();

    const std::size_t stars = g.planetList.size();
    const std::size_t largeBodies = g.obj3List.size();
    auto add = [&](const core::Instance& source) {
        const core::Vec2 c = source.centreOfMass();
        x_.push_back(c.x);
        y_.push_back(c.y);
        m_.push_back(source.mass());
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
            bodyIndex_.emplace_back(list[p].raw(), index);
            if (l >= 3) centres_.push_back({index, base[l] + p, true});
        }
    }
    std::sort(bodyIndex_.begin(), bodyIndex_.end());
}

PullSum GravitySources::pullOn(const HasGravity_PO& body, double mass, core::Vec2 at) const {
    const double gm1 = body.g().G_Const * mass;
    PullSum total;
    auto addRange = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        const PullSum part = sumPulls(x_.data() + from, y_.data() + from, m_.data() + from, to - from, gm1, at.x, at.y);
        total.x += part.x;
        total.y += part.y;
    };
    // The body's own entries (there is at most one in practice) split the range.
    const auto own = std::equal_range(bodyIndex_.begin(), bodyIndex_.end(), std::pair{body.id().raw(), std::uint32_t{0}},
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t from = 0;
    for (auto it = own.first; it != own.second; ++it) {
        addRange(from, it->second);
        from = it->second + 1;
    }
    addRange(from, x_.size());
    return total;
}

} // namespace sim
