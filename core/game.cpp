/*
 * Runs a game frame by frame. start() enters the first scene directly, and from then on runFrame()
 * reads the input, lets the world run its phases and steps the effects. Requests made by handlers
 * on the way, such as goTo() or endProgram(), only set a flag that is looked at once the world has
 * finished, so no world is destroyed under its own running code. Each scene gets a new World,
 * while globals, random generator and high scores live on in the Game.
 */
#include "core/game.h"

#include "core/touch_reach.h"

#include <chrono>

namespace core {

// Members are initialised in the order the class declares them: platform_ must stay first, since
// the canvas, display size and score path are read from it, and display_ must precede
// systemDisplay_.
Game::Game(Platform platform, SceneTable scenes, std::optional<std::uint64_t> fixedSeed)
    : platform_(std::move(platform)),
      scenes_(scenes),
      fixedSeed_(fixedSeed),
      canvas_(platform_.renderer),
      display_(platform_.system.displaySize()),
      systemDisplay_(display_),
      highScores_(platform_.dataDir / "highscores.json") {
    highScores_.load();
    reseedRandom();
}

namespace {

// SplitMix64's finaliser: nearby inputs give unrelated seeds.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t count) {
    // Arithmetic wraps modulo 2^64. Multiplying by an odd constant and xoring with a right shift
    // are both reversible, so for one seed two different counts never give the same result.
    std::uint64_t z = seed + count * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void Game::reseedRandom() {
    const std::uint64_t count = reseeds_++;
    if (fixedSeed_) {
        // The constructor takes count 0 and the first menu entry count 1, so both restart the same
        // sequence; the second menu entry, count 2, is the first to get a mixed seed.
        random_.seed(count < 2 ? *fixedSeed_ : mixSeed(*fixedSeed_, count));
        return;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
    random_.seed(static_cast<std::uint64_t>(now));
}

Game::~Game() = default;

void Game::start() {
    display_ = systemDisplay_ = platform_.system.displaySize();
    enter(SceneId::MainMenu);
}

void Game::runFrame() {
    // Before start() there is no world, so the call does nothing and the frame count stays at 0.
    if (ended_ || !world_) return;
    ++frame_;
    readInput();
    world_->runFrame();
    platform_.effects.step();
    // Ending wins over a scene change asked for in the same frame; the last world stays alive and
    // readable.
    if (endRequested_) {
        ended_ = true;
        return;
    }
    if (pendingScene_) {
        // Cleared before enter(), so that a goTo() made during the new scene's set-up survives and
        // takes effect after the next frame.
        const SceneId next = *pendingScene_;
        pendingScene_.reset();
        enter(next);
    }
}

void Game::enter(SceneId scene) {
    const SceneInfo& info = scenes_.info(scene);
    // The old world ends here: its instances go without their destroy handlers.
    world_.reset();
    screenKeys_.clear();
    // A key still held across the change gets no key-up in the new scene.
    screenKeyDown_.reset();
    platform_.effects.clear();
    if (scene == SceneId::MainMenu) keptViews_.clear();
    // Scene and world are both in place before the set-up calls, because create handlers read
    // them: GlobalvarDec takes view_wmax from world().width.
    scene_ = scene;
    world_ = std::make_unique<World>(*this, info.width, info.height);
    world_->view = {0, 0, info.width, info.height, info.width, info.height};
    if (info.place) info.place(*world_);
    if (info.setUp) info.setUp(*world_);
    if (sceneEntered_) sceneEntered_(*this, scene);
}

void Game::goTo(SceneId scene) { pendingScene_ = scene; }

std::optional<platform::View> Game::takeKeptView(SceneId scene) {
    const auto kept = keptViews_.find(scene);
    if (kept == keptViews_.end()) return std::nullopt;
    // Copied before the erase, which invalidates the iterator; a second call finds nothing.
    const platform::View view = kept->second;
    keptViews_.erase(kept);
    return view;
}

void Game::restart() { pendingScene_ = SceneId::MainMenu; }

void Game::endProgram() { endRequested_ = true; }

// ---- input ----

void Game::readInput() {
    input_ = platform_.input.next(frame_);
    // Compared with the system's own last size, not display_: after a scripted resize to 800x600
    // on an unchanged 1280x720 system, the scripted size stays.
    if (const platform::DisplaySize system = platform_.system.displaySize(); !(system == systemDisplay_)) {
        systemDisplay_ = system;
        takeDisplaySize(system);
    }
    if (input_.resize) takeDisplaySize(*input_.resize);
    keyEvents_ = input_.keys;
    // The desktop's wheel: the scene decides what it does (the arenas zoom).
    if (const auto wheel = sceneInfo().wheel; input_.wheel != 0 && wheel != nullptr) wheel(*this, input_.wheel, input_.wheelAt);
    const platform::PointerState& p0 = input_.pointers[0];
    if (p0.pressed && !screenKeyDown_) {
        if (const ScreenKey* key = screenKeyAt(pointerOverlay(0))) {
            // The code is kept rather than the key, so the key-up still comes if the key is
            // removed while held.
            screenKeyDown_ = key->code;
            keyEvents_.push_back({key->code, true});
        }
    }
    if (p0.released && screenKeyDown_) {
        keyEvents_.push_back({*screenKeyDown_, false});
        screenKeyDown_.reset();
    }
}

const Game::ScreenKey* Game::screenKeyAt(Vec2 at) const {
    std::vector<TouchTarget> targets;
    targets.reserve(screenKeys_.size());
    for (const ScreenKey& key : screenKeys_)
        targets.push_back({key.rect, key.rect, key.reachLimit.containsStrictly(at)});
    const platform::DisplaySize display = displaySize();
    const double size = touchTargetSize(display);
    // Converts the touch size from display to overlay units per axis: 96 on a display 1920 wide
    // with a 1280 overlay gives 64.
    const Vec2 least{size * overlayWidth_ / display.width, size * overlayHeight_ / display.height};
    const int k = touchedTarget(targets, at, least);
    return k < 0 ? nullptr : &screenKeys_[static_cast<std::size_t>(k)];
}

void Game::takeDisplaySize(platform::DisplaySize size) {
    // display_ changes before the handler runs, which therefore sees the new size in displaySize()
    // and the old one as its argument.
    if (size.width <= 0 || size.height <= 0 || size == display_) return;
    const platform::DisplaySize before = display_;
    display_ = size;
    if (const auto resized = sceneInfo().resized; resized != nullptr && world_) resized(*this, before);
}

Vec2 Game::pointerWorld(int p) const {
    const platform::DisplaySize display = displaySize();
    const platform::View& view = world_->view;
    const Vec2 w = pointer(p).window;
    // With x at 960 of 1920 and a view 640 wide starting at 100, the result is 100 + 0.5 * 640 =
    // 420.
    return {view.x + w.x / display.width * view.width, view.y + w.y / display.height * view.height};
}

Vec2 Game::pointerOverlay(int p) const {
    const platform::DisplaySize display = displaySize();
    const Vec2 w = pointer(p).window;
    return {w.x / display.width * overlayWidth_, w.y / display.height * overlayHeight_};
}

std::uint32_t Game::addScreenKey(platform::Rect overlayRect, int code, platform::Rect reachLimit) {
    const std::uint32_t handle = nextScreenKey_++;
    screenKeys_.push_back({handle, overlayRect, code, reachLimit});
    return handle;
}

void Game::removeScreenKey(std::uint32_t handle) {
    // Handles are not reused, even across scenes, so a stale one matches no key and removes
    // nothing.
    std::erase_if(screenKeys_, [handle](const ScreenKey& key) { return key.handle == handle; });
}

void Game::setOverlaySize(double width, double height) {
    overlayWidth_ = width;
    overlayHeight_ = height;
}

// ---- output ----

void Game::playSound(platform::Sound sound, int priority) {
    if (isSet(globals_.sound)) platform_.audio.play(sound, priority);
}

void Game::playHaptic(int effect) {
    if (isSet(globals_.vibrate)) platform_.haptics.play(effect);
}

void Game::playHapticAlways(int effect) { platform_.haptics.play(effect); }

void Game::stopHaptic() { platform_.haptics.stop(); }

void Game::stopHapticIfVibrating() {
    // With vibration off, an effect begun by playHapticAlways() keeps running here; stopHaptic()
    // ends it regardless.
    if (isSet(globals_.vibrate)) platform_.haptics.stop();
}

void Game::effect(platform::EffectKind kind, platform::EffectSize size, Vec2 at, Colour colour, bool below) {
    platform_.effects.create({.kind = kind, .size = size, .position = at, .colour = colour, .below = below});
}

} // namespace core
