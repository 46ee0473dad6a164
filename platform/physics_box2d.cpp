// The physics seam on Box2D 2.4. Game code speaks pixels, pixels per second,
// degrees and newtons; Box2D speaks metres, metres per second and radians. The
// world's y axis is not flipped, so Box2D's positive (counter-clockwise in its
// own y-up maths) angle is clockwise on the screen, which is what angle()
// reports.
//
// Rules this file keeps, and why:
//
// Mass. The game sets a density per fixture and may set 0 or a negative value.
// We keep that number exactly and report mass as the sum of density * area in
// square metres, so it can be 0 or negative. The motion follows that mass:
// after every change we hand Box2D our exact mass, centre of mass and
// rotational inertia (SetMassData), also where Box2D's own sums would differ
// (negative parts, polygons we had to reshape). Box2D's fixtures therefore all
// carry density 0 and Box2D never sums mass itself: it asserts on negative
// densities, and its own sum (ResetMassData) also asserts when a small shape
// sits far from the body origin and float round-off eats the inertia. Polygon
// areas come from the shoelace formula over the points as given.
//
// Immovable bodies. A body whose total mass is 0 or less (or so small a float
// cannot hold it) is made a Box2D static body: forces are ignored, velocity()
// is 0, setVelocity() is ignored, collisions never push it, only
// setPosition()/setAngle() move it. A body with only chain fixtures has no area
// and is therefore a static barrier. If setDensity() later gives the body a
// positive mass it becomes dynamic again (at rest). A kinematic fixture wins
// over all this: the body moves by its velocity whatever its mass.
//
// Body-wide settings in a fixture template (damping, kinematic, awake) follow
// the most recently added fixture.
//
// Polygons. Box2D polygons are convex with at most b2_maxPolygonVertices (8)
// corners. We take the convex hull of the points (for convex input in order,
// that is the polygon itself) and, above 8 corners, split it into a fan of
// convex pieces sharing its first corner; the pieces cover the hull exactly. A
// concave outline collides as its hull but its mass is still its own area.
//
// Chains are closed loops and block from both sides (see addChain).
//
// Degenerate shapes (radius <= 0, fewer than 3 points far enough apart, no
// area, chains that collapse to fewer than 3 points) get no Box2D fixture at
// all: the handle is valid, keeps its density and counts its (zero or tiny)
// area, but nothing collides with it.
//
// Groups. Fixtures of the same positive group always collide, of the same
// negative group never; everything else asks the game's collision filter, and
// with no filter set nothing collides. Two bodies of the same owner never
// collide. The filter is asked when two fixtures' bounding boxes first overlap
// (Box2D's rule); a changed answer only affects pairs that meet later.
//
// Contacts. contacts() lists each owner pair (a <= b, sorted) that touched in
// any update of the last advance: pairs that began touching in it, pairs that
// stopped touching part-way through it, and pairs still touching at its end.
// Sensors count as touching while they overlap. Box2D only makes contacts when
// at least one of the two bodies is dynamic, so static and kinematic bodies
// never report contacts with each other.
//
// Forces. applyForce() does not hand the force to Box2D: the forces a body
// gets between two advances are summed here (and their torques about the
// centre of mass, taken where the centre was when each force came), and the
// next advance gives the sum to Box2D as one linear and one angular impulse,
// sum * the advance's time, before its first update. Its updates then only
// drift. The velocity change is the one the force held through the advance
// would give, at any update rate; and the frame is one kick then one drift,
// which is symplectic: with the game's pull measured once a frame, an orbit
// keeps its energy, where a force held through the updates would add some
// every turn. Box2D's own world gravity still acts in every update.
//
// Engine limits we live with: a body moves at most b2_maxTranslation (2 m,
// 64 px at 32 px/m) per update, i.e. 3840 px/s at 60 updates per second, and
// polygons carry Box2D's 0.01 m skin (b2_polygonRadius).
//
// Tunnelling. Box2D's continuous pass stops a fast dynamic body where it would
// pass through a static or kinematic one between two updates (it would also
// stop bullets, which we never make); two dynamic bodies it leaves alone. So
// while the world holds no static or kinematic body with a fixture, the pass
// could never stop anything, and the advance leaves it out: the same motion,
// without its walk over every body in every update.

#include "platform/physics.h"
#include "platform/physics_step.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The longest move of one update, as the step stated for prediction has it.
static_assert(b2_maxTranslation == kMaxUpdateTranslationMetres);

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

