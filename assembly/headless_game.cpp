/*
 * Wires the recorders, or the caller's own backends where given, into one core::Game and steps it.
 */
#include "assembly/headless_game.h"

#include "scenes/scene_table.h"

namespace assembly {

// The backends are declared before game, so they exist before it is built and outlive it.
HeadlessGame::HeadlessGame(HeadlessSetup setup, OwnBackends own)
    : scriptInput(std::move(setup.script)), system(setup.display),
      game({.renderer = own.renderer ? *own.renderer : renderer,
            .input = own.input ? *own.input : scriptInput,
            .audio = audio,
            .haptics = haptics,
            .system = own.system ? *own.system : system,
            .effects = effects,
            .dataDir = std::move(setup.dataDir),
            .assetsDir = std::move(setup.assetsDir)},
           scenes::sceneTable(), setup.seed) {}

long HeadlessGame::run(long frames) {
    long ran = 0;
    // The end is tested before each frame: a game already over returns 0.
    for (; ran < frames && !game.ended(); ++ran) game.runFrame();
    return ran;
}

} // namespace assembly
