/*
 * Turns a Replay into the bytes of a replay file and back. Writing builds one JSON object,
 * deflates it where asked or worthwhile, and puts the first line in front. Reading goes the other
 * way, from the cheapest test to the dearest: file size, first line, storage, JSON syntax, then
 * field by field. A refusal comes back as a ReplayError and ends the reading at once. Writer and
 * reader must agree on the field names, since the reader refuses both a missing field and an
 * unknown one.
 */
#include "replay/replay_file.h"

#include "core/game_globals.h"
#include "platform/input_script.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <cmath>
#include <limits>
#include <set>
#include <string_view>

namespace replay {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kMagic = "whirligo-replay";
constexpr std::size_t kMaxHeaderBytes = 64;

// Gives an empty string when zlib fails. A real zlib stream has at least a header and a checksum,
// so empty cannot be mistaken for a result, and encodeReplay then stores plain JSON.
std::string deflated(const std::string& text) {
    // The worst-case size is reserved first; compress2 puts the true length into `size`, and the
    // string is cut to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Inflates at most `limit` bytes; nothing when the stream is damaged, does
// not end, is followed by anything, or would inflate beyond the limit.
std::variant<std::string, ReplayError> inflated(std::string_view packed, std::size_t limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return ReplayError{"cannot start zlib"};
    std::string out;
    char chunk[1 << 16];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    // The cast loses nothing for decodeReplay's input, which is at most kMaxFileBytes (16 MiB).
    z.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - z.avail_out);
        // Tested after each chunk, so a small file that inflates enormously is stopped with at
        // most one chunk (64 KiB) held beyond the limit.
        if (out.size() > limit) {
            inflateEnd(&z);
            return ReplayError{"replay: the content inflates beyond " + std::to_string(limit) + " bytes"};
        }
        // With the input used up and room left in the chunk, zlib has nothing more to give. A full
        // chunk is different: output may still be waiting inside zlib, so the loop goes round
        // again.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break; // truncated
    }
    // Reaching the stream's end is not enough: input left over means something was appended, which
    // gets its own message below.
    const bool whole = status == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (status == Z_STREAM_END && !whole) return ReplayError{"replay: bytes after the end of the zlib stream"};
    if (!whole) return ReplayError{"replay: the zlib stream is damaged or cut short"};
    return out;
}

// Writes every field, with null for an absent optional, because fromJson takes null as absent but
// refuses a missing key.
Json toJson(const Replay& r) {
    Json j;
    j["rules"] = r.rules;
    j["seed"] = r.seed;
    j["scene"] = r.scene ? Json(*r.scene) : Json(nullptr);
    j["frames"] = r.frames;
    Json display = Json::array();
    for (const DisplayChange& d : r.display) display.push_back({{"frame", d.frame}, {"width", d.width}, {"height", d.height}});
    j["display"] = display;
    Json sets = Json::array();
    for (const auto& [name, value] : r.sets) sets.push_back(Json::array({name, value}));
    j["sets"] = sets;
    j["settings"] = r.settings ? Json(*r.settings) : Json(nullptr);
    j["high_scores"] = r.highScores ? Json(*r.highScores) : Json(nullptr);
    j["input"] = r.input;
    j["score"] = r.score ? Json(*r.score) : Json(nullptr);
    j["date"] = r.date ? Json(*r.date) : Json(nullptr);
    return j;
}

// A field's reader: each refuses a wrong type or range with the field named.
struct Fields {
    const Json& object;
    std::string error;

    // A field that is present but null is returned like any other; only a missing key gives
    // nullptr. Callers decide whether null is allowed.
    const Json* get(const char* name) {
        const auto it = object.find(name);
        if (it == object.end()) {
            error = "replay: missing field \"" + std::string(name) + "\"";
            return nullptr;
        }
        return &*it;
    }
    // Returns false so that a reader can record the error and give up in one statement.
    bool fail(const std::string& what) {
        error = "replay: " + what;
        return false;
    }
    template <class T>
    bool whole(const char* name, T& out, long long least, unsigned long long most) {
        const Json* v = get(name);
        if (!v) return false;
        // Non-negative numbers are parsed as unsigned, so a seed such as 18446744073709551615, too
        // large for a signed type, is read exactly. This test must come first, since
        // is_number_integer is true for unsigned values too.
        if (v->is_number_unsigned()) {
            const auto n = v->get<unsigned long long>();
            // `least` is converted only when positive; a negative bound would turn into a huge
            // unsigned number and refuse everything.
            if (n > most || (least > 0 && n < static_cast<unsigned long long>(least)))
                return fail("\"" + std::string(name) + "\" out of range");
            out = static_cast<T>(n);
            return true;
        }
        // Negative numbers arrive here: -1 with a `least` of 0 is out of range. A number written
        // as 1.0 is a float and falls through to the refusal below.
        if (v->is_number_integer()) {
            const auto n = v->get<long long>();
            if (n < least || (n >= 0 && static_cast<unsigned long long>(n) > most))
                return fail("\"" + std::string(name) + "\" out of range");
            out = static_cast<T>(n);
            return true;
        }
        return fail("\"" + std::string(name) + "\" is not a whole number");
    }
    bool text(const char* name, std::optional<std::string>& out, std::size_t most, bool nullable) {
        const Json* v = get(name);
        if (!v) return false;
        if (v->is_null() && nullable) {
            out.reset();
            return true;
        }
        if (!v->is_string()) return fail("\"" + std::string(name) + "\" is not a text");
        // The length is in bytes and is tested through a reference, before the text is copied.
        if (v->get_ref<const std::string&>().size() > most) return fail("\"" + std::string(name) + "\" is too long");
        out = v->get<std::string>();
        return true;
    }
};