// Box2D welds polygon corners closer than half the linear slop and asserts on
// chain edges no longer than the slop. We drop points a little further apart
// than that, so no rounding difference can carry a point into those asserts.
constexpr float kWeldDistance = 1.01f * b2_linearSlop;
constexpr float kWeldDistanceSquared = kWeldDistance * kWeldDistance;

// A polygon piece smaller than this (square metres), or thinner than this
// fraction of its extent squared, is treated as having no area. Box2D asserts
// on areas near FLT_EPSILON; both limits stay orders of magnitude above that.
constexpr double kMinPieceArea = double(b2_linearSlop) * double(b2_linearSlop);
constexpr double kMinPieceAreaPerExtentSquared = 1e-5;

// Handles pack a table index (low 20 bits, never 0) with a generation (high
// 12 bits) bumped whenever the slot is freed, so a stale handle misses rather
// than naming whoever took the slot over. Freed slots are reused oldest first
// and only once kMinFreeSlots are waiting, so a handle would need millions of
// frees of other objects before it could alias again.
constexpr unsigned kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;
constexpr std::size_t kMinFreeSlots = 1024;

template <class T>
class SlotTable {
public:
    SlotTable() { slots_.emplace_back(); } // index 0 is never handed out

    // A fresh, reset slot's index, or 0 when the table is full.
    std::uint32_t allocate() {
        std::uint32_t index = 0;
        if (free_.size() > kMinFreeSlots || (!free_.empty() && slots_.size() > kIndexMask)) {
            index = free_.front();
            free_.pop_front();
        } else if (slots_.size() <= kIndexMask) {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        } else {
            return 0;
        }
        Entry& e = slots_[index];
        e.value = T{};
        e.live = true;
        return index;
    }

    void release(std::uint32_t index) {
        Entry& e = slots_[index];
        e.live = false;
        e.generation = (e.generation + 1) & kGenerationMask;
        free_.push_back(index);
    }

    std::uint32_t handle(std::uint32_t index) const {
        return (slots_[index].generation << kIndexBits) | index;
    }

    // Asks early for the slot a handle names. (Always inlined: compiled on
    // its own, GCC finds that a prefetch has no effects and drops the call.)
    [[gnu::always_inline]] void askFor(std::uint32_t handle) const {
        const std::uint32_t index = handle & kIndexMask;
        if (index < slots_.size()) __builtin_prefetch(&slots_[index]);
    }

    // The live slot a handle names, or nullptr.
    T* find(std::uint32_t handle) {
        const std::uint32_t index = handle & kIndexMask;
        if (index == 0 || index >= slots_.size()) return nullptr;
        Entry& e = slots_[index];
        if (!e.live || e.generation != (handle >> kIndexBits)) return nullptr;
        return &e.value;
    }
    const T* find(std::uint32_t handle) const { return const_cast<SlotTable*>(this)->find(handle); }

    T& at(std::uint32_t index) { return slots_[index].value; }
    const T& at(std::uint32_t index) const { return slots_[index].value; }

private:
    struct Entry {
        T value{};
        std::uint32_t generation = 0;
        bool live = false;
    };
    std::vector<Entry> slots_;
    std::deque<std::uint32_t> free_;
};

// Area and its first two moments, in the body's own metres.
struct AreaMoments {
    double area = 0;             // m^2
    double cx = 0, cy = 0;       // centroid
    double polar = 0;            // integral of r^2 dA about the body origin, m^4
};

struct FixtureRecord {
    std::uint32_t body = 0;       // body table index
    std::uint32_t nextOnBody = 0; // fixture table index; 0 ends the list
    BodyOwner owner = 0;          // the body's, kept here for the contact filter
    int group = 0;
    double density = 0;           // as the game set it
    AreaMoments shape;
};

struct BodyRecord {
    b2Body* body = nullptr;
    BodyOwner owner = 0;
    std::uint32_t firstFixture = 0; // fixture table index; 0 ends the list
    bool kinematic = false;
    double mass = 0;                // kg, signed
    double centreX = 0, centreY = 0; // centre of mass, body metres
    // Forces applied since the last advance: their sum (N) and their torque
    // about the centre of mass (N m). `pending` while the body is listed in
    // the world's pushed bodies.
    double forceX = 0, forceY = 0, torque = 0;
    bool pending = false;
    // Static or kinematic with a Box2D fixture: counted in the world's
    // bodies that fast ones could tunnel through.
    bool blocksFastBodies = false;
};

