/*
 * Reads a replay file up to a size limit and decodes it, and returns nothing after saying why on
 * stderr if either step fails. A replay from another rules version only draws a warning and is
 * still returned.
 */
#include "app/replay_load.h"

#include "platform/file_read.h"
#include "replay/rules_version.h"

#include <iostream>

namespace app {

std::optional<replay::Replay> loadReplayFile(const std::filesystem::path& path) {
    const platform::FileRead file = platform::readRegularFile(path, replay::kMaxFileBytes);
    if (file.status != platform::FileRead::Status::Ok) {
        std::cerr << "whirligo: cannot read replay " << path.string() << ": "
                  << (file.status == platform::FileRead::Status::Missing ? std::string("no such file") : file.why)
                  << "\n";
        return std::nullopt;
    }
    auto decoded = replay::decodeReplay(file.content);
    if (auto* error = std::get_if<replay::ReplayError>(&decoded)) {
        std::cerr << "whirligo: " << path.string() << ": " << error->message << "\n";
        return std::nullopt;
    }
    replay::Replay& r = std::get<replay::Replay>(decoded);
    if (r.rules != replay::kRulesVersion)
        std::cerr << "whirligo: warning: recorded under rules version " << r.rules << ", this game plays version "
                  << replay::kRulesVersion << "; it may not replay as it was played\n";
    // `r` is a reference into `decoded`, so a plain return would copy the whole replay; the move
    // avoids that.
    return std::move(r);
}

} // namespace app
