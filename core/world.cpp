#include "core/world.h"

#include "core/game.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace core {

World::World(Game& game, double width_, double height_) : width(width_), height(height_), game_(game) {
    slots_.reserve(1024);
    order_.reserve(1024);
    phases_.reserve(1024);
    kinds_.reserve(1024);
    synced_.reserve(1024);
}

// Leaving a scene ends its instances without their destroy handlers.
World::~World() = default;

long World::frame() const { return game_.frame(); }

// ---- instances ----

void World::adopt(std::unique_ptr<Instance> instance, double x, double y, PhaseSet phases) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.generation += 1; // issued generations start at 1
    instance->world_ = this;
    instance->id_ = InstanceId::make(index, slot.generation);
    instance->order_ = nextOrder_++;
    instance->x = x;
    instance->y = y;
    instance->kindSlot_ = kindSlot(instance->kind());
    for (std::int32_t k = instance->kindSlot_; k >= 0; k = slotParent_[k]) ++kindCounts_[k];
    ++live_;
    // (The lists grow together; any of them moving is news to their readers.)
    if (order_.size() == order_.capacity() || synced_.size() == synced_.capacity())
        listsChange(ListsChange::Move);
    order_.push_back(instance.get());
    phases_.push_back(phases);
    kinds_.push_back(instance->kindSlot_);
    synced_.push_back({.id = instance->id_});
    slot.instance = std::move(instance);
}

Instance* World::get(InstanceId id) const {
    const std::uint32_t index = id.index();
    if (id.generation() == 0 || index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    if (slot.generation != id.generation() || !slot.instance) return nullptr;
    return slot.instance.get();
}

void World::destroy(InstanceId id) {
    Instance* instance = get(id);
    if (instance == nullptr || !instance->alive_) return;
    instance->alive_ = false;
    for (std::int32_t k = instance->kindSlot_; k >= 0; k = slotParent_[k]) --kindCounts_[k];
    --live_;
    ++destructions_;
    // From here on the handle names nothing: lookups, counts and phases skip it.
    Slot& slot = slots_[id.index()];
    graveyard_.push_back(std::move(slot.instance));
    instance->onDestroy();
    if (instance->body_ != 0 && physics_) {
        physics_->destroyBody(instance->body_);
        instance->body_ = 0;
    }
}

std::uint16_t World::kindSlot(Kind kind) {
    if (auto found = kindSlots_.find(kind); found != kindSlots_.end()) return found->second;
    const std::int32_t parent = kind->parent != nullptr ? kindSlot(kind->parent) : -1;
    const auto slot = static_cast<std::uint16_t>(slotParent_.size());
    assert(slot < kMaxKinds && "more kinds than World::kMaxKinds");
    kindSlots_.emplace(kind, slot);
    slotParent_.push_back(parent);
    kindCounts_.push_back(0);
    return slot;
}

std::size_t World::count(Kind kind) const {
    const auto found = kindSlots_.find(kind);
    return found == kindSlots_.end() ? 0 : kindCounts_[found->second];
}

void World::sweep() {
    // Every destroyed instance is in the graveyard until here: with none,
    // there is nothing to sweep out of the walks' lists.
    if (graveyard_.empty()) return;
    listsChange(ListsChange::Compact);
    unlistUnarmed(); // before the destroyed are freed
    // The lists stand as they are up to the first of the destroyed: found by
    // its creation order, which the lists keep, rather than by a look at
    // every instance before it.
    std::uint64_t firstDestroyed = UINT64_MAX;
    for (const auto& destroyed : graveyard_) firstDestroyed = std::min(firstDestroyed, destroyed->order_);
    const auto firstDown = std::lower_bound(order_.begin(), order_.end(), firstDestroyed,
                                            [](const Instance* i, std::uint64_t order) { return i->order_ < order; });
    std::size_t kept = static_cast<std::size_t>(firstDown - order_.begin());
    for (std::size_t i = kept; i < order_.size(); ++i) {
        if (i + kLookAhead < order_.size()) __builtin_prefetch(&order_[i + kLookAhead]->alive_);
        if (!order_[i]->alive()) continue;
        order_[kept] = order_[i];
        phases_[kept] = phases_[i];
        kinds_[kept] = kinds_[i];
        synced_[kept] = synced_[i];
        ++kept;
    }
    order_.resize(kept);
    phases_.resize(kept);
    kinds_.resize(kept);
    synced_.resize(kept);
    for (auto& dead : graveyard_) freeSlots_.push_back(dead->id().index());
    graveyard_.clear();
}

// ---- the frame ----

template <class Handler>
void World::visit(Phase phase, Handler&& handler) {
    beginPhase(phase);
    const PhaseSet bit = phaseBit(phase);
    // Instances created during the phase are appended and visited in it too.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if ((phases_[i] & bit) == 0) continue;
        Instance* instance = order_[i];
        if (instance->alive()) handler(*instance);
    }
}