struct Point {
    double x = 0, y = 0;
};

double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace over a closed outline. Taken about the first point to keep the
// round-off small, then moved to the body origin. An outline whose area is only
// round-off (collinear points) has none.
AreaMoments polygonMoments(const std::vector<Point>& pts) {
    AreaMoments m;
    if (pts.size() < 3) return m;
    const Point o = pts.front();
    double twiceArea = 0, sx = 0, sy = 0, sj = 0, extentSquared = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point p{pts[i].x - o.x, pts[i].y - o.y};
        const Point& nq = pts[(i + 1) % pts.size()];
        const Point q{nq.x - o.x, nq.y - o.y};
        const double c = p.x * q.y - q.x * p.y;
        twiceArea += c;
        sx += (p.x + q.x) * c;
        sy += (p.y + q.y) * c;
        sj += (p.x * p.x + p.x * q.x + q.x * q.x + p.y * p.y + p.y * q.y + q.y * q.y) * c;
        extentSquared = std::max(extentSquared, p.x * p.x + p.y * p.y);
    }
    if (!(std::abs(twiceArea) > 1e-12 * extentSquared)) return m;
    const double signedArea = twiceArea / 2;
    const double rx = sx / (6 * signedArea), ry = sy / (6 * signedArea); // about o
    const double area = std::abs(signedArea);
    const double polarAboutO = std::abs(sj / 12);
    const double polarAboutCentroid = polarAboutO - area * (rx * rx + ry * ry);
    m.area = area;
    m.cx = o.x + rx;
    m.cy = o.y + ry;
    m.polar = polarAboutCentroid + area * (m.cx * m.cx + m.cy * m.cy);
    return m;
}

AreaMoments circleMoments(double radius, double cx, double cy) {
    AreaMoments m;
    if (!(radius > 0) || !std::isfinite(radius)) return m;
    m.area = kPi * radius * radius;
    m.cx = cx;
    m.cy = cy;
    m.polar = m.area * (radius * radius / 2 + cx * cx + cy * cy);
    return m;
}

// Strictly convex hull, counter-clockwise in Box2D's frame; collinear and
// repeated points are dropped.
void convexHull(std::vector<Point>& pts, std::vector<Point>& hull) {
    hull.clear();
    std::sort(pts.begin(), pts.end(),
              [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end(),
                          [](Point a, Point b) { return a.x == b.x && a.y == b.y; }),
              pts.end());
    if (pts.size() < 3) {
        hull = pts;
        return;
    }
    hull.resize(2 * pts.size());
    std::size_t k = 0;
    for (const Point& p : pts) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1); // the last point repeats the first
}

// Welds a piece's corners the way Box2D would (every pair, slightly wider) and
// checks what is left has real area. Returns the corner count, 0 if unusable.
int usablePiece(const Point* corners, int count, b2Vec2* out) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 v(static_cast<float>(corners[i].x), static_cast<float>(corners[i].y));
        bool distinct = true;
        for (int j = 0; j < n && distinct; ++j)
            distinct = b2DistanceSquared(v, out[j]) >= kWeldDistanceSquared;
        if (distinct) out[n++] = v;
    }
    if (n < 3) return 0;
    double twiceArea = 0;
    double minX = out[0].x, maxX = out[0].x, minY = out[0].y, maxY = out[0].y;
    for (int i = 0; i < n; ++i) {
        const b2Vec2 p = out[i] - out[0];
        const b2Vec2 q = out[(i + 1) % n] - out[0];
        twiceArea += double(p.x) * q.y - double(q.x) * p.y;
        minX = std::min<double>(minX, out[i].x);
        maxX = std::max<double>(maxX, out[i].x);
        minY = std::min<double>(minY, out[i].y);
        maxY = std::max<double>(maxY, out[i].y);
    }
    const double area = std::abs(twiceArea) / 2;
    const double extentSquared = (maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY);
    if (area < kMinPieceArea || area < kMinPieceAreaPerExtentSquared * extentSquared) return 0;
    return n;
}

// Box2D user data holds our table indices.
std::uint32_t tableIndex(std::uintptr_t userData) { return static_cast<std::uint32_t>(userData); }

float nonNegative(double v) { return v > 0 ? static_cast<float>(v) : 0.0f; }

double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// Box2D keeps positions and velocities in float metres and asserts that they
// are finite: a value beyond float's range (or NaN) is refused here instead.
bool fitsFloat(double v) { return std::abs(v) <= double(std::numeric_limits<float>::max()); }

