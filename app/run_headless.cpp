/*
 * Runs the game without a window: it reads the script, builds a Game on the headless backends,
 * steps it without waiting between frames and writes the dump at the end.
 */
#include "app/assets_dir.h"
#include "app/session.h"
#include "platform/headless/recording.h"
#include "platform/input_script.h"
#include "scenes/scene_table.h"

#include <iostream>

namespace app {

int runHeadless(const Options& options) {
    auto script = readInputScript(options);
    if (!script) return 2;
    // The backends are declared ahead of game, so they are destroyed after it.
    platform::headless::RecordingRenderer renderer;
    platform::ScriptInput input(std::move(*script));
    platform::headless::RecordingAudio audio;
    platform::headless::RecordingHaptics haptics;
    platform::headless::HeadlessSystem system({options.displayWidth, options.displayHeight});
    platform::headless::RecordingEffects effects;
    core::Game game({.renderer = renderer,
                     .input = input,
                     .audio = audio,
                     .haptics = haptics,
                     .system = system,
                     .effects = effects,
                     .dataDir = dataFolder(options),
                     .assetsDir = assetsDirectory()},
                    scenes::sceneTable(), options.seed);
    startGame(game, options);
    // parseOptions makes sure frames is set for a headless run. With --frames 0 no frame is run,
    // yet the dump is still written.
    for (long f = 0; f < *options.frames && !game.ended(); ++f) game.runFrame();
    if (options.dump && !writeDump(game, *options.dump)) return 1;
    return 0;
}

} // namespace app
