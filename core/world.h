#pragma once
// The world of the current scene: its instances in creation order, its size,
// view, overlay and background, and its physics world. runFrame() is the list
// of the frame's phases.

#include "core/instance.h"
#include "platform/physics.h"
#include "platform/renderer.h"

#include <array>
#include <cassert>
#include <concepts>
#include <memory>
#include <span>
#include <unordered_map>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace core {

class Game;

// Wall-clock seconds that each part of the last frame took. Kept only while
// profiling is on (benchmarks); otherwise left at zero and never measured.
struct FrameProfile {
    double earlyUpdate = 0;
    double alarms = 0;
    double keys = 0;
    double update = 0;
    double physicsAdvance = 0; // the physics engine's updates of this frame
    double positionSync = 0;   // copying body positions and angles back
    double contacts = 0;       // the contact handlers
    double lateUpdate = 0;
    double drawing = 0;
    double sprites = 0; // advancing sprite frames and sweeping the dead
};

class World;
// What the world is about to do to the lists its listed walks read.
enum class ListsChange {
    Rewrite, // the position sync writes what it reads of every body
    Move,    // a list outgrows its room; every index still names its instance
    Compact, // the sweep drops the destroyed; the later indices move up
};

enum class Phase : std::uint8_t;

// Data that a subsystem keeps per world between calls: the world owns it, so
// it ends with the scene and is never shared between games. One of each
// type (World::scratch<T>()). The world tells it what it is about to do, so
// that work a scratch has handed to other threads can start early or end in
// time.
class WorldScratch {
public:
    virtual ~WorldScratch() = default;
    // Called as each phase of the frame begins, before the first instance's
    // handler.
    virtual void phaseBegins(World& /*world*/, Phase /*phase*/) {}
    // Called before the world rewrites, moves or compacts the lists its
    // listed walks read: a scratch whose threads read them must be done
    // with them first, and after a compaction a listed index it holds names
    // another instance, or none.
    virtual void listsChange(World& /*world*/, ListsChange /*change*/) {}
};

// The phase being run; drawing commands of the draw phases go to their space.
enum class Phase : std::uint8_t {
    Idle,
    EarlyUpdate,
    Alarms,
    Keys,
    Update,
    Physics,
    LateUpdate,
    BackDraw,
    Draw,
    FrontDraw,
    OverlayDraw,
    OverlayFrontDraw,
};

// A set of phases, one bit each.
using PhaseSet = std::uint16_t;
constexpr PhaseSet phaseBit(Phase phase) { return static_cast<PhaseSet>(1u << static_cast<unsigned>(phase)); }
// Beside the phases: the kind takes its late update in runs (onLateUpdateRun).
constexpr PhaseSet kLateUpdateInRuns = 1u << 15;

// The phases in which an instance of kind T does something: those whose
// handler T overrides (itself or in a class between it and Instance), the
// alarms (which count down whatever the kind) and drawing (whose default
// draws the sprite). The walks of the other phases pass over it.
template <class T>
constexpr PhaseSet phasesOf() {
    using Plain = void (Instance::*)();
    using Keyed = void (Instance::*)(int);
    PhaseSet set = phaseBit(Phase::Alarms) | phaseBit(Phase::Draw);
    const auto own = [&set](bool overridden, Phase phase) {
        if (overridden) set |= phaseBit(phase);
    };
    own(!std::is_same_v<decltype(&T::onEarlyUpdate), Plain>, Phase::EarlyUpdate);
    own(!std::is_same_v<decltype(&T::onKeyDown), Keyed> || !std::is_same_v<decltype(&T::onKeyUp), Keyed>,
        Phase::Keys);
    own(!std::is_same_v<decltype(&T::onUpdate), Plain>, Phase::Update);
    own(!std::is_same_v<decltype(&T::onLateUpdate), Plain>, Phase::LateUpdate);
    own(!std::is_same_v<decltype(&T::onBackDraw), Plain>, Phase::BackDraw);
    own(!std::is_same_v<decltype(&T::onFrontDraw), Plain>, Phase::FrontDraw);
    own(!std::is_same_v<decltype(&T::onOverlayDraw), Plain>, Phase::OverlayDraw);
    own(!std::is_same_v<decltype(&T::onOverlayFrontDraw), Plain>, Phase::OverlayFrontDraw);
    using Runs = void (Instance::*)(const InstanceRun&);
    if (!std::is_same_v<decltype(&T::onLateUpdateRun), Runs>) set |= kLateUpdateInRuns | phaseBit(Phase::LateUpdate);
    return set;
}

class World {
public:
    World(Game& game, double width, double height);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Game& game() const { return game_; }

    // ---- instances ----
    // Creates an instance at (x, y); its create handler runs at once.
    template <class T>
    T& create(double x, double y) {
        auto owned = std::make_unique<T>();
        T& instance = *owned;
        adopt(std::move(owned), x, y, phasesOf<T>());
        instance.onCreate();
        return instance;
    }

