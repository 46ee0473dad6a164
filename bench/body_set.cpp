/*
 * Writes a BodySet as text and reads it back with its finite doubles unchanged. The two functions
 * mirror each other: a header line, a line of world settings ending in the body count, then one
 * line a body, with the fields in the same order on both sides.
 */
#include "bench/body_set.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {
namespace {

constexpr const char* kHeader = "whirligo-bodies 1";

// %a writes the binary value itself, so nothing is rounded: 0.5 typically becomes 0x1p-1.
std::string hex(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// Reads a word and leaves it to strtod, because stream extraction of hexadecimal floats is not
// dependable; the word must be used up to its last character.
bool readDouble(std::istream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end != nullptr && *end == '\0';
}

} // namespace

bool saveBodySet(const BodySet& set, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::trunc);
    out << kHeader << "\n"
        << hex(set.pixelsPerMetre) << " " << set.updatesPerFrame << " " << set.updatesPerSecond << " "
        << set.iterations << " " << hex(set.gConst) << " " << set.bodies.size() << "\n";
    for (const BareBody& b : set.bodies)
        out << hex(b.x) << " " << hex(b.y) << " " << hex(b.vx) << " " << hex(b.vy) << " " << hex(b.radius) << " "
            << hex(b.density) << " " << hex(b.restitution) << " " << hex(b.friction) << " " << hex(b.linearDamping)
            << " " << hex(b.angularDamping) << " " << (b.star ? 1 : 0) << "\n";
    // One test covers the opening and the writes, since a failed stream stays failed; the flush
    // brings out errors still held in the buffer.
    return static_cast<bool>(out.flush());
}

std::optional<BodySet> loadBodySet(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string header;
    if (!std::getline(in, header) || header != kHeader) return std::nullopt;
    BodySet set;
    std::size_t count = 0;
    if (!readDouble(in, set.pixelsPerMetre) || !(in >> set.updatesPerFrame >> set.updatesPerSecond >> set.iterations) ||
        !readDouble(in, set.gConst) || !(in >> count))
        return std::nullopt;
    set.bodies.resize(count);
    for (BareBody& b : set.bodies) {
        int star = 0;
        // This order has to match the one in saveBodySet; swapped fields would load without an
        // error.
        for (double* v : {&b.x, &b.y, &b.vx, &b.vy, &b.radius, &b.density, &b.restitution, &b.friction,
                          &b.linearDamping, &b.angularDamping})
            if (!readDouble(in, *v)) return std::nullopt;
        if (!(in >> star)) return std::nullopt;
        b.star = star != 0;
    }
    return set;
}

} // namespace bench
