/*
 * Draws the colour picker's three channel fields and turns a tap on one into an open slider, all
 * from the front draw. The object's kind picks a row of kFields, which leads to the member
 * pointers for the channel's value and editing flag in the shared globals. Two more globals,
 * bkg_disable and numPad, keep a second slider from opening.
 */
#include "menu/colour_fields.h"

#include "core/game.h"
#include "menu/kind_table.h"
#include "menu/menu_touch.h"
#include "menu/colour_channels.h"
#include "menu/slider.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace menu {
namespace {

using core::GameGlobals;
using core::Kind;

// Where the slider opens, world pixels.
constexpr core::Vec2 kSliderAt{330, 400};

struct FieldRule {
    Kind kind;
    Channel channel;
};

constexpr std::array<FieldRule, 3> kFields{{
    {menu::Rcol_Field_O::kKind, Channel::Red},
    {menu::Gcol_Field_O::kKind, Channel::Green},
    {menu::Bcol_Field_O::kKind, Channel::Blue},
}};

const ColourChannel* channelOf(Kind kind) {
    const FieldRule* rule = rowOf(kFields, kind);
    return rule != nullptr ? &channel(rule->channel) : nullptr;
}

} // namespace

std::string decimalText(double value) {
    char text[48];
    // 200 gives "200" and 0.5 gives "0.5"; infinity and NaN fail the isfinite test and go through
    // %g.
    if (std::isfinite(value) && value == std::floor(value))
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void ColourField::onCreate() { setSprite(platform::SpriteId::ColourField_S); }

void ColourField::onFrontDraw() {
    const ColourChannel* rule = channelOf(kind());
    if (rule == nullptr) return;
    GameGlobals& g = this->g();
    core::Canvas& canvas = this->canvas();
    canvas.setColour(platform::kBlack);
    canvas.text({x + 60, y + 3}, decimalText(g.*rule->value));
    canvas.setColour(rule->labelColour);
    canvas.text({x + 1, y + 3}, std::string(rule->label));
    // Only an edited settings file gives more; it is shown for this one frame.
    if (g.*rule->value > 255) g.*rule->value = 255;

    const bool hit = !core::isSet(g.bkg_disable) && tapReaches(*this);
    if (!hit || !game().released(0) || world().exists(g.numPad)) return;
    // From here the hit test above fails for all three fields until bkg_disable is cleared. The
    // channel is flagged before the slider exists, so the flag is already in place when create
    // runs.
    g.bkg_disable = 1;
    g.*rule->editing = 1;
    g.numPad = world().create<Slider_O>(kSliderAt.x, kSliderAt.y).id();
}

} // namespace menu
