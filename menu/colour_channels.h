#pragma once
// The colour picker's three channels (gred_idx, ggreen_idx, gblue_idx, each
// 0 to 255) and the packed colours they are mixed into and loaded from.

#include "core/game_globals.h"
#include "platform/types.h"

#include <array>
#include <string_view>

namespace menu {

struct ColourChannel {
    std::string_view label;        // the field's label
    platform::Colour labelColour;  // also the top colour of its slider
    double core::GameGlobals::*value;
    double core::GameGlobals::*editing; // 1 while the open slider edits it
};

enum class Channel { Red, Green, Blue };

inline constexpr std::array<ColourChannel, 3> kChannels{{
    {"Red:", platform::makeColour(255, 0, 0), &core::GameGlobals::gred_idx, &core::GameGlobals::set_red},
    {"Green:", platform::makeColour(0, 128, 0), &core::GameGlobals::ggreen_idx, &core::GameGlobals::set_green},
    {"Blue:", platform::makeColour(0, 0, 255), &core::GameGlobals::gblue_idx, &core::GameGlobals::set_blue},
}};

constexpr const ColourChannel& channel(Channel c) { return kChannels[static_cast<std::size_t>(c)]; }

// The channel the open slider edits: the first flagged of red, green, blue.
const ColourChannel* editedChannel(const core::GameGlobals& g);

// The largest packed colour: 255 in every channel.
constexpr double kMaxPackedColour = 0xFFFFFF;

// A packed colour held in a double, as a Colour. Values outside 0..0xFFFFFF
// (only a hand-set global can hold one) are held to that range first, so the
// channels never borrow each other's bits.
platform::Colour packedColour(double value);

// The current mix: blue << 16 + green << 8 + red. Each channel is taken as its
// integer part within 0..255; a channel above 255 (from an edited settings
// file) is cut by its field one frame later, and must not spill into the next
// channel's bits meanwhile.
platform::Colour mixChannels(const core::GameGlobals& g);

// Loads the three channels from a packed colour: red is the lowest byte.
void loadChannels(core::GameGlobals& g, double colour);

} // namespace menu
