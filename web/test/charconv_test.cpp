// The browser build's double to_chars and from_chars (web/compat/charconv)
// against the desktop's libstdc++: the same text for every double tried, and
// the same value, end and error for every text. Built and run by
// web/test/run on the desktop.

#define WHIRLIGO_CHARCONV_TEST
#include "../compat/charconv"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The shortest text of a double takes at most 24 characters, as in -1.7976931348623157e+308, so 64
// leave room. A failure becomes the word "error", which lets two failures compare equal.
std::string written(std::to_chars_result (*f)(char*, char*, double), double v) {
    char text[64];
    const auto r = f(text, text + sizeof text, v);
    return r.ec == std::errc{} ? std::string(text, r.ptr) : "error";
}

struct Read {
    double value;
    std::ptrdiff_t used;
    std::errc ec;
};

// The odd starting value shows whether a failed parse wrote to its output: if only one side did,
// the values differ and same() reports it.
Read read(std::from_chars_result (*f)(const char*, const char*, double&), const std::string& text) {
    double value = -12345.25; // left alone on an error
    const auto r = f(text.data(), text.data() + text.size(), value);
    return {value, r.ptr - text.data(), r.ec};
}

// Comparing bits tells -0.0 from 0.0, which == would not. NaNs match whatever their payload or
// sign.
bool same(const Read& a, const Read& b) {
    const bool values = std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value) ||
                        (std::isnan(a.value) && std::isnan(b.value));
    return values && a.used == b.used && a.ec == b.ec;
}

} // namespace

int main() {
    // libstdc++ has from_chars(first, last, value, format = general).
    std::to_chars_result (*libTo)(char*, char*, double) = std::to_chars;
    // A function pointer carries no default arguments, so the library's four-parameter function
    // needs this wrapper to fit the three-parameter type.
    std::from_chars_result (*libFrom)(const char*, const char*, double&) = [](const char* f, const char* l, double& v) {
        return std::from_chars(f, l, v);
    };
    std::to_chars_result (*ourTo)(char*, char*, double) = whirligo_charconv::to_chars;
    std::from_chars_result (*ourFrom)(const char*, const char*, double&) = whirligo_charconv::from_chars;

    // Chosen for edges: signed zeros, the smallest subnormal (5e-324), both ends of the normal
    // range, and values around the switch between fixed and scientific notation. 9007199254740993
    // is 2^53 + 1, which a double cannot hold.
    std::vector<double> values = {0.0, -0.0, 1, -1, 0.5, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 10, 100, 1e5, 1e6, 123456,
                                  1234567, 15790320, 16777215, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23, 1e-5, 1e-7,
                                  0.0001, 0.001, 123.456, 5e-324, DBL_MIN, DBL_MAX, 9007199254740993.0,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  1280.5, 720.25, 0.033333333333333333, 6.674e-11, 299792458, 1.5e300, 2.5e-300};
    // A fixed seed tries the same values on every run, so a difference can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        // Random bits spread the values evenly over the exponents, so very large and very small
        // numbers come up as often as ordinary ones.
        const double v = std::bit_cast<double>(random());
        if (!std::isnan(v)) values.push_back(v);
    }
    std::uniform_real_distribution<double> screen(-5000, 5000);
    // Rounded to thousandths, these have short decimal forms, unlike nearly all of the random bit
    // patterns.
    for (int i = 0; i < 100000; ++i) values.push_back(std::round(screen(random) * 1000) / 1000);
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<double>(random() % 100000000));

    int failed = 0;
    int checked = 0;
    for (double v : values) {
        ++checked;
        const std::string lib = written(libTo, v);
        const std::string ours = written(ourTo, v);
        // The count goes up only when the texts differ, as && stops before failed++ otherwise.
        // Printing ends after 20 differences, counting goes on.
        if (lib != ours && failed++ < 20) std::cout << "to_chars(" << lib << ") gives " << ours << "\n";
        if (!same(read(libFrom, lib), read(ourFrom, lib)) && failed++ < 20)
            std::cout << "from_chars(\"" << lib << "\") differs\n";
    }
    // Partial and refused input: "1e5x" uses three characters, "1e" only the first, and "+5" and "
    // 5" none, since from_chars takes neither a plus sign nor leading space.
    const std::vector<std::string> texts = {
        "", "-", "+5", " 5", "5 ", "1.", ".5", "-.5", "1e", "1e+", "1e5x", "1.5e-3", "1E3", "0x10", "inf", "-inf",
        "INF", "infinity", "infin", "nan", "NaN", "nan(123)", "nan(", "1e400", "-1e400", "1e-400", "00012", "12.34.5",
        "abc", "-0", "1,5", "0.000000000000000000000000000001", "123456789012345678901234567890",
    };
    for (const auto& text : texts) {
        ++checked;
        const Read a = read(libFrom, text);
        const Read b = read(ourFrom, text);
        // The count carries on from the first loop, so the higher limit leaves room for messages
        // here even when that loop printed its 20.
        if (!same(a, b) && failed++ < 40)
            std::cout << "from_chars(\"" << text << "\"): libstdc++ " << a.value << " used " << a.used << " error "
                      << static_cast<int>(a.ec) << ", ours " << b.value << " used " << b.used << " error "
                      << static_cast<int>(b.ec) << "\n";
    }
    std::cout << (checked - failed) << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