class Box2dPhysics final : public Physics, private b2ContactFilter, private b2ContactListener {
public:
    explicit Box2dPhysics(const PhysicsWorldDef& def)
        : pixelsPerMetre_(def.pixelsPerMetre > 0 && std::isfinite(def.pixelsPerMetre)
                              ? def.pixelsPerMetre
                              : 32.0),
          iterations_(std::max(1, def.iterations)) {
        const int ups = def.updatesPerSecond > 0 ? def.updatesPerSecond : 60;
        const int fps = def.framesPerSecond > 0 ? def.framesPerSecond : 30;
        // Whole updates per frame; a rate that does not divide evenly rounds.
        updatesPerAdvance_ = std::max(1, (ups + fps / 2) / fps);
        timeStep_ = 1.0f / static_cast<float>(ups);
        advanceTime_ = updatesPerAdvance_ * double(timeStep_);
        world_ = std::make_unique<b2World>(b2Vec2(static_cast<float>(def.gravity.x),
                                                  static_cast<float>(def.gravity.y)));
        // No body is ever at rest here: every one feels gravity every frame,
        // and Box2D's sleeping would zero the velocity of any that moves
        // slower than its tolerance (0.01 m/s) for half a second, freezing
        // slow drifters such as asteroid belts.
        world_->SetAllowSleeping(false);
        // Forces reach Box2D only as impulses at the start of an advance (see
        // Forces above), so its force accumulators stay 0 and clearing them
        // after every update would walk all its bodies for nothing.
        world_->SetAutoClearForces(false);
        world_->SetContactFilter(this);
        world_->SetContactListener(this);
    }

    void setCollisionFilter(CollisionFilter filter) override { filter_ = std::move(filter); }

    BodyId createBody(BodyOwner owner, Vec2 position, double angleDeg) override {
        countChange();
        if (world_->IsLocked() || !fitsFloat(position.x / pixelsPerMetre_) || !fitsFloat(position.y / pixelsPerMetre_))
            return 0;
        const std::uint32_t index = bodies_.allocate();
        if (index == 0) return 0;
        // With no fixtures it has no mass, so it starts static; addFixture
        // gives it its real type.
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.position = toMetres(position);
        bd.angle = static_cast<float>(finiteOr0(angleDeg) * kRadiansPerDegree);
        bd.userData.pointer = index;
        BodyRecord& b = bodies_.at(index);
        b.body = world_->CreateBody(&bd);
        b.owner = owner;
        ++liveBodies_;
        return bodies_.handle(index);
    }

    void destroyBody(BodyId id) override {
        BodyRecord* b = bodies_.find(id);
        if (!b || world_->IsLocked()) return;
        world_->DestroyBody(b->body); // its contacts end outside a step: not recorded
        if (b->blocksFastBodies) --fastBodyBlockers_;
        for (std::uint32_t f = b->firstFixture; f != 0;) {
            const std::uint32_t next = fixtures_.at(f).nextOnBody;
            fixtures_.release(f);
            f = next;
        }
        bodies_.release(id & kIndexMask);
        --liveBodies_;
    }

    FixtureId addFixture(BodyId id, const FixtureDef& def) override {
        countChange();
        BodyRecord* b = bodies_.find(id);
        if (!b || world_->IsLocked()) return 0;
        const std::uint32_t bodyIndex = id & kIndexMask;
        const std::uint32_t index = fixtures_.allocate();
        if (index == 0) return 0;

        FixtureRecord& f = fixtures_.at(index);
        f.body = bodyIndex;
        f.owner = b->owner;
        f.group = def.group;
        f.density = def.density;

        b2FixtureDef fd;
        fd.density = 0; // the mass is ours; see refreshMass
        fd.friction = nonNegative(def.friction);
        fd.restitution = nonNegative(def.restitution);
        fd.isSensor = def.sensor;
        fd.filter.groupIndex = static_cast<int16>(std::clamp(def.group, -32768, 32767));
        fd.userData.pointer = index;

        if (const auto* circle = std::get_if<CircleShape>(&def.shape)) {
            const double r = circle->radius / pixelsPerMetre_;
            const double cx = circle->offset.x / pixelsPerMetre_;
            const double cy = circle->offset.y / pixelsPerMetre_;
            if (std::isfinite(cx) && std::isfinite(cy)) f.shape = circleMoments(r, cx, cy);
            if (f.shape.area > 0) {
                b2CircleShape shape;
                shape.m_radius = static_cast<float>(r);
                shape.m_p.Set(static_cast<float>(cx), static_cast<float>(cy));
                fd.shape = &shape;
                b->body->CreateFixture(&fd);
            }
        } else if (const auto* polygon = std::get_if<PolygonShape>(&def.shape)) {
            toFinitePoints(polygon->points, points_);
            f.shape = polygonMoments(points_); // from the points as given
            for (Point& p : points_) // and the pieces from what Box2D will see
                p = {static_cast<float>(p.x), static_cast<float>(p.y)};
            addPolygonPieces(*b->body, fd);
        } else if (const auto* chain = std::get_if<ChainShape>(&def.shape)) {
            addChain(*b->body, fd, chain->points); // no area, so no mass
        }

        f.nextOnBody = b->firstFixture;
        b->firstFixture = index;
        b->kinematic = def.kinematic;
        b->body->SetLinearDamping(nonNegative(def.linearDamping));
        b->body->SetAngularDamping(nonNegative(def.angularDamping));
        refreshMass(*b);
        b->body->SetAwake(def.awake);
        return fixtures_.handle(index);
    }

