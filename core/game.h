#pragma once
// One running program: the global state, the world of the current scene, the
// random generator, the drawing state and the platform backends. Nothing of it
// is static; two Games in one process never see each other.

#include "core/canvas.h"
#include "core/game_globals.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/world.h"
#include "platform/audio.h"
#include "platform/board_link.h"
#include "platform/effects.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/renderer.h"
#include "platform/storage.h"
#include "platform/system.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace core {

// The backends a Game talks to. They outlive the Game.
struct Platform {
    platform::Renderer& renderer;
    platform::InputSource& input;
    platform::Audio& audio;
    platform::Haptics& haptics;
    platform::System& system;
    platform::Effects& effects;
    std::filesystem::path dataDir;   // settings and high scores
    std::filesystem::path assetsDir; // GameManual.txt and the art
    // The daily board, when the program has one for this game (null: none,
    // and nothing of it shows or changes).
    platform::BoardLink* board = nullptr;
};

class Game {
public:
    static constexpr int kFramesPerSecond = 30;

    // With a fixed seed a run is repeatable: the program's start and its first
    // menu seed the generator with it, and each later entry of the menu with a
    // seed drawn from it and the entry's count, so that the games of one run
    // differ as they do when seeded from the clock (without a fixed seed).
    Game(Platform platform, SceneTable scenes, std::optional<std::uint64_t> fixedSeed);
    ~Game();

    // Enters the first scene, the main menu.
    void start();
    // Runs one frame: reads the input, runs the phases, then changes scene if
    // one was asked for. Callable one frame at a time by any loop.
    void runFrame();
    // Frames run so far; during a frame, the number of that frame (from 1).
    long frame() const { return frame_; }
    bool ended() const { return ended_; }

    GameGlobals& globals() { return globals_; }
    const GameGlobals& globals() const { return globals_; }
    World& world() { return *world_; }
    SceneId scene() const { return scene_; }
    const SceneTable& scenes() const { return scenes_; }
    const SceneInfo& sceneInfo() const { return scenes_.info(scene_); }
    Random& random() { return random_; }
    // Seeds the generator from the clock (or from the fixed seed).
    void reseedRandom();
    Canvas& canvas() { return canvas_; }
    const Platform& platform() const { return platform_; }

    // ---- scenes and program end (take effect at the end of the frame) ----
    void goTo(SceneId scene);
    // Ends every instance without destroy handlers and enters the main menu.
    void restart();
    void endProgram();

    // A view a scene leaves behind to be taken up when it is entered again
    // (the manual's scroll, kept while a page opened from it is read). The
    // main menu's entry forgets every kept view.
    void keepView(SceneId scene, const platform::View& view) { keptViews_[scene] = view; }
    std::optional<platform::View> takeKeptView(SceneId scene);

    // ---- input of this frame ----
    const platform::PointerState& pointer(int index) const { return input_.pointers.at(index); }
    bool pressed(int p) const { return pointer(p).pressed; }
    bool held(int p) const { return pointer(p).held; }
    bool released(int p) const { return pointer(p).released; }
    // Through the current view / the overlay, read at the moment of the call.
    Vec2 pointerWorld(int p) const;
    Vec2 pointerOverlay(int p) const;
    const std::vector<platform::KeyEvent>& keyEvents() const { return keyEvents_; }
    // On-screen keys: a rectangle of the overlay that raises key-down of `code`
    // when pointer 0 goes down in it and key-up when that pointer comes up.
    // A press on no key at all goes to the nearest key within the touch size
    // (core/touch_reach.h), but never outside `reachLimit` (overlay units),
    // where something else of the screen answers the pointer.
    std::uint32_t addScreenKey(platform::Rect overlayRect, int code, platform::Rect reachLimit = kNoReachLimit);
    static constexpr platform::Rect kNoReachLimit{-1e300, -1e300, 1e300, 1e300};
    void removeScreenKey(std::uint32_t handle);
    std::size_t screenKeyCount() const { return screenKeys_.size(); }

    // ---- overlay ----
    double overlayWidth() const { return overlayWidth_; }
    double overlayHeight() const { return overlayHeight_; }
    void setOverlaySize(double width, double height);

    // ---- output ----
    // Plays while the sound setting is on.
    void playSound(platform::Sound sound, int priority);
    // Plays while vibration is on.
    void playHaptic(int effect);
    // Plays whatever the vibration setting (switching vibration on does this).
    void playHapticAlways(int effect);
    void stopHaptic();
    // Stops the current haptic effect while vibration is on.
    void stopHapticIfVibrating();
    void effect(platform::EffectKind kind, platform::EffectSize size, Vec2 at, Colour colour, bool below = false);

    // ---- storage ----
    std::filesystem::path settingsPath() const { return platform_.dataDir / "GameSettings.ini"; }
    platform::HighScoreTable& highScores() { return highScores_; }

    // The display as the game sees it in this frame: the system's size, or
    // the one the input last gave (a scripted resize), whichever changed
    // last; the game takes a change at the start of a frame.
    platform::DisplaySize displaySize() const { return display_; }

    // Called right after every scene's set-up (tests and replays use it to
    // put the game into a situation).
    using SceneEnteredHook = std::function<void(Game&, SceneId)>;
    void setSceneEnteredHook(SceneEnteredHook hook) { sceneEntered_ = std::move(hook); }

private:
    void enter(SceneId scene);
    void readInput();
    void takeDisplaySize(platform::DisplaySize size);

    Platform platform_;
    SceneTable scenes_;
    std::optional<std::uint64_t> fixedSeed_;
    std::uint64_t reseeds_ = 0; // reseeds so far, the program's start included
    Random random_;
    GameGlobals globals_;
    Canvas canvas_;
    std::unique_ptr<World> world_;
    SceneId scene_ = SceneId::MainMenu;
    std::optional<SceneId> pendingScene_;
    bool ended_ = false;
    bool endRequested_ = false;
    long frame_ = 0;
    platform::InputFrame input_;
    std::vector<platform::KeyEvent> keyEvents_;
    struct ScreenKey {
        std::uint32_t handle;
        platform::Rect rect;
        int code;
        platform::Rect reachLimit;
    };
    std::vector<ScreenKey> screenKeys_;
    // The on-screen key a press of pointer 0 at `at` (overlay units) holds.
    const ScreenKey* screenKeyAt(Vec2 at) const;
    std::uint32_t nextScreenKey_ = 1;
    std::optional<int> screenKeyDown_; // code of the on-screen key pointer 0 holds
    std::map<SceneId, platform::View> keptViews_;
    platform::DisplaySize display_;
    platform::DisplaySize systemDisplay_; // the system's size when last read
    double overlayWidth_ = 1280;
    double overlayHeight_ = 720;
    platform::HighScoreTable highScores_;
    SceneEnteredHook sceneEntered_;
};

} // namespace core