bool isDate(const std::string& s) {
    // The length is tested first, so the fixed positions below are within the text.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    const int month = (s[5] - '0') * 10 + (s[6] - '0');
    const int day = (s[8] - '0') * 10 + (s[9] - '0');
    // Form and ranges only: 2024-13-01 is refused, while the length of each month is not looked
    // at.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// startGameAt passes over a name it does not find without a word, so an unknown one has to be
// caught while reading.
bool isGlobalName(const std::string& name) {
    for (const auto& n : core::globalNumbers())
        if (n.name == name) return true;
    return false;
}

std::variant<Replay, ReplayError> fromJson(const Json& j) {
    if (!j.is_object()) return ReplayError{"replay: the content is not a JSON object"};
    // A new field belongs in this set as well as in toJson and in the reading below.
    static const std::set<std::string> known{"rules", "seed", "scene", "frames", "display", "sets",
                                             "settings", "high_scores", "input", "score", "date"};
    for (const auto& [key, value] : j.items())
        if (!known.contains(key)) return ReplayError{"replay: unknown field \"" + key + "\""};
    Fields f{j, {}};
    Replay r;
    // A new Replay already holds one default display entry for frame 1. Left in, it would make the
    // file's own frame 1 entry look like a step that does not go forward.
    r.display.clear();
    auto failed = [&]() { return ReplayError{f.error}; };
    if (!f.whole("rules", r.rules, 1, std::numeric_limits<int>::max())) return failed();
    if (!f.whole("seed", r.seed, 0, std::numeric_limits<std::uint64_t>::max())) return failed();
    if (!f.whole("frames", r.frames, 0, std::numeric_limits<long>::max() - 1)) return failed();
    if (const Json* scene = f.get("scene"); !scene) {
        return failed();
    } else if (!scene->is_null()) {
        int k = 0;
        if (!scene->is_number_integer() || (k = scene->get<int>(), k < 0 || k > 4))
            return ReplayError{"replay: \"scene\" is not a scene from 0 to 4"};
        r.scene = k;
    }
    const Json* display = f.get("display");
    if (!display) return failed();
    if (!display->is_array() || display->empty() || display->size() > kMaxDisplayChanges)
        return ReplayError{"replay: \"display\" is not a list of 1 to " + std::to_string(kMaxDisplayChanges) +
                           " sizes"};
    for (const Json& entry : *display) {
        // Exactly three members, together with the three required names read below, leave no room
        // for an unknown one.
        if (!entry.is_object() || entry.size() != 3) return ReplayError{"replay: a \"display\" entry is not {frame, width, height}"};
        Fields e{entry, {}};
        DisplayChange d;
        if (!e.whole("frame", d.frame, 1, std::numeric_limits<long>::max() - 1) ||
            !e.whole("width", d.width, 1, kMaxDisplaySide) || !e.whole("height", d.height, 1, kMaxDisplaySide))
            return ReplayError{"replay: \"display\": " + e.error.substr(8)};
        // The first entry must be frame 1 and each later one strictly greater: 1, 50, 90 passes,
        // 1, 50, 50 does not. playReplay waits for the next entry's exact frame, so one out of
        // order would never match and would hold up all those after it.
        if (r.display.empty() ? d.frame != 1 : d.frame <= r.display.back().frame)
            return ReplayError{"replay: \"display\" must start at frame 1 and go forward"};
        r.display.push_back(d);
    }
    const Json* sets = f.get("sets");
    if (!sets) return failed();
    if (!sets->is_array() || sets->size() > kMaxSets) return ReplayError{"replay: \"sets\" is not a list"};
    for (const Json& entry : *sets) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_number())
            return ReplayError{"replay: a \"sets\" entry is not [name, number]"};
        const std::string name = entry[0].get<std::string>();
        const double value = entry[1].get<double>();
        if (!isGlobalName(name)) return ReplayError{"replay: \"sets\": no numeric global named " + name.substr(0, 64)};
        if (!std::isfinite(value)) return ReplayError{"replay: \"sets\": " + name + " is not finite"};
        r.sets.emplace_back(name, value);
    }
    if (!f.text("settings", r.settings, kMaxDataFileBytes, true) ||
        !f.text("high_scores", r.highScores, kMaxDataFileBytes, true))
        return failed();
    // Fields::text fills an optional; with null not allowed, success means it holds a text and can
    // be dereferenced.
    std::optional<std::string> input;
    if (!f.text("input", input, platform::kMaxInputScriptBytes, false)) return failed();
    r.input = std::move(*input);
    // Parsed only to refuse a bad script here; the result is dropped, the text is kept, and
    // playReplay parses it again.
    if (auto parsed = platform::parseInputScript(r.input, "replay input"); std::holds_alternative<platform::ScriptError>(parsed))
        return ReplayError{"replay: " + std::get<platform::ScriptError>(parsed).message.substr(0, 300)};
    if (const Json* score = f.get("score"); !score) {
        return failed();
    } else if (!score->is_null()) {
        if (!score->is_number() || !std::isfinite(score->get<double>())) return ReplayError{"replay: \"score\" is not a number"};
        r.score = score->get<double>();
    }
    if (!f.text("date", r.date, 10, true)) return failed();
    if (r.date && !isDate(*r.date)) return ReplayError{"replay: \"date\" is not YYYY-MM-DD"};
    return r;
}

} // namespace