    double density(FixtureId id) const override {
        const FixtureRecord* f = fixtures_.find(id);
        return f ? f->density : 0.0;
    }

    void setDensity(FixtureId id, double density) override {
        countChange();
        FixtureRecord* f = fixtures_.find(id);
        if (!f || world_->IsLocked()) return;
        f->density = density;
        refreshMass(bodies_.at(f->body));
    }

    double mass(BodyId id) const override {
        const BodyRecord* b = bodies_.find(id);
        return b ? b->mass : 0.0;
    }

    Vec2 centreOfMass(BodyId id) const override {
        const BodyRecord* b = bodies_.find(id);
        return b ? centreOf(*b) : Vec2{};
    }

    BodyState state(BodyId id) const override {
        const BodyRecord* b = bodies_.find(id);
        if (!b) return {};
        return {toPixels(b->body->GetPosition()), centreOf(*b), angleOf(*b), b->mass};
    }

    Vec2 position(BodyId id) const override {
        const BodyRecord* b = bodies_.find(id);
        return b ? toPixels(b->body->GetPosition()) : Vec2{};
    }

    void setPosition(BodyId id, Vec2 position) override {
        countChange();
        BodyRecord* b = bodies_.find(id);
        if (!b || world_->IsLocked() || !fitsFloat(position.x / pixelsPerMetre_) ||
            !fitsFloat(position.y / pixelsPerMetre_))
            return;
        b->body->SetTransform(toMetres(position), b->body->GetAngle());
    }

    // Not wrapped into a range: a body that has spun twice reports 720.
    double angle(BodyId id) const override {
        const BodyRecord* b = bodies_.find(id);
        return b ? angleOf(*b) : 0.0;
    }

    void setAngle(BodyId id, double angleDeg) override {
        countChange();
        BodyRecord* b = bodies_.find(id);
        if (!b || world_->IsLocked() || !std::isfinite(angleDeg)) return;
        b->body->SetTransform(b->body->GetPosition(),
                              static_cast<float>(angleDeg * kRadiansPerDegree));
    }

    // Box2D's linear velocity is that of the centre of mass.
    Vec2 velocity(BodyId id) const override {
        const BodyRecord* b = bodies_.find(id);
        return b ? toPixels(b->body->GetLinearVelocity()) : Vec2{};
    }

    void setVelocity(BodyId id, Vec2 velocity) override {
        BodyRecord* b = bodies_.find(id);
        if (!b || !fitsFloat(velocity.x / pixelsPerMetre_) || !fitsFloat(velocity.y / pixelsPerMetre_)) return;
        b->body->SetLinearVelocity(toMetres(velocity)); // ignored by static bodies
    }

    // Kept until the next advance (see Forces above). A zero force would
    // only wake a sleeping body for nothing, so it is dropped.
    void applyForce(BodyId id, Vec2 force, Vec2 point) override {
        BodyRecord* b = bodies_.find(id);
        if (!b || (force.x == 0 && force.y == 0) || !std::isfinite(force.x) ||
            !std::isfinite(force.y) || !std::isfinite(point.x) || !std::isfinite(point.y))
            return;
        sumQueued(); // the forces that came before this one are summed first
        // Box2D's rule: the torque about the centre of mass where it is now.
        const b2Vec2 centre = b->body->GetWorldCenter();
        const double rx = point.x / pixelsPerMetre_ - centre.x;
        const double ry = point.y / pixelsPerMetre_ - centre.y;
        push(*b, id, force, rx * force.y - ry * force.x);
    }

