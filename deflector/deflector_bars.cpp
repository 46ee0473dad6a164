#include "deflector/deflector_bars.h"

#include "core/field_writer.h"
#include "core/game.h"

namespace deflector {
namespace {

// Both images are drawn with their second frame.
constexpr int kBarFrame = 1;
// A pointer moves a knob while within this many units above or below it
// (twice the knob's height figure).
constexpr double kGrabHeight = 2 * DeflectorBar::kKnobSize;

} // namespace

void DeflectorBar::placeAt(double leftEnd) {
    barXpos = leftEnd;
    barYpos = g().gui_height - barHeight + spry_offset;
    padXpos = barXpos + sprx_offset;
    padYpos = barYpos;
}

void DeflectorBar::fitToOverlay() {
    const double knob = padXpos - barXpos;
    placeAt(leftEnd());
    padXpos = barXpos + knob;
}

double DeflectorBarL_sO::leftEnd() const { return sprx_offset; }

double DeflectorBarR_sO::leftEnd() const { return g().gui_width - barLength - sprx_offset; }

void DeflectorBarL_sO::onCreate() { placeAt(leftEnd()); }

void DeflectorBarR_sO::onCreate() { placeAt(leftEnd()); }

// Pointer 0 grabs the left knob from further to its left than pointer 1 does.
KnobWindow DeflectorBarL_sO::window(int pointer) const { return pointer == 0 ? KnobWindow{60, 60} : KnobWindow{30, 60}; }

KnobWindow DeflectorBarR_sO::window(int /*pointer*/) const { return {30, 30}; }

void DeflectorBar::onOverlayFrontDraw() {
    core::Canvas& c = canvas();
    c.sprite(core::SpriteId::Def_ControllerBar_S, kBarFrame, {barXpos, barYpos});
    c.sprite(core::SpriteId::Def_ControllerPad_S, kBarFrame, {padXpos, padYpos});
    // Pointer 1 comes last and wins when both are in the window.
    follow(0);
    follow(1);
}

void DeflectorBar::follow(int pointer) {
    core::Game& game = this->game();
    if (!game.held(pointer)) return;
    const core::Vec2 p = game.pointerOverlay(pointer);
    const KnobWindow w = window(pointer);
    const bool inWindow = p.x > padXpos - w.left && p.x < padXpos + w.right;
    const bool nearBar = p.y > padYpos - kGrabHeight && p.y < padYpos + kGrabHeight;
    const bool alongBar = p.x > barXpos && p.x < barXpos + barLength;
    if (!(inWindow && nearBar && alongBar)) return;
    padXpos = p.x;
    pos_pct = (padXpos - sprx_offset) / (barLength - sprx_offset);
}

void DeflectorBar::writeFields(core::FieldWriter& out) const {
    out.field("controller_id", controller_id);
    out.field("sprx_offset", sprx_offset);
    out.field("spry_offset", spry_offset);
    out.field("barLength", barLength);
    out.field("barHeight", barHeight);
    out.field("barXpos", barXpos);
    out.field("barYpos", barYpos);
    out.field("padXpos", padXpos);
    out.field("padYpos", padYpos);
    out.field("padLength", padLength);
    out.field("padHeight", padHeight);
    out.field("pos_pct", pos_pct);
}

} // namespace deflector
