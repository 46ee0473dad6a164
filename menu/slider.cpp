/*
 * Lets the player set a colour channel by dragging a knob along a vertical bar. Creating the bar
 * also creates the knob, and each keeps the other's id. The channel's global is read once to place
 * the knob and is not touched by the drag itself; the knob's alarm writes it back and destroys
 * both instances.
 */
#include "menu/slider.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "menu/colour_channels.h"

#include <algorithm>
#include <cmath>

namespace menu {
namespace {

// Played when the slider closes (while vibration is on).
constexpr int kCloseHaptic = 4;

constexpr platform::Colour kOutline = platform::makeColour(0, 255, 0);

} // namespace

void Slider_O::onCreate() {
    slider_ymin = y + 12;
    slider_ymax = y + 188;
    const ColourChannel* edited = editedChannel(g());
    const double v = edited != nullptr ? g().*edited->value : 0;
    // The clamp keeps the knob on the bar when the stored value lies outside 0 to 255: 300 would
    // otherwise land above slider_ymin.
    const double knobY =
        std::clamp(slider_ymax - v / 255 * (slider_ymax - slider_ymin), slider_ymin, slider_ymax);
    Slider_sO& made = world().create<Slider_sO>(x + 18, knobY);
    made.slider_ymin = slider_ymin;
    made.slider_ymax = slider_ymax;
    made.slider = id();
    knob = made.id();
}

void Slider_O::onDraw() {
    const ColourChannel* edited = editedChannel(g());
    const platform::Colour top = edited != nullptr ? edited->labelColour : platform::kBlack;
    core::Canvas& canvas = this->canvas();
    canvas.setColour(kOutline);
    canvas.rectangleOutline({x, y}, {x + 37, y + 200});
    // Fades from the channel's colour at the top to black at the bottom.
    canvas.rectangleFilled({x + 1, y + 1}, {x + 36, y + 196}, top, top, platform::kBlack, platform::kBlack);
}

void Slider_O::writeFields(core::FieldWriter& out) const {
    out.field("slider_ymin", slider_ymin);
    out.field("slider_ymax", slider_ymax);
    out.field("knob", knob);
}

void Slider_sO::onCreate() { setSprite(platform::SpriteId::SliderKnob_S); }

void Slider_sO::onEarlyUpdate() {
    if (!core::BoundaryCheck(*this, kGripMargin) || !game().held(0)) return;
    y = std::clamp(game().pointerWorld(0).y, slider_ymin, slider_ymax);
    // Nothing else here starts this alarm, so the slider stays open until the knob has been held
    // once.
    setAlarm(0, kSettleFrames); // every frame it is held restarts the wait
}

double Slider_sO::value() const {
    const double travel = slider_ymax - slider_ymin;
    // Guards the division while both ends still have their default 0.
    if (travel <= 0) return 0;
    // With ends 112 and 288, a knob at y 200 gives 255 * 88 / 176 = 127.5, taken as 127.
    return std::floor(255 * (slider_ymax - y) / travel);
}

void Slider_sO::onAlarm(int alarm) {
    if (alarm != 0) return;
    core::GameGlobals& g = this->g();
    for (const ColourChannel& c : kChannels) {
        if (!core::isSet(g.*c.editing)) continue;
        g.*c.value = value();
        g.*c.editing = 0;
    }
    game().playHaptic(kCloseHaptic);
    if (core::Instance* owner = world().get(slider)) owner->destroy();
    g.bkg_disable = 0;
    destroy();
}

void Slider_sO::writeFields(core::FieldWriter& out) const {
    out.field("slider_ymin", slider_ymin);
    out.field("slider_ymax", slider_ymax);
    out.field("slider", slider);
    out.field("value", value());
}

} // namespace menu