    // Queued in the order they come (see queued_), not yet summed.
    void applyForceAtCentre(BodyId id, Vec2 force) override {
        if ((force.x == 0 && force.y == 0) || !std::isfinite(force.x) || !std::isfinite(force.y)) return;
        queued_.push_back({id, force});
    }

    void advance() override {
        countChange();
        applyImpulses();
        world_->SetContinuousPhysics(fastBodyBlockers_ > 0); // see Tunnelling above
        pairs_.clear();
        stepping_ = true;
        for (int i = 0; i < updatesPerAdvance_; ++i) {
            step_ = i;
            world_->Step(timeStep_, iterations_, iterations_);
        }
        stepping_ = false;

        for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) record(c);
        std::sort(pairs_.begin(), pairs_.end());
        pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
        contacts_.clear();
        for (const auto& [a, b] : pairs_) contacts_.push_back({a, b});
    }

    const std::vector<ContactPair>& contacts() const override { return contacts_; }

    std::size_t bodyCount() const override { return liveBodies_; }


private:
    Vec2 centreOf(const BodyRecord& b) const {
        return toPixels(
            b.body->GetWorldPoint(b2Vec2(static_cast<float>(b.centreX), static_cast<float>(b.centreY))));
    }
    static double angleOf(const BodyRecord& b) { return double(b.body->GetAngle()) / kRadiansPerDegree; }

    // Adds the queued forces to their bodies' sums, in the order they came.
    // Bodies destroyed since have left no record to find.
    void sumQueued() {
        for (std::size_t i = 0; i < queued_.size(); ++i) {
            if (i + kAskAhead < queued_.size()) bodies_.askFor(queued_[i + kAskAhead].body);
            const QueuedForce& q = queued_[i];
            if (BodyRecord* b = bodies_.find(q.body)) push(*b, q.body, q.force);
        }
        queued_.clear();
    }

    // Adds a force and its torque to what the body gets at the next advance.
    void push(BodyRecord& b, BodyId id, Vec2 force, double torque) {
        b.torque += torque;
        push(b, id, force);
    }
    // The same for a force at the centre of mass.
    void push(BodyRecord& b, BodyId id, Vec2 force) {
        b.forceX += force.x;
        b.forceY += force.y;
        if (!b.pending) {
            b.pending = true;
            pushed_.push_back(id);
        }
    }

    b2Vec2 toMetres(Vec2 px) const {
        return b2Vec2(static_cast<float>(px.x / pixelsPerMetre_),
                      static_cast<float>(px.y / pixelsPerMetre_));
    }
    Vec2 toPixels(b2Vec2 m) const { return {m.x * pixelsPerMetre_, m.y * pixelsPerMetre_}; }

    // Pixels to metres, dropping NaN and infinite points.
    void toFinitePoints(const std::vector<Vec2>& in, std::vector<Point>& out) const {
        out.clear();
        for (const Vec2& p : in) {
            const double x = p.x / pixelsPerMetre_, y = p.y / pixelsPerMetre_;
            if (std::isfinite(x) && std::isfinite(y)) out.push_back({x, y});
        }
    }

    // Box2D pieces for the polygon in points_ (metres): its hull, or a fan of
    // pieces of the hull when it has more corners than Box2D allows.
    void addPolygonPieces(b2Body& body, b2FixtureDef& fd) {
        convexHull(points_, hull_);
        const std::size_t n = hull_.size();
        if (n < 3) return;
        Point piece[b2_maxPolygonVertices];
        b2Vec2 corners[b2_maxPolygonVertices];
        const auto add = [&](const Point* pts, int count) {
            const int usable = usablePiece(pts, count, corners);
            if (usable == 0) return;
            b2PolygonShape shape;
            shape.Set(corners, usable);
            fd.shape = &shape;
            body.CreateFixture(&fd);
        };
        if (n <= b2_maxPolygonVertices) {
            add(hull_.data(), static_cast<int>(n));
            return;
        }
        constexpr std::size_t kStride = b2_maxPolygonVertices - 2; // new corners per piece
        for (std::size_t i = 1; i + 1 < n; i += kStride) {
            const std::size_t last = std::min(i + kStride, n - 1);
            int count = 0;
            piece[count++] = hull_[0];
            for (std::size_t j = i; j <= last; ++j) piece[count++] = hull_[j];
            add(piece, count);
        }
    }

    void addChain(b2Body& body, b2FixtureDef& fd, const std::vector<Vec2>& points) {
        loop_.clear();
        for (const Vec2& p : points) {
            const double x = p.x / pixelsPerMetre_, y = p.y / pixelsPerMetre_;
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            const b2Vec2 v(static_cast<float>(x), static_cast<float>(y));
            if (loop_.empty() || b2DistanceSquared(loop_.back(), v) > kWeldDistanceSquared)
                loop_.push_back(v);
        }
        // The closing edge runs from the last point back to the first.
        while (loop_.size() > 1 &&
               b2DistanceSquared(loop_.back(), loop_.front()) <= kWeldDistanceSquared)
            loop_.pop_back();
        if (loop_.size() < 3) return;
        // Box2D 2.4 chain edges are one-sided: they only block what is on the
        // side their winding faces. A barrier must block from both sides
        // whichever way round the level lists its points, so it gets one loop
        // each way round.
        for (int pass = 0; pass < 2; ++pass) {
            b2ChainShape shape;
            shape.CreateLoop(loop_.data(), static_cast<int32>(loop_.size()));
            fd.shape = &shape;
            body.CreateFixture(&fd);
            std::reverse(loop_.begin(), loop_.end());
        }
    }

    // The forces summed since the last advance, as one impulse each over the
    // advance's time. Bodies destroyed since have left no record to find.
    // Their Box2D bodies are asked for ahead: the frame since the last
    // advance has pushed them out of the near caches, and with thousands of
    // them, waiting for each in turn would be most of this loop.
    void applyImpulses() {
        sumQueued();
        for (std::size_t i = 0; i < pushed_.size(); ++i) {
            if (i + kAskAhead < pushed_.size()) askForBody(pushed_[i + kAskAhead]);
            const BodyId id = pushed_[i];
            BodyRecord* b = bodies_.find(id);
            if (!b || !b->pending) continue;
            const b2Vec2 impulse(static_cast<float>(b->forceX * advanceTime_),
                                 static_cast<float>(b->forceY * advanceTime_));
            const float angular = static_cast<float>(b->torque * advanceTime_);
            b->forceX = b->forceY = b->torque = 0;
            b->pending = false;
            // Both ignored by static and kinematic bodies; both wake a sleeper.
            if (impulse.x != 0 || impulse.y != 0) b->body->ApplyLinearImpulseToCenter(impulse, true);
            if (angular != 0) b->body->ApplyAngularImpulse(angular, true);
        }
        pushed_.clear();
    }

    // (Always inlined: see SlotTable::askFor.)
    [[gnu::always_inline]] void askForBody(BodyId id) const {
        const BodyRecord* b = bodies_.find(id);
        if (b == nullptr) return;
        const char* at = reinterpret_cast<const char*>(b->body);
        for (std::size_t line = 0; line < (sizeof(b2Body) + 63) / 64; ++line) __builtin_prefetch(at + 64 * line);
    }

    // Recomputes the body's exact mass from its fixtures, picks its type, and
    // hands Box2D that mass. (Changing type makes Box2D sum its fixtures'
    // zero densities, which safely gives a placeholder we then overwrite.)
    void refreshMass(BodyRecord& b) {
        double mass = 0, mx = 0, my = 0, polar = 0;
        for (std::uint32_t i = b.firstFixture; i != 0; i = fixtures_.at(i).nextOnBody) {
            const FixtureRecord& f = fixtures_.at(i);
            const double m = f.density * f.shape.area;
            mass += m;
            mx += m * f.shape.cx;
            my += m * f.shape.cy;
            polar += f.density * f.shape.polar;
        }
        b.mass = mass;
        b.centreX = mass != 0 ? mx / mass : 0.0;
        b.centreY = mass != 0 ? my / mass : 0.0;

        const bool movable = mass >= double(std::numeric_limits<float>::min()) &&
                             std::isfinite(mass) && std::isfinite(polar);
        const b2BodyType type = b.kinematic ? b2_kinematicBody
                                : movable   ? b2_dynamicBody
                                            : b2_staticBody;
        if (b.body->GetType() != type) b.body->SetType(type);
        const bool blocks = type != b2_dynamicBody && b.body->GetFixtureList() != nullptr;
        if (blocks != b.blocksFastBodies) {
            b.blocksFastBodies = blocks;
            blocks ? ++fastBodyBlockers_ : --fastBodyBlockers_;
        }
        if (type != b2_dynamicBody) return;

        b2MassData data;
        data.mass = static_cast<float>(mass);
        data.center.Set(static_cast<float>(b.centreX), static_cast<float>(b.centreY));
        // Box2D wants inertia about the body origin and subtracts m * |c|^2 in
        // float, asserting the rest is positive. Negative-density parts can
        // leave no positive inertia, and a centre far off the origin can lose
        // it to round-off; such a body does not turn (infinite inertia).
        const double aboutCentre = polar - mass * (b.centreX * b.centreX + b.centreY * b.centreY);
        data.I = static_cast<float>(polar);
        const float left = data.I - data.mass * b2Dot(data.center, data.center);
        if (!(aboutCentre > 0) || !(left > 1e-5f * data.I)) data.I = 0;
        b.body->SetMassData(&data);
    }

    // Contact filter: groups decide first, then the game's filter.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        // Box2D asks again every update for overlapping pairs it was told not
        // to collide, so this stays lean.
        const FixtureRecord& a = fixtures_.at(tableIndex(fixtureA->GetUserData().pointer));
        const FixtureRecord& b = fixtures_.at(tableIndex(fixtureB->GetUserData().pointer));
        if (a.owner == b.owner) return false;
        if (a.group == b.group && a.group != 0) return a.group > 0;
        return filter_ && filter_(a.owner, b.owner);
    }

    // Contact listener: only records; the world is locked here.
    void BeginContact(b2Contact* contact) override {
        if (stepping_) record(contact);
    }
    void EndContact(b2Contact* contact) override {
        // Ending in a later update means it touched in the update before, which
        // is part of this advance. Ending in the first update means it last
        // touched in the previous advance, which already reported it. Ends
        // outside a step (destroyed bodies, type changes) are not touches.
        if (stepping_ && step_ > 0) record(contact);
    }

    void record(b2Contact* contact) {
        BodyOwner a = ownerOf(*contact->GetFixtureA());
        BodyOwner b = ownerOf(*contact->GetFixtureB());
        if (b < a) std::swap(a, b);
        pairs_.emplace_back(a, b);
    }

    BodyOwner ownerOf(b2Fixture& fixture) const {
        return fixtures_.at(tableIndex(fixture.GetUserData().pointer)).owner;
    }

    const double pixelsPerMetre_;
    const int iterations_;
    int updatesPerAdvance_ = 2;
    float timeStep_ = 1.0f / 60;
    double advanceTime_ = 1.0 / 30; // seconds: updatesPerAdvance_ * timeStep_

    SlotTable<BodyRecord> bodies_;
    SlotTable<FixtureRecord> fixtures_;
    std::size_t liveBodies_ = 0;
    std::size_t fastBodyBlockers_ = 0; // bodies with blocksFastBodies
    CollisionFilter filter_;
    std::vector<BodyId> pushed_; // bodies with forces waiting for the next advance
    // How many places ahead the walks over pushed_ and queued_ ask for a
    // body: far enough for its lines to arrive in time, near enough that
    // they are still in the cache when the walk gets there.
    static constexpr std::size_t kAskAhead = 64;
    // Forces at the centre of mass, not yet summed. A late update hands over
    // thousands, one a body, and summing them all in one loop at the advance
    // takes far less than a look-up of the body's record in the middle of
    // each body's step. Whatever else adds to the sums adds these first, so
    // a body's sum keeps the order of its forces.
    struct QueuedForce {
        BodyId body;
        Vec2 force;
    };
    std::vector<QueuedForce> queued_;

    bool stepping_ = false;
    int step_ = 0;
    std::vector<std::pair<BodyOwner, BodyOwner>> pairs_; // reused every advance
    std::vector<ContactPair> contacts_;

    // Scratch for building shapes, kept to avoid reallocating.
    std::vector<Point> points_, hull_;
    std::vector<b2Vec2> loop_;

    // Last, so it is destroyed first, while the tables and callbacks it may
    // still point at are alive.
    std::unique_ptr<b2World> world_;
};

} // namespace

std::unique_ptr<Physics> makeBox2dPhysics(const PhysicsWorldDef& def) {
    return std::make_unique<Box2dPhysics>(def);
}

} // namespace platform
