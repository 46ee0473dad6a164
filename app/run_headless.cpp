/*
 * Runs one game without a window, from the options to the exit code: a replay file, or a new game
 * fed by an input script. For a new game, runHeadless() settles the seed, settings and data folder
 * first, plays the frames, and only then dumps, records and sends. `record` is filled along the
 * way and serves both the replay file and the board. The exit code is 2 when the replay or script
 * cannot be used, 1 when fetching the daily game or writing an output fails, and 0 otherwise,
 * whatever the board answered.
 */
#include "app/assets_dir.h"
#include "app/board_client.h"
#include "app/headless_board.h"
#include "app/replay_load.h"
#include "app/session.h"
#include "assembly/headless_game.h"
#include "platform/atomic_write.h"
#include "platform/file_read.h"
#include "platform/input_script.h"
#include "replay/data_files.h"
#include "replay/play_replay.h"
#include "replay/rules_version.h"

#include <iostream>
#include <memory>
#include <random>

namespace app {
namespace {

// The text of --input (empty without one), or nothing when it cannot be
// read or parsed (the message naming the line is on stderr).
std::optional<std::pair<std::string, platform::InputScript>> readInput(const Options& options) {
    // The raw text is returned beside the parsed script because the replay stores the one and the
    // game plays the other.
    if (!options.input) return std::make_pair(std::string(), platform::InputScript{});
    const platform::FileRead file = platform::readRegularFile(*options.input, platform::kMaxInputScriptBytes);
    if (file.status != platform::FileRead::Status::Ok) {
        std::cerr << "whirligo: cannot read input script " << options.input->string() << ": "
                  << (file.status == platform::FileRead::Status::Missing ? std::string("no such file") : file.why)
                  << "\n";
        return std::nullopt;
    }
    auto parsed = platform::parseInputScript(file.content, options.input->string());
    if (auto* error = std::get_if<platform::ScriptError>(&parsed)) {
        std::cerr << "whirligo: " << error->message << "\n";
        return std::nullopt;
    }
    return std::make_pair(file.content, std::get<platform::InputScript>(std::move(parsed)));
}

void reportEnd(const std::optional<replay::GameEnd>& end, long frames) {
    // A game without an end is an ordinary result here and does not change the exit code.
    if (end)
        std::cout << "game over in frame " << end->frame << ", score " << exactNumber(end->score) << "\n";
    else
        std::cout << "the game did not end in " << frames << " frames\n";
}

int runReplayFile(const Options& options) {
    const std::optional<replay::Replay> loaded = loadReplayFile(*options.replay);
    if (!loaded) return 2;
    const replay::Replay& r = *loaded;
    // Starts true so that a run without --dump counts as a success.
    bool dumped = true;
    const auto result = replay::playReplay(r, {.assetsDir = assetsDirectory(),
                                               .maxFrames = options.frames ? *options.frames : -1,
                                               .atLastFrame = [&](core::Game& game) {
                                                   // The dump needs the live game, which this function
                                                   // gets only inside the callback.
                                                   if (options.dump) dumped = writeDump(game, *options.dump);
                                               }});
    reportEnd(result.end, result.framesRun);
    return dumped ? 0 : 1;
}

} // namespace

int runHeadless(const Options& options) {
    // A replay brings its own input and seed, so the options for those are not looked at.
    if (options.replay) return runReplayFile(options);
    auto input = readInput(options);
    // Checked before the board is asked for anything, so a bad script does not use up a run token.
    if (!input) return 2;

    // The daily game: the server's seed and settings, in a data folder of
    // its own that holds only those settings.
    std::optional<replay::DailyGame> daily;
    // Declared before the game below and so destroyed after it: the folder outlasts the game that
    // uses it.
    std::unique_ptr<replay::TemporaryDataFolder> dailyFolder;
    // With --name the game goes to the board as the window's does: its run
    // token before it, the replay after it. Either board sends at once what
    // the outbox kept from before.
    std::unique_ptr<DailyBoard> board;
    std::string token;
    if (options.daily && options.name) {
        // The board gets the player's own data folder, not the temporary one, since its outbox has
        // to last beyond this run.
        board = openDailyBoard(*options.daily, dataFolder(options));
        auto start = awaitDailyStart(*board);
        if (!start) {
            std::cerr << "whirligo: " << *options.daily << ": " << board->statusText() << "\n";
            return 1;
        }
        daily = std::move(start->daily);
        token = start->token;
        dailyFolder = std::make_unique<replay::TemporaryDataFolder>(replay::dailySettingsText(*daily), std::nullopt);
    } else if (options.daily) {
        // Without --name there is no token and no board: the game is played and reported but not
        // sent.
        auto fetched = fetchDaily(*options.daily);
        if (auto* error = std::get_if<ClientError>(&fetched)) {
            std::cerr << "whirligo: " << *options.daily << ": " << error->message << "\n";
            return 1;
        }
        daily = std::get<replay::DailyGame>(std::move(fetched));
        dailyFolder = std::make_unique<replay::TemporaryDataFolder>(replay::dailySettingsText(*daily), std::nullopt);
    }

    replay::Replay record;
    record.rules = replay::kRulesVersion;
    // The server's seed comes first, then --seed, then 0.
    record.seed = daily ? daily->seed : options.seed.value_or(0);
    record.scene = daily ? std::optional<int>(replay::kDailyScene) : options.scene;
    record.sets = options.sets;
    record.display = {{1, options.displayWidth, options.displayHeight}};
    record.input = input->first;
    if (daily) record.date = daily->date;
    const std::filesystem::path data = dailyFolder ? dailyFolder->path() : dataFolder(options);
    // Outside a daily game nothing new is sent; the board is opened only for what the outbox still
    // holds.
    if (!daily && options.board) board = openDailyBoard(*options.board, data);
    // A seed drawn here is a 32-bit number copied into both halves of the 64-bit one: 0x12345678
    // becomes 0x1234567812345678. A daily game needs the texts even without --record, as its
    // replay may be sent.
    if (options.record || daily) {
        // A recorded game starts from a known seed, and the data folder as
        // it is now: the settings and high scores go into the replay.
        if (!options.seed && !daily) record.seed = std::random_device{}() * 0x100000001ull;
        // Must be read before the game runs, so that the replay holds what the game began with.
        const replay::DataTexts texts = replay::readDataTexts(data);
        record.settings = texts.settings;
        record.highScores = texts.highScores;
    }
    // When none of these is given, the game gets no seed at all, and the 0 in `record` does not
    // reach it.
    const bool fixedSeed = options.seed || daily || options.record;
    // The parsed script is moved into the game, so input->second must not be used after this; the
    // text was copied into `record` above.
    assembly::HeadlessGame headless({.seed = fixedSeed ? std::optional(record.seed) : std::nullopt,
                                     .display = {options.displayWidth, options.displayHeight},
                                     .dataDir = data,
                                     .assetsDir = assetsDirectory(),
                                     .script = std::move(input->second)});
    // Scene and sets are taken from `record`, so the replay names what was really played.
    headless.start({.scene = record.scene, .sets = record.sets});
    core::Game& game = headless.game;
    replay::GameEndWatch watch;
    // --frames must be set for a new game, as it is read here without a check; only the replay
    // path can do without it.
    while (game.frame() < *options.frames && !game.ended()) {
        game.runFrame();
        watch.afterFrame(game);
        // Leaves at the frame the watch reports the end, so record.frames stops there too. Other
        // games run on to the limit or until ended().
        if (daily && watch.end()) break; // the daily game's replay ends with it
    }
    // The frames really played, which can be fewer than --frames.
    record.frames = game.frame();
    if (watch.end()) record.score = watch.end()->score;
    // A failed dump ends the run before the replay is written or sent.
    if (options.dump && !writeDump(game, *options.dump)) return 1;
    if (options.record || daily) reportEnd(watch.end(), record.frames);
    if (options.record && !platform::writeFileAtomically(*options.record, replay::encodeReplay(record))) {
        std::cerr << "whirligo: cannot write the replay " << options.record->string() << "\n";
        return 1;
    }
    if (board) {
        // --board beside --daily: the replay goes there (where the run token came from, in one deployment).
        std::unique_ptr<DailyBoard> elsewhere;
        // Opened only for a different address; with the same one, the board that gave the token
        // takes the replay as well.
        if (daily && options.board && *options.board != *options.daily)
            elsewhere = openDailyBoard(*options.board, dataFolder(options));
        DailyBoard& to = elsewhere ? *elsewhere : *board;
        // For a daily game `board` is set only when --name was given, so the name is there to
        // read. A game that did not end is not sent.
        if (daily && watch.end()) to.sendDaily(token, *options.name, replay::encodeReplay(record), watch.end()->score);
        // Settled even when the replay goes elsewhere, because it may still be sending games from
        // the outbox.
        settle(*board, kBoardWaitSeconds);
        if (elsewhere) settle(*elsewhere, kBoardWaitSeconds);
        // Read after settling, so that it tells how the sending went.
        const std::string status = to.statusText();
        std::cout << "board: " << (status.empty() ? std::string("nothing to send") : status) << "\n";
    }
    return 0;
}

} // namespace app
