#pragma once
// Daily games not yet handed to the board: each one a file in the data
// folder's "outbox" (written atomically before the first try to send it, and
// removed once the board has answered it), so that a game the board could
// not be reached for goes at the next start.
//
//   line 1   "whirligo-outbox 1"
//   line 2   the run token
//   line 3   the name typed for it
//   the rest the replay file, byte for byte

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct OutgoingReplay {
    std::string token;
    std::string name;
    std::string replay;
    std::filesystem::path file; // where it is kept
};

class ReplayOutbox {
public:
    explicit ReplayOutbox(std::filesystem::path dataDir);

    // Keeps the replay in a file of its own (named after its token); false
    // (with a message on stderr) when it cannot be written.
    bool keep(OutgoingReplay& outgoing);
    // Every replay kept, oldest first; a file that is not one is named on
    // stderr and left where it is.
    std::vector<OutgoingReplay> pending() const;
    // The board has answered it: it is not sent again.
    void done(const OutgoingReplay& outgoing);

private:
    std::filesystem::path folder_;
};

// The board's run tokens and submission ids are lower-case hex; nothing
// else is put in a path or a file name.
bool isBoardHex(const std::string& text);

// The outbox file's text, and back (nothing when it is not one).
std::string outboxText(const OutgoingReplay& outgoing);
std::optional<OutgoingReplay> parseOutboxText(const std::string& text);

} // namespace app
