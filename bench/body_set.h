#pragma once
// The bodies of a game world as plain numbers, for stepping them with Box2D
// alone: the yardstick of what a game frame costs on top of the physics it
// needs. Saved as text (hexadecimal floats, exact) so that a separate program
// linked against another build of Box2D can step the very same bodies.

#include <filesystem>
#include <optional>
#include <vector>

namespace bench {

struct BareBody {
    double x = 0, y = 0;   // pixels
    double vx = 0, vy = 0; // pixels per second
    double radius = 0;     // pixels
    double density = 0;
    double restitution = 0;
    double friction = 0;
    double linearDamping = 0;
    double angularDamping = 0;
    bool star = false; // stars pull; everything else is pulled
};

struct BodySet {
    double pixelsPerMetre = 32;
    int updatesPerFrame = 3;
    int updatesPerSecond = 90;
    int iterations = 20;
    double gConst = 0.06673;
    std::vector<BareBody> bodies;
};

bool saveBodySet(const BodySet& set, const std::filesystem::path& path);
std::optional<BodySet> loadBodySet(const std::filesystem::path& path);

} // namespace bench
