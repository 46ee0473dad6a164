#pragma once
// A scene for the gravity kernels' tests (the desktop suite and the browser
// build's test under node): sources and bodies as plain arrays.

#include "sim/gravity_kernel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace gravity_test {

// Sources and bodies over a wide range of scales, with the awkward cases
// mixed in: bodies that are sources themselves (once or twice, at their
// entries or away from them), coincident centres, massless and negative-mass
// sources, sources far away and very near.
struct Scene {
    std::vector<float> sx, sy, sm;
    std::vector<std::uint32_t> sid;
    std::vector<std::uint64_t> sidBits;
    std::vector<float> bx, by, gm1;
    std::vector<std::uint32_t> self;

    explicit Scene(std::uint64_t seed, std::size_t sources = 257, std::size_t bodies = 1003) {
        std::mt19937_64 r(seed);
        std::uniform_real_distribution<float> place(-70000, 70000), unit(0, 1);
        for (std::size_t j = 0; j < sources; ++j) {
            sx.push_back(place(r));
            sy.push_back(place(r));
            sm.push_back(std::pow(10.0f, 8 * unit(r) - 1));
            sid.push_back(1000 + j);
        }
        sm[3] = 0;
        sm[5] = -250;
        sx[7] = 1e12f; // very far
        sid[11] = sid[10]; // one slot listed twice
        sx[21] = sy[21] = 0; // near the origin, where tiny offsets can be held
        for (std::size_t i = 0; i < bodies; ++i) {
            bx.push_back(place(r));
            by.push_back(place(r));
            gm1.push_back(std::pow(10.0f, 6 * unit(r) - 2));
            self.push_back(5000 + i);
        }
        // Bodies that are sources: their own entries must drop out.
        for (std::size_t i = 0; i < 40; ++i) {
            const std::size_t j = (i * 37) % sources;
            bx[i] = sx[j];
            by[i] = sy[j];
            self[i] = sid[j];
        }
        self[41] = sid[10]; // listed twice
        bx[42] = sx[20]; // coincident with a source that is not itself
        by[42] = sy[20];
        bx[43] = 1e-13f; // nearly so: d^3 is subnormal, the pull not finite
        by[43] = 0;
        bx[44] = sx[22] + 0.01f; // very near
        by[44] = sy[22];
        bx[45] = 1e-25f; // so near that d^2 is 0
        by[45] = 0;
        self[46] = sid[30]; // a source, away from its entry (read at another time)
        // In eights of bodies that are otherwise no sources: a source away
        // from its entry (48-55), a stranger at a source's centre and one
        // nearly there (56-63).
        self[49] = sid[31];
        bx[57] = sx[23];
        by[57] = sy[23];
        bx[58] = 1e-13f;
        by[58] = 0;
        sim::markSlots(sid, sidBits);
    }
    // With the slots' bitmap, or without it (every body may be a source).
    sim::SourceArrays sources(bool withBits = true) const {
        return {sx.data(), sy.data(), sm.data(), sid.data(), sx.size(), withBits ? sidBits.data() : nullptr,
                withBits ? sidBits.size() : 0};
    }
};

} // namespace gravity_test
