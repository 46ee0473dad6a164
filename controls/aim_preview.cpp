#include "controls/aim_preview.h"

#include "controls/launch.h"
#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"
#include "core/gravity_law.h"
#include "platform/physics_step.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace controls {
namespace {

// Four seconds ahead, at 30 frames a second: most of a close orbit.
constexpr int kPreviewFrames = 120;
// How near a path may come to a source, as a share of its sprite's side: a
// star's disc is 50 of its 160-pixel sprite (its radius), a body's a little
// less than its own.
constexpr double kReachShare = 0.3125;
// The comet is the one launchable kind with linear damping (its fixture's).
constexpr double kCometCode = 9;
constexpr double kCometDamping = 0.1;

// The path's look: bright at the finger, fading out ahead, 2 pixels wide, with
// a mark at each whole second.
constexpr platform::Colour kNear = platform::makeColour(170, 230, 255);
constexpr platform::Colour kFar = platform::makeColour(50, 90, 140);
constexpr double kLinePixels = 2;
constexpr double kMarkPixels = 4;

// The acceleration toward the sources, in metres per second squared (the
// law's force on a unit mass); `reached` when `at` is within one's reach.
Vec2 pull(Vec2 at, std::span<const GravitySource> sources, double g, bool& reached) {
    Vec2 acceleration;
    for (const GravitySource& s : sources) {
        const core::PullTerm<double> term = core::pullTerm(s.at.x - at.x, s.at.y - at.y, g, s.mass);
        if (term.d <= s.radius || !(term.d > 0)) {
            reached = true;
            return {};
        }
        if (term.pulls) acceleration = acceleration + (s.at - at) * term.q;
    }
    return acceleration;
}

} // namespace

std::vector<Vec2> predictLaunchPath(Vec2 start, Vec2 push, double mass, std::span<const GravitySource> sources,
                                    const PreviewStep& step, int frames) {
    std::vector<Vec2> path;
    if (!(mass > 0) || frames <= 0) return path;
    path.reserve(static_cast<std::size_t>(frames));
    Vec2 at = start;
    const platform::AdvanceStep& advance = step.advance;
    Vec2 velocity = platform::impulseVelocity(push, mass, advance.frameSeconds, advance.pixelsPerMetre);
    for (int f = 0; f < frames; ++f) {
        at = platform::driftThroughAdvance(at, velocity, advance);
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) break;
        path.push_back(at);
        bool reached = false;
        const Vec2 a = pull(at, sources, step.gravityConstant, reached);
        if (reached) break;
        velocity = velocity + platform::impulseVelocity(a, 1, advance.frameSeconds, advance.pixelsPerMetre);
    }
    return path;
}

std::vector<GravitySource> gravitySnapshot(const core::World& world) {
    const core::GameGlobals& g = world.game().globals();
    std::vector<GravitySource> sources;
    auto add = [&](const core::IdList& list) {
        for (const core::InstanceId id : list) {
            const core::Instance* source = world.get(id);
            if (source == nullptr) continue;
            const platform::SpriteInfo& info = platform::spriteInfo(source->sprite());
            sources.push_back({.at = source->centreOfMass(),
                               .mass = source->mass(),
                               .radius = info.width * std::abs(source->image_xscale) * kReachShare});
        }
    };
    add(g.planetList);
    add(g.obj1List);
    add(g.obj2List);
    add(g.obj3List);
    add(g.obj4List);
    add(g.obj5List);
    return sources;
}

void drawAimPreview(core::Instance& drawer) {
    core::Game& game = drawer.game();
    const core::GameGlobals& g = game.globals();
    if (!core::isSet(g.aim_preview) || core::isSet(g.world_config)) return;
    const std::optional<PendingLaunch> launch = pendingLaunch(game);
    if (!launch) return;
    const core::SceneInfo& scene = game.sceneInfo();
    if (!scene.physics) return;
    const PreviewStep step{
        .advance = {.frameSeconds = 1.0 / core::Game::kFramesPerSecond,
                    .updatesPerFrame = scene.physics->updatesPerSecond / std::max(scene.physics->framesPerSecond, 1),
                    .linearDamping = launch->selected == kCometCode ? kCometDamping : 0,
                    .pixelsPerMetre = scene.physics->pixelsPerMetre},
        .gravityConstant = g.G_Const};
    const std::vector<GravitySource> sources = gravitySnapshot(game.world());
    const std::vector<Vec2> path =
        predictLaunchPath(launch->at, launch->force, launch->mass, sources, step, kPreviewFrames);
    if (path.empty()) return;

    const platform::View& view = game.world().view;
    const platform::DisplaySize display = game.displaySize();
    const double unitsPerPixel = display.width > 0 ? view.width / display.width : 1;
    core::Canvas& canvas = drawer.canvas();
    auto shade = [](double t) {
        auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        return platform::makeColour(mix(platform::colourRed(kNear), platform::colourRed(kFar)),
                                    mix(platform::colourGreen(kNear), platform::colourGreen(kFar)),
                                    mix(platform::colourBlue(kNear), platform::colourBlue(kFar)));
    };
    Vec2 from = launch->at;
    const double last = static_cast<double>(kPreviewFrames);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const double t0 = static_cast<double>(i) / last;
        const double t1 = static_cast<double>(i + 1) / last;
        canvas.line(from, path[i], kLinePixels * unitsPerPixel, shade(t0), shade(t1));
        if ((i + 1) % core::Game::kFramesPerSecond == 0)
            canvas.circleOutline(path[i], kMarkPixels * unitsPerPixel, shade(t1));
        from = path[i];
    }
}

} // namespace controls