    Instance* get(InstanceId id) const;
    bool exists(InstanceId id) const { return get(id) != nullptr; }
    // The live instance `id` names if it is a T (or built on T), else nullptr.
    template <IsKind T>
    T* find(InstanceId id) const {
        Instance* instance = get(id);
        if (instance == nullptr || !isKindOf(instance->kind(), T::kKind)) return nullptr;
        return static_cast<T*>(instance);
    }
    void destroy(InstanceId id);

    // Live instances of a kind and of the kinds built on it.
    std::size_t count(Kind kind) const;
    template <IsKind T>
    std::size_t count() const { return count(T::kKind); }
    // The first live T in creation order, or nullptr.
    template <IsKind T>
    T* first() {
        const std::uint16_t kind = kindSlot(T::kKind);
        for (std::size_t i = 0; i < order_.size(); ++i)
            if (slotIsKindOf(kinds_[i], kind) && order_[i]->alive()) return static_cast<T*>(order_[i]);
        return nullptr;
    }

    // Calls f(T&) for every live T in creation order (including instances
    // created during the walk).
    template <IsKind T, class F>
    void forEach(F&& f) {
        // By the world's kind slots, not kind(): the slot lies beside
        // alive(), and a walk over thousands of instances spares itself a
        // call through each one's table.
        static_assert(!std::is_same_v<T, Instance>, "forEachInstance() walks every instance");
        const std::uint16_t kind = kindSlot(T::kKind);
        for (std::size_t i = 0; i < order_.size(); ++i) {
            // Most instances are only looked at: ask ahead for the line the
            // look reads.
            if (i + kLookAhead < order_.size()) __builtin_prefetch(&order_[i + kLookAhead]->alive_);
            Instance* instance = order_[i];
            if (instance->alive() && slotIsKindOf(instance->kindSlot_, kind)) f(static_cast<T&>(*instance));
        }
    }
    // What the last position sync read of an instance's body, kept beside
    // the creation order: its centre of mass and mass as of the physics
    // world's changes() `changes` (0: never read); and the instance's id,
    // set when it is made (the sync need not touch the line it lies on).
    struct SyncedBody {
        Vec2 centreOfMass;
        double mass = 0;
        std::uint64_t changes = 0;
        InstanceId id;
    };
    // Where `instance` stands in the walks' lists (listedCount() if it is
    // not listed). The lists keep creation order and change only by
    // appending until the sweep at the end of the frame.
    std::size_t listedIndexOf(const Instance& instance) const {
        std::size_t i = 0;
        while (i < order_.size() && order_[i] != &instance) ++i;
        return i;
    }
    const Instance& listedAt(std::size_t listed) const { return *order_[listed]; }
    // The kind slot of every listed instance, destroyed or not, by listed
    // index: for a walk over thousands of bodies that needs only their
    // kinds, it reads this list in order rather than a line of every
    // instance. Other threads may read it until the world calls
    // listsChange() on the scratch that lent it them.
    std::span<const std::uint16_t> listedKinds() const { return kinds_; }
    // What each kind slot is to such a walk: 1 a T, 2 a T that is also a
    // Marked, 0 neither. (Looked up once for each slot rather than along
    // each instance's chain of parents.)
    static constexpr std::size_t kMaxKinds = 128;
    using KindMatch = std::array<std::uint8_t, kMaxKinds>;
    template <IsKind T, IsKind Marked>
    KindMatch kindMatch() {
        const std::uint16_t kind = kindSlot(T::kKind);
        const std::uint16_t mark = kindSlot(Marked::kKind);
        KindMatch match{};
        for (std::size_t slot = 0; slot < slotParent_.size(); ++slot) {
            const auto s = static_cast<std::int32_t>(slot);
            match[slot] = slotIsKindOf(s, kind) ? (slotIsKindOf(s, mark) ? 2 : 1) : 0;
        }
        return match;
    }
    // The slot that listedKinds() gives for an instance of kind T itself.
    template <IsKind T>
    std::uint16_t kindSlotOf() {
        return kindSlot(T::kKind);
    }
    // What the sync read, by listed index. Other threads may read it until
    // the world calls listsChange() on the scratch that lent it them.
    std::span<const SyncedBody> syncedBodies() const { return synced_; }
    // The physics world's changes() at the last position sync (0: none
    // yet). While it is still the physics world's count, every body the
    // sync read is as it was read.
    std::uint64_t syncedAtChanges() const { return syncedAt_; }
    // How many instances the walks list now: the live and those destroyed
    // this frame.
    std::size_t listedCount() const { return order_.size(); }
    // Calls f(Instance&) for every live instance in creation order.
    template <class F>
    void forEachInstance(F&& f) {
        for (std::size_t i = 0; i < order_.size(); ++i)
            if (order_[i]->alive()) f(*order_[i]);
    }
    std::size_t liveCount() const { return live_; }
    // Destructions since the world began: whatever holds on to instances
    // across calls (a cache) knows from this whether any of them may be gone.
    std::uint64_t destructions() const { return destructions_; }

    // The world's scratch of type T, made on first use. (A few types at
    // most: found by a look at each.)
    template <std::derived_from<WorldScratch> T>
    T& scratch() {
        for (const Scratch& held : scratch_)
            if (*held.type == typeid(T)) return static_cast<T&>(*held.data);
        scratch_.push_back({&typeid(T), std::make_unique<T>()});
        return static_cast<T&>(*scratch_.back().data);
    }

