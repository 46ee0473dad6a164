#pragma once
// Writing a file so that it is always whole: the content goes to a temporary
// file beside it, which is flushed and then renamed over the old one. A crash,
// a kill or a full disk leaves the old file or the new one, never a part.
//
// What is at the path is respected: a symbolic link is followed (people keep
// their files in a synced folder and link them in), so that the file it names
// is the one replaced, by a temporary in that file's own folder; anything
// that is not a regular file (a device, a FIFO, a socket, a folder) is never
// replaced.
//
// The temporaries are named "<file>.tmp-whirligo-<pid>-<random>", so that one
// left behind by a killed run is known for ours and can be cleaned up.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Writes `content` to `path` atomically. Returns false on failure, leaving
// any old file whole and no temporary behind; `why` (when given) then says
// what failed, for the caller's message. A file the player made private stays
// private: the new file takes the old one's mode, plus the owner's right to
// read and write it.
// Something at `path` that is not a regular file (or links that go round)
// makes it fail, with that said in `why`, and leaves it as it is.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& content, std::string* why = nullptr);

// For output the player names on the command line (the dump): a character
// device or a FIFO at `path` (/dev/stdout, a pipe, /dev/null) is written
// straight to, as a shell's ">" would; anything else as writeFileAtomically.
bool writeOutput(const std::filesystem::path& path, const std::string& content, std::string* why = nullptr);

// The file a write to `path` is for: `path` itself, or, when it is a symbolic
// link, the file that it (and any link it leads to) names, which need not
// exist yet. Nothing when the links go round or too deep (`why` says so).
std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& path, std::string* why = nullptr);

// Removes the temporaries in `folder` that a run of ours left when it was
// killed mid-write: those of a process that no longer runs, of this process
// (which has written nothing yet when it calls this at start), or older than
// an hour (their process number may have been reused). Returns how many.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace platform
