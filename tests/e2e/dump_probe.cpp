// Reads a state dump for the end-to-end scripts:
//   dump_probe FILE count KIND            -> how many live instances of KIND
//   dump_probe FILE where KIND W H        -> one line "X Y PX PY" per instance
//                                            of KIND: world position and the
//                                            window pixel it shows at on a
//                                            W x H window, through the view
//   dump_probe FILE global NAME           -> the global's value
//   dump_probe FILE field KIND NAME       -> one line per instance of KIND:
//                                            its own field NAME, as JSON

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: dump_probe FILE count KIND | where KIND W H | global NAME | field KIND NAME\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "dump_probe: cannot read %s\n", argv[1]);
        return 1;
    }
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    if (dump.is_discarded()) {
        std::fprintf(stderr, "dump_probe: %s is not JSON\n", argv[1]);
        return 1;
    }
    const std::string what = argv[2];
    const std::string name = argv[3];
    if (what == "global") {
        if (!dump["globals"].contains(name)) return 1;
        std::printf("%s\n", dump["globals"][name].dump().c_str());
        return 0;
    }
    if (what == "count") {
        int n = 0;
        for (const auto& i : dump["instances"]) n += i["kind"] == name ? 1 : 0;
        std::printf("%d\n", n);
        return 0;
    }
    if (what == "where" && argc == 6) {
        const double w = std::atof(argv[4]);
        const double h = std::atof(argv[5]);
        const auto& v = dump["view"];
        for (const auto& i : dump["instances"]) {
            if (i["kind"] != name) continue;
            const double x = i["x"];
            const double y = i["y"];
            const double px = (x - v["x"].get<double>()) / v["width"].get<double>() * w;
            const double py = (y - v["y"].get<double>()) / v["height"].get<double>() * h;
            std::printf("%.2f %.2f %.0f %.0f\n", x, y, px, py);
        }
        return 0;
    }
    if (what == "field" && argc == 5) {
        for (const auto& i : dump["instances"])
            if (i["kind"] == name && i["fields"].contains(argv[4])) std::printf("%s\n", i["fields"][argv[4]].dump().c_str());
        return 0;
    }
    std::fprintf(stderr, "dump_probe: unknown question %s\n", what.c_str());
    return 2;
}
