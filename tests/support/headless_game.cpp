/*
 * Gives tests a scratch folder, scripted input and a game they step by hand. Events queued between
 * frames wait in pending_ until next() folds them into the lasting state_. Both scene starters
 * call game.start() themselves and use up one frame.
 */
#include "tests/support/headless_game.h"

#include "scenes/scene_table.h"

#include <random>
#include <unistd.h>

namespace test {

// The process id keeps parallel test runs apart; the random part separates folders within one
// process, redrawn while the name is taken.
TempDir::TempDir() {
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    do {
        path_ = base / ("whirligo-test-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

platform::InputFrame DrivenInput::next(long frame) {
    script_.beginFrame(frame, state_);
    // Applied in queueing order, after beginFrame; clearing the list afterwards makes each event
    // count for one frame only.
    for (const auto& event : pending_) script_.apply(frame, event, state_);
    pending_.clear();
    return state_;
}

void DrivenInput::queue(platform::ScriptEvent::Action action, int pointer, double x, double y) {
    pending_.push_back({.action = action, .pointer = pointer, .at = {x, y}});
}

void DrivenInput::wheel(double x, double y, double notches) {
    pending_.push_back({.action = platform::ScriptEvent::Action::Wheel, .at = {x, y}, .notches = notches});
}

void DrivenInput::resize(int width, int height) {
    pending_.push_back({.action = platform::ScriptEvent::Action::Resize, .size = {width, height}});
}

void DrivenInput::key(int code) {
    pending_.push_back({.action = platform::ScriptEvent::Action::Key, .code = code});
}

// TestBackends is the first base, so dataDir and input already exist when the assembly receives
// them.
HeadlessGame::HeadlessGame(std::uint64_t seed, platform::DisplaySize display, const std::filesystem::path& data,
                           const std::filesystem::path& assets)
    : TestBackends(data),
      assembly::HeadlessGame({.seed = seed,
                              .display = display,
                              .dataDir = dataDir,
                              .assetsDir = assets.empty() ? std::filesystem::path(WHIRLIGO_ASSETS_DIR) : assets},
                             {.input = &input}) {}

void HeadlessGame::startIn(core::SceneId scene) {
    game.start();
    const int number = scenes::sceneInfo(scene).number;
    // The arenas are entered as the menu's game buttons enter them: the menu's
    // first early update goes to room_select. The others are reached by name.
    if (number > 0)
        g().room_select = number;
    else
        game.goTo(scene);
    run(1);
}

void HeadlessGame::startInBareScene() {
    startIn(core::SceneId::Game1_desc_p1);
    // startIn has already run the frame that enters the scene, so its instances exist to be
    // destroyed.
    world().forEachInstance([](core::Instance& instance) { instance.destroy(); });
    world().view = platform::View{};
    game.setOverlaySize(g().gui_width, g().gui_height);
}

} // namespace test