std::string encodeReplay(const Replay& replay, Storage storage) {
    // A byte that is not UTF-8 (only a comment of the script can hold one) is
    // written as U+FFFD.
    const std::string json = toJson(replay).dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string header = std::string(kMagic) + " " + std::to_string(kFormatVersion) + " ";
    if (storage != Storage::Json) {
        const std::string packed = deflated(json);
        // Both storage names have four letters, so only the bodies need comparing. For Smallest, a
        // JSON of 100 bytes is deflated when the packed form has 98 bytes or fewer; Zlib takes the
        // packed form whatever its size.
        if (!packed.empty() && (storage == Storage::Zlib || packed.size() + 1 < json.size()))
            return header + "zlib\n" + packed;
    }
    return header + "json\n" + json;
}

std::variant<Replay, ReplayError> decodeReplay(const std::string& bytes) {
    if (bytes.size() > kMaxFileBytes)
        return ReplayError{"replay: larger than " + std::to_string(kMaxFileBytes) + " bytes"};
    const auto newline = bytes.find('\n');
    // The order matters: the length is tested before the byte after the magic is read. That byte
    // being a space also puts the newline behind it, so the subtraction below cannot go under
    // zero.
    if (newline == std::string::npos || newline > kMaxHeaderBytes || bytes.compare(0, kMagic.size(), kMagic) != 0 ||
        bytes.size() <= kMagic.size() || bytes[kMagic.size()] != ' ')
        return ReplayError{"replay: not a replay file (its first line is not \"whirligo-replay VERSION STORAGE\")"};
    // For "whirligo-replay 1 zlib" the newline is at 22 and the magic is 15 long, which leaves the
    // 6 characters "1 zlib".
    const std::string_view header(bytes.data() + kMagic.size() + 1, newline - kMagic.size() - 1);
    const auto space = header.find(' ');
    if (space == std::string_view::npos) return ReplayError{"replay: the first line names no storage"};
    const std::string_view version = header.substr(0, space);
    const std::string_view storage = header.substr(space + 1);
    // Compared as text, so "01" is refused as well.
    if (version != std::to_string(kFormatVersion))
        return ReplayError{"replay: format version " + std::string(version.substr(0, 16)) + " (this program reads " +
                           std::to_string(kFormatVersion) + ")"};
    const std::string_view body(bytes.data() + newline + 1, bytes.size() - newline - 1);
    std::string json;
    if (storage == "json") {
        json.assign(body);
    } else if (storage == "zlib") {
        // The file's own size says little about the inflated one, hence a separate limit; plain
        // JSON is already bounded by the file limit.
        auto out = inflated(body, kMaxJsonBytes);
        if (auto* error = std::get_if<ReplayError>(&out)) return *error;
        json = std::move(std::get<std::string>(out));
    } else {
        return ReplayError{"replay: unknown storage \"" + std::string(storage.substr(0, 16)) + "\" (json or zlib)"};
    }
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    const Json parsed = Json::parse(json, nullptr, false);
    if (parsed.is_discarded()) return ReplayError{"replay: the content is not valid JSON"};
    return fromJson(parsed);
}

} // namespace replay
