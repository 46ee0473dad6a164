#pragma once
// A Game on the headless backends, for scenario tests: a fixed seed, a data
// folder of its own, scripted pointers, and the recorders to look at.

#include "assembly/headless_game.h"
#include "core/game.h"
#include "platform/input_script.h"

#include <filesystem>
#include <memory>
#include <string>

namespace test {

// A fresh, empty folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Input that tests drive frame by frame: queue events for the next frame.
class DrivenInput final : public platform::InputSource {
public:
    platform::InputFrame next(long frame) override;
    void press(int pointer, double x, double y) { queue(platform::ScriptEvent::Action::Press, pointer, x, y); }
    void move(int pointer, double x, double y) { queue(platform::ScriptEvent::Action::Move, pointer, x, y); }
    void release(int pointer, double x, double y) { queue(platform::ScriptEvent::Action::Release, pointer, x, y); }
    void doubleTap(double x, double y) { queue(platform::ScriptEvent::Action::DoubleTap, 0, x, y); }
    // The mouse wheel turned by `notches` (positive zooms in) with the cursor at (x, y).
    void wheel(double x, double y, double notches);
    void key(int code);
    // The display becomes `width` x `height` pixels from the next frame on.
    void resize(int width, int height);

private:
    void queue(platform::ScriptEvent::Action action, int pointer, double x, double y);
    platform::ScriptInput script_;
    platform::InputFrame state_;
    std::vector<platform::ScriptEvent> pending_;
};

// What a test's game has besides the game itself, made before it: a data
// folder of its own unless one is given, and the driven input.
struct TestBackends {
    explicit TestBackends(const std::filesystem::path& data) : dataDir(data.empty() ? ownData.path() : data) {}
    TempDir ownData;
    std::filesystem::path dataDir;
    DrivenInput input;
};

// The headless game (renderer, audio, haptics, system, effects and game are
// the assembly's) driven frame by frame by the test.
struct HeadlessGame : TestBackends, assembly::HeadlessGame {
    explicit HeadlessGame(std::uint64_t seed = 1, platform::DisplaySize display = {1280, 720},
                          const std::filesystem::path& dataDir = {}, const std::filesystem::path& assetsDir = {});

    // Starts at the main menu.
    void start() { game.start(); }
    // Starts at the main menu, then enters `scene` at the end of the first frame.
    void startIn(core::SceneId scene);
    // Starts in a scene with no instances and no controller of its own (a
    // description screen emptied of what it holds), with the menu's overlay
    // and a default view, for tests that bring their own instances.
    void startInBareScene();
    // Runs `frames` frames, also after the game has ended.
    void run(int frames = 1) {
        for (int i = 0; i < frames; ++i) game.runFrame();
    }

    core::GameGlobals& g() { return game.globals(); }
    core::World& world() { return game.world(); }
};

} // namespace test