template <class Part>
void World::timed(double FrameProfile::*slot, Part&& part) {
    if (!profiling_) {
        part();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    part();
    profile_.*slot += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void World::runFrame() {
    if (profiling_) profile_ = {};
    timed(&FrameProfile::earlyUpdate, [this] { visit(Phase::EarlyUpdate, [](Instance& i) { i.onEarlyUpdate(); }); });
    timed(&FrameProfile::alarms, [this] { runAlarms(); });
    timed(&FrameProfile::keys, [this] { runKeys(); });
    timed(&FrameProfile::update, [this] { visit(Phase::Update, [](Instance& i) { i.onUpdate(); }); });
    runPhysics();
    timed(&FrameProfile::lateUpdate, [this] { runLateUpdate(); });
    timed(&FrameProfile::drawing, [this] { runDrawing(); });
    timed(&FrameProfile::sprites, [this] {
        advanceSprites();
        phase_ = Phase::Idle;
        sweep();
    });
}

// As visit() does, but a kind that takes its late update in runs gets each
// run of its instances (alive or not) in one call. Instances created during
// the phase are appended, after every run begun so far.
void World::runLateUpdate() {
    beginPhase(Phase::LateUpdate);
    const PhaseSet bit = phaseBit(Phase::LateUpdate);
    for (std::size_t i = 0; i < order_.size();) {
        askAheadForStep(i);
        if ((phases_[i] & kLateUpdateInRuns) != 0) {
            std::size_t end = i + 1;
            while (end < order_.size() && kinds_[end] == kinds_[i]) ++end;
            order_[i]->onLateUpdateRun(InstanceRun(order_, i, end));
            i = end;
            continue;
        }
        if ((phases_[i] & bit) != 0 && order_[i]->alive()) order_[i]->onLateUpdate();
        ++i;
    }
}

void World::beginPhase(Phase phase) {
    phase_ = phase;
    for (std::size_t i = 0; i < scratch_.size(); ++i) scratch_[i].data->phaseBegins(*this, phase);
}

void World::listsChange(ListsChange change) {
    for (std::size_t i = 0; i < scratch_.size(); ++i) scratch_[i].data->listsChange(*this, change);
}

void World::listArmed(Instance& instance) {
    instance.listedArmed_ = true;
    const auto at = std::upper_bound(armed_.begin(), armed_.end(), instance.order_,
                                     [](std::uint64_t order, const Instance* i) { return order < i->order_; });
    armed_.insert(at, &instance);
}

// An alarm set in an earlier frame counts down by one; reaching 0 runs it. An
// alarm set during this phase (by anyone) waits for the next frame, so the
// instances armed when the phase begins are all it needs to visit.
void World::runAlarms() {
    beginPhase(Phase::Alarms);
    const long now = frame();
    armedWalk_ = armed_;
    for (Instance* instance : armedWalk_) {
        for (int a = 0; a < Instance::kAlarmCount && instance->armed_ != 0 && instance->alive(); ++a) {
            Instance::Alarm& alarm = (*instance->alarms_)[a]; // armed: the alarms are made
            if (alarm.count <= 0 || alarm.setInFrame >= now) continue;
            if (--alarm.count == 0) {
                instance->armed_ &= static_cast<std::uint16_t>(~(1u << a));
                instance->onAlarm(a);
            }
        }
    }
    unlistUnarmed();
}

// Off the list: the instances with no alarm armed, and the destroyed.
void World::unlistUnarmed() {
    std::erase_if(armed_, [](Instance* instance) {
        const bool off = instance->armed_ == 0 || !instance->alive();
        if (off) instance->listedArmed_ = false;
        return off;
    });
}

void World::runKeys() {
    const auto& events = game_.keyEvents();
    if (events.empty()) {
        beginPhase(Phase::Keys);
        return;
    }
    visit(Phase::Keys, [&events](Instance& instance) {
        for (const auto& event : events) {
            if (!instance.alive()) return;
            if (event.down)
                instance.onKeyDown(event.code);
            else
                instance.onKeyUp(event.code);
        }
    });
}

void World::runPhysics() {
    beginPhase(Phase::Physics);
    if (!physics_) return;
    timed(&FrameProfile::physicsAdvance, [this] { physics_->advance(); });
    timed(&FrameProfile::positionSync, [this] {
        listsChange(ListsChange::Rewrite);
        const std::uint64_t changes = physics_->changes();
        syncedAt_ = changes;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            // Of an instance, the sync reads and writes only its second line.
            if (i + kSyncAhead < order_.size())
                __builtin_prefetch(reinterpret_cast<const char*>(order_[i + kSyncAhead]) + Instance::kHotFrom);
            Instance* instance = order_[i];
            if (!instance->alive() || instance->body_ == 0) continue;
            const platform::Physics::BodyState state = physics_->state(instance->body_);
            instance->x = state.position.x;
            instance->y = state.position.y;
            instance->image_angle = -state.angleDeg;
            instance->bodyRead_ = {state.centreOfMass, state.mass, changes};
            SyncedBody& synced = synced_[i];
            synced.centreOfMass = state.centreOfMass;
            synced.mass = state.mass;
            synced.changes = changes;
        }
    });
    timed(&FrameProfile::contacts, [this] { dispatchContacts(); });
}

// Every instance, in creation order, meets each partner it touched during the
// advance once (partners in creation order), while both are still alive.
void World::dispatchContacts() {
    struct Meeting {
        std::uint64_t selfOrder;
        std::uint64_t partnerOrder;
        InstanceId self;
        InstanceId partner;
    };
    std::vector<Meeting> meetings;
    const auto& pairs = physics_->contacts();
    meetings.reserve(pairs.size() * 2);
    for (const auto& pair : pairs) {
        Instance* a = get(InstanceId{pair.a});
        Instance* b = get(InstanceId{pair.b});
        if (a == nullptr || b == nullptr || a == b) continue;
        meetings.push_back({a->order_, b->order_, a->id_, b->id_});
        meetings.push_back({b->order_, a->order_, b->id_, a->id_});
    }
    std::sort(meetings.begin(), meetings.end(), [](const Meeting& l, const Meeting& r) {
        return l.selfOrder != r.selfOrder ? l.selfOrder < r.selfOrder : l.partnerOrder < r.partnerOrder;
    });
    for (const Meeting& m : meetings) {
        Instance* self = get(m.self);
        Instance* partner = get(m.partner);
        if (self == nullptr || partner == nullptr) continue;
        if (self->hasContactHandlerFor(partner->kind())) self->onContact(*partner);
    }
}

void World::runDrawing() {
    platform::Renderer& renderer = game_.canvas().renderer();
    renderer.beginFrame({.view = view,
                         .overlayWidth = game_.overlayWidth(),
                         .overlayHeight = game_.overlayHeight(),
                         .background = background,
                         .backgroundLayer = backgroundLayer,
                         .backgroundTiled = backgroundTiled,
                         .backgroundLayerAlpha = backgroundLayerAlpha,
                         .worldWidth = width,
                         .worldHeight = height});
    Canvas& canvas = game_.canvas();
    canvas.setSpace(platform::Space::World);
    visit(Phase::BackDraw, [](Instance& i) { i.onBackDraw(); });
    visit(Phase::Draw, [](Instance& i) { i.onDraw(); });
    visit(Phase::FrontDraw, [](Instance& i) { i.onFrontDraw(); });
    canvas.setSpace(platform::Space::Overlay);
    visit(Phase::OverlayDraw, [](Instance& i) { i.onOverlayDraw(); });
    visit(Phase::OverlayFrontDraw, [](Instance& i) { i.onOverlayFrontDraw(); });
    canvas.setSpace(platform::Space::World);
    renderer.endFrame();
}

// Every instance's first two lines (its sprite's frame and speed, whether it
// is alive), asked for ahead: the late update and the drawing have pushed
// most of them out of the near caches.
void World::advanceSprites() {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (i + kLookAhead < order_.size()) {
            const char* at = reinterpret_cast<const char*>(order_[i + kLookAhead]);
            __builtin_prefetch(at);
            __builtin_prefetch(at + 64);
        }
        Instance* instance = order_[i];
        if (!instance->alive() || instance->sprite_index == SpriteId::None) continue;
        const int frames = platform::spriteInfo(instance->sprite_index).frames;
        instance->image_index += instance->image_speed;
        if (frames > 0 && instance->image_index >= frames) instance->image_index = std::fmod(instance->image_index, frames);
    }
}

// ---- physics ----

void World::createPhysics(const platform::PhysicsWorldDef& def) {
    physics_ = platform::makeBox2dPhysics(def);
    physics_->setCollisionFilter([this](platform::BodyOwner a, platform::BodyOwner b) { return shouldCollide(a, b); });
}

bool World::shouldCollide(platform::BodyOwner a, platform::BodyOwner b) {
    const Instance* ia = get(InstanceId{a});
    const Instance* ib = get(InstanceId{b});
    if (ia == nullptr || ib == nullptr) return false;
    const std::size_t ka = ia->kindSlot_;
    const std::size_t kb = ib->kindSlot_;
    std::int8_t& cached = collides_[ka * kMaxKinds + kb];
    if (cached == 0) {
        const bool yes = ia->hasContactHandlerFor(ib->kind()) || ib->hasContactHandlerFor(ia->kind());
        cached = yes ? 1 : -1;
        collides_[kb * kMaxKinds + ka] = cached;
    }
    return cached > 0;
}

} // namespace core