    // ---- the frame ----
    void runFrame();
    Phase phase() const { return phase_; }
    long frame() const;

    // Times every part of each frame into profile() from now on (or stops).
    void setProfiling(bool on) { profiling_ = on; }
    const FrameProfile& profile() const { return profile_; }

    // ---- scene properties ----
    double width = 0;
    double height = 0;
    platform::View view;
    Colour background = platform::kBlack;
    SpriteId backgroundLayer = SpriteId::Starfield_S;
    bool backgroundTiled = true;
    double backgroundLayerAlpha = 0;

    // ---- physics ----
    void createPhysics(const platform::PhysicsWorldDef& def);
    platform::Physics* physics() const { return physics_.get(); }

    // Whether the physics world should let two owners collide when their groups
    // decide nothing: either kind has a contact handler for the other.
    bool shouldCollide(platform::BodyOwner a, platform::BodyOwner b);

private:
    struct Slot {
        std::unique_ptr<Instance> instance;
        std::uint32_t generation = 0;
    };

    void adopt(std::unique_ptr<Instance> instance, double x, double y, PhaseSet phases);
    friend class Instance; // lists itself when it arms an alarm
    void listArmed(Instance& instance);
    void unlistUnarmed();
    void runAlarms();
    void runKeys();
    void runPhysics();
    void dispatchContacts();
    void runDrawing();
    void advanceSprites();
    void sweep();
    // How many instances ahead forEach asks for the line its look reads: far
    // enough that the line has come by the time the walk gets there.
    static constexpr std::size_t kLookAhead = 48;
    template <class Handler>
    void visit(Phase phase, Handler&& handler);
    // The physics advance leaves few instances in the near caches, so the
    // walks right after it (the position sync, the late update) wait on
    // memory at every instance. Asking early for the instance a few places
    // on hides much of that wait. (The walks before the advance find the
    // instances near at hand; asking there only costs.) The sync asks for
    // the one line it touches, kSyncAhead places on; the late update for
    // the lines a step reads, at every instance and at the start of every
    // run (a run asks ahead within itself).
    // (Always inlined: see prefetchInstance.)
    [[gnu::always_inline]] void askAheadForStep(std::size_t i) const {
        constexpr std::size_t kAhead = 16;
        if (i + kAhead < order_.size()) prefetchForStep(order_[i + kAhead]);
    }
    static constexpr std::size_t kSyncAhead = 32;
    void runLateUpdate();
    // Runs `part`, adding its wall-clock time to `slot` while profiling.
    template <class Part>
    void timed(double FrameProfile::*slot, Part&& part);

    Game& game_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Instance*> order_; // creation order; dead entries swept after the frame
    // Beside order_, the phases of each instance's kind (phasesOf): a walk
    // passes over most of the thousands of asteroids of a heavy world
    // without touching them.
    std::vector<PhaseSet> phases_;
    // And the kind slot of each: the late update finds a kind's runs without
    // touching its instances.
    std::vector<std::uint16_t> kinds_;
    // And what the position sync read of each (see forEachListed).
    std::vector<SyncedBody> synced_;
    std::uint64_t syncedAt_ = 0;
    void listsChange(ListsChange change);
    // The instances that have armed an alarm since they were last found with
    // none, in creation order: the alarm phase visits these (a few dozen)
    // rather than every instance. armedWalk_ is the phase's copy of it.
    std::vector<Instance*> armed_, armedWalk_;
    std::vector<std::unique_ptr<Instance>> graveyard_; // destroyed this frame
    // Kinds get a dense slot per world the first time one of them (or a kind
    // built on them) is created, so the hot paths index arrays, not maps.
    std::uint16_t kindSlot(Kind kind);
    // True when the kind of `slot` is that of `ancestor` or built on it.
    bool slotIsKindOf(std::int32_t slot, std::int32_t ancestor) const {
        for (; slot >= 0; slot = slotParent_[static_cast<std::size_t>(slot)])
            if (slot == ancestor) return true;
        return false;
    }
    std::unordered_map<Kind, std::uint16_t> kindSlots_;
    std::vector<std::int32_t> slotParent_; // -1 at the root
    std::vector<std::size_t> kindCounts_;  // live instances of the slot's kind and of kinds built on it
    std::size_t live_ = 0;
    std::uint64_t destructions_ = 0;
    struct Scratch {
        const std::type_info* type;
        std::unique_ptr<WorldScratch> data;
    };
    std::vector<Scratch> scratch_;
    void beginPhase(Phase phase);
    std::uint64_t nextOrder_ = 1;
    Phase phase_ = Phase::Idle;
    bool profiling_ = false;
    FrameProfile profile_;
    std::unique_ptr<platform::Physics> physics_;
    std::vector<std::int8_t> collides_ = std::vector<std::int8_t>(kMaxKinds * kMaxKinds); // 0 unknown, 1 yes, -1 no

    friend class Instance;
};

} // namespace core
