#include "app/assets_dir.h"
#include "app/session.h"
#include "assembly/headless_game.h"

namespace app {

int runHeadless(const Options& options) {
    auto script = readInputScript(options);
    if (!script) return 2;
    assembly::HeadlessGame headless({.seed = options.seed,
                                     .display = {options.displayWidth, options.displayHeight},
                                     .dataDir = dataFolder(options),
                                     .assetsDir = assetsDirectory(),
                                     .script = std::move(*script)});
    headless.start(gameStart(options));
    headless.run(*options.frames);
    if (options.dump && !writeDump(headless.game, *options.dump)) return 1;
    return 0;
}

} // namespace app
