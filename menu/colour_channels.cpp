/*
 * Converts between packed colours held as doubles and the three channel values in the game
 * globals, holding each number to its range before it is cast or shifted.
 */
#include "menu/colour_channels.h"

#include <algorithm>
#include <cmath>

namespace menu {
namespace {

int channelByte(double channel) {
    // std::clamp hands NaN back unchanged, and casting NaN to int is undefined, so non-finite
    // values leave first.
    if (!std::isfinite(channel)) return 0;
    return static_cast<int>(std::clamp(std::floor(channel), 0.0, 255.0));
}

} // namespace

platform::Colour packedColour(double value) {
    if (!std::isfinite(value)) return platform::kBlack;
    return static_cast<platform::Colour>(std::clamp(std::floor(value), 0.0, kMaxPackedColour));
}

platform::Colour mixChannels(const core::GameGlobals& g) {
    // Red 255 and green 128 with blue 0 give 32768 + 255 = 33023.
    return (channelByte(g.gblue_idx) << 16) + (channelByte(g.ggreen_idx) << 8) + channelByte(g.gred_idx);
}

const ColourChannel* editedChannel(const core::GameGlobals& g) {
    for (const ColourChannel& c : kChannels)
        if (core::isSet(g.*c.editing)) return &c;
    return nullptr;
}

void loadChannels(core::GameGlobals& g, double colour) {
    const platform::Colour c = packedColour(colour);
    g.gred_idx = platform::colourRed(c);
    g.ggreen_idx = platform::colourGreen(c);
    g.gblue_idx = platform::colourBlue(c);
}

} // namespace menu
