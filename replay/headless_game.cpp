/*
 * Joins the recording and scripted backends to a Game and starts it. The Game is declared last, so
 * the backends it is given exist before it and outlive it.
 */
#include "replay/headless_game.h"

#include "scenes/scene_table.h"

namespace replay {

HeadlessGame::HeadlessGame(HeadlessSetup setup)
    : input_(std::move(setup.script)), system_(setup.display),
      game_({.renderer = renderer_,
             .input = input_,
             .audio = audio_,
             .haptics = haptics_,
             .system = system_,
             .effects = effects_,
             .dataDir = setup.dataDir,
             .assetsDir = setup.assetsDir},
            scenes::sceneTable(), setup.seed) {}

std::unique_ptr<HeadlessGame> assembleHeadlessGame(HeadlessSetup setup) {
    // Copied out first, because the setup is moved from below.
    const auto scene = setup.scene;
    const GlobalSets sets = setup.sets;
    auto headless = std::make_unique<HeadlessGame>(std::move(setup));
    startGameAt(headless->game(), scene, sets);
    return headless;
}

} // namespace replay
