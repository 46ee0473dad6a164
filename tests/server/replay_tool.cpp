// The end-to-end tests' forger: reads a replay file, changes what it is told
// and writes it again (deflated), as a cheat would.
//   whirligo_replay_tool IN OUT [--score X] [--rules N] [--frames N]
//                        [--append-input LINE] [--date D] [--input-moves N]
//   whirligo_replay_tool IN --print FIELD    (score, frames, date, seed, input, display)

#include "replay/replay_file.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto decoded = replay::decodeReplay(bytes.str());
    if (auto* e = std::get_if<replay::ReplayError>(&decoded)) {
        std::cerr << e->message << "\n";
        return 1;
    }
    replay::Replay r = std::get<replay::Replay>(decoded);
    if (std::string(argv[2]) == "--print" && argc == 4) {
        const std::string field = argv[3];
        if (field == "score") std::cout << (r.score ? std::to_string(*r.score) : "none") << "\n";
        else if (field == "frames") std::cout << r.frames << "\n";
        else if (field == "date") std::cout << r.date.value_or("none") << "\n";
        else if (field == "seed") std::cout << r.seed << "\n";
        else if (field == "input") std::cout << r.input;
        else if (field == "display")
            for (const auto& d : r.display) std::cout << d.frame << " " << d.width << "x" << d.height << "\n";
        else return 2;
        return 0;
    }
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--score") r.score = std::stod(value);
        else if (key == "--rules") r.rules = std::stoi(value);
        else if (key == "--frames") r.frames = std::stol(value);
        else if (key == "--append-input") r.input += value + "\n";
        else if (key == "--date") r.date = value;
        else if (key == "--input-moves")
            for (unsigned long n = std::stoul(value), f = 1; f <= n; ++f) r.input += "1 move 0 1 1\n";
        else return 2;
    }
    std::ofstream(argv[2], std::ios::binary) << replay::encodeReplay(r, replay::Storage::Zlib);
    return 0;
}
