#pragma once
// Writing a file so that it is always whole: the content goes to a temporary
// file beside it, which is flushed and then renamed over the old one. A crash,
// a kill or a full disk leaves the old file or the new one, never a part.
//
// The temporaries are named "<file>.tmp-whirligo-<pid>-<random>", so that one
// left behind by a killed run is known for ours and can be cleaned up.

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Writes `content` to `path` atomically. Returns false on failure, leaving
// any old file whole and no temporary behind; `why` (when given) then says
// what failed, for the caller's message. A file the player made private stays
// private: the new file takes the old one's mode, plus the owner's right to
// read and write it.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& content, std::string* why = nullptr);

// Removes the temporaries in `folder` that a run of ours left when it was
// killed mid-write: those of a process that no longer runs, of this process
// (which has written nothing yet when it calls this at start), or older than
// an hour (their process number may have been reused). Returns how many.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace platform
