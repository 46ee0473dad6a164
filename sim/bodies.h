#pragma once
// The body kinds built on HasGravity_PO (the comet has a header of its own).

#include "sim/has_gravity.h"

namespace sim {

// Small planet, kind code 0.
class Object01_CO : public core::KindOf<Object01_CO, HasGravity_PO, "Object01_CO"> {
public:
};

// Small planet, kind code 1.
class Object02_CO : public core::KindOf<Object02_CO, HasGravity_PO, "Object02_CO"> {
public:
};

// Large planet, kind code 2; an orbit centre.
class Object03_CO : public core::KindOf<Object03_CO, HasGravity_PO, "Object03_CO"> {
public:
};

// Very heavy body, kind code 3; an orbit centre.
class Object04_CO : public core::KindOf<Object04_CO, HasGravity_PO, "Object04_CO"> {
public:
};

// Extra-large planet, kind code 8.
class Satelite_CO : public core::KindOf<Satelite_CO, HasGravity_PO, "Satelite_CO"> {
public:
};

// Asteroid, obj_num 10: in no registry, attracts nothing.
class Asteroid_CO : public core::KindOf<Asteroid_CO, HasGravity_PO, "Asteroid_CO"> {
public:
};

} // namespace sim
