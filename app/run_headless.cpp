#include "app/session.h"
#include "platform/headless/recording.h"
#include "platform/input_script.h"

#include <iostream>

namespace app {

int runHeadless(const Options& options) {
    platform::InputScript script;
    if (options.input) {
        auto loaded = platform::loadInputScript(*options.input);
        if (auto* error = std::get_if<platform::ScriptError>(&loaded)) {
            std::cerr << "whirligo: " << error->message << "\n";
            return 2;
        }
        script = std::get<platform::InputScript>(std::move(loaded));
    }
    platform::headless::RecordingRenderer renderer;
    platform::ScriptInput input(std::move(script));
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
                     .dataDir = platform::dataDirectory(options.dataDir),
                     .assetsDir = WHIRLIGO_ASSETS_DIR},
                    options.seed);
    startGame(game, options);
    for (long f = 0; f < *options.frames && !game.ended(); ++f) game.runFrame();
    if (options.dump && !writeDump(game, *options.dump)) return 1;
    return 0;
}

} // namespace app
