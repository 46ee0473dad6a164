#include "platform/system.h"

#include <cmath>
#include <ctime>

namespace platform {

std::string System::dateTimeText(double days) const {
    // Day 25569 after 30 December 1899 is 1 January 1970.
    const double seconds = (days - 25569.0) * 86400.0;
    // The stored value is a local date-time; show it as such, without shifting
    // it through a time zone.
    const auto whole = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    gmtime_r(&whole, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &parts);
    return text;
}

} // namespace platform
