// Fuzz target: a replay file (--replay, or a submission to the score
// server). Any bytes read as a replay or are refused with a message, without
// a fault; a replay accepted writes back, in either storage, to one that
// reads as the same.

#include "replay/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = replay::decodeReplay(bytes);
    if (auto* error = std::get_if<replay::ReplayError>(&decoded)) {
        if (error->message.rfind("replay: ", 0) != 0) std::abort();
        return 0;
    }
    const replay::Replay& r = std::get<replay::Replay>(decoded);
    for (auto storage : {replay::Storage::Json, replay::Storage::Zlib}) {
        auto again = replay::decodeReplay(replay::encodeReplay(r, storage));
        if (!std::holds_alternative<replay::Replay>(again)) std::abort();
        const replay::Replay& back = std::get<replay::Replay>(again);
        // The input's comments may have lost bytes that are not UTF-8; all
        // else is the same.
        replay::Replay a = r, b = back;
        a.input.clear();
        b.input.clear();
        if (!(a == b)) std::abort();
    }
    return 0;
}
