#pragma once
// The body kinds built on HasGravity_PO (the comet has a header of its own).

#include "sim/has_gravity.h"

namespace sim {

// Small planet, kind code 0.
class Object01_CO : public HasGravity_PO {
public:
    static constexpr core::Kind kKind = core::Kind::Object01_CO;
    core::Kind kind() const override { return kKind; }
};

// Small planet, kind code 1.
class Object02_CO : public HasGravity_PO {
public:
    static constexpr core::Kind kKind = core::Kind::Object02_CO;
    core::Kind kind() const override { return kKind; }
};

// Large planet, kind code 2; an orbit centre.
class Object03_CO : public HasGravity_PO {
public:
    static constexpr core::Kind kKind = core::Kind::Object03_CO;
    core::Kind kind() const override { return kKind; }
};

// Very heavy body, kind code 3; an orbit centre.
class Object04_CO : public HasGravity_PO {
public:
    static constexpr core::Kind kKind = core::Kind::Object04_CO;
    core::Kind kind() const override { return kKind; }
};

// Extra-large planet, kind code 8.
class Satelite_CO : public HasGravity_PO {
public:
    static constexpr core::Kind kKind = core::Kind::Satelite_CO;
    core::Kind kind() const override { return kKind; }
};

// Asteroid, obj_num 10: in no registry, attracts nothing.
class Asteroid_CO : public HasGravity_PO {
public:
    static constexpr core::Kind kKind = core::Kind::Asteroid_CO;
    core::Kind kind() const override { return kKind; }
};

} // namespace sim
