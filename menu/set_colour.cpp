/*
 * Shows the colour mixed from the channels and, on release, stores it in the global of each target
 * whose box is on. onDraw does it all in order: mix, test the pointer, draw, then apply. The
 * preview, the stored colour and the written field all come from c_temp.
 */
#include "menu/set_colour.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "menu/check_box.h"
#include "menu/colour_channels.h"
#include "menu/menu_touch.h"
#include "menu/radio_boxes.h"
#include "menu/toggle_boxes.h"

#include <array>

namespace menu {
namespace {

using core::GameGlobals;
using core::Kind;

// Played on a press (while vibration is on).
constexpr int kPressHaptic = 4;

struct ColourTarget {
    Kind box; // the box that chooses the target
    double GameGlobals::*colour;
};

constexpr std::array<ColourTarget, 4> kTargets{{
    {menu::Colour1::kKind, &GameGlobals::c_colour1},
    {menu::Object_Colour::kKind, &GameGlobals::c_objects},
    {menu::Object_Colour2::kKind, &GameGlobals::c_objects2},
    {menu::Deflector_colour::kKind, &GameGlobals::c_deflector},
}};

} // namespace

void Set_Colour::onCreate() { setSprite(platform::SpriteId::MenuButton2); }

void Set_Colour::onDraw() {
    GameGlobals& g = this->g();
    core::Game& game = this->game();
    // Mixed before the early return below, so c_temp follows the channels even in frames without a
    // tap.
    c_temp = mixChannels(g);
    // While bkg_disable is set, hit stays false, which turns off the haptic, the pressed image and
    // the storing together.
    const bool hit = !core::isSet(g.bkg_disable) && tapReaches(*this);
    if (hit && game.pressed(0)) game.playHaptic(kPressHaptic);

    core::Canvas& canvas = this->canvas();
    if (hit && game.held(0)) {
        canvas.sprite(platform::SpriteId::MenuButtonPressed, 0, {x, y});
    } else {
        canvas.sprite(platform::SpriteId::MenuButton2, 0, {x, y});
        canvas.rectangleFilled({x + 8, y + 8}, {x + 92, y + 52}, static_cast<platform::Colour>(c_temp));
        canvas.setColour(platform::kWhite);
        canvas.text({x + 12, y + 22}, "Set Colour", 0.85, 0.85);
    }

    if (!hit || !game.released(0)) return;
    // No break: with two boxes on, both globals get the same mix; with none on, nothing changes.
    for (const ColourTarget& target : kTargets)
        if (boxIsOn(world(), target.box)) g.*target.colour = c_temp;
}

void Set_Colour::writeFields(core::FieldWriter& out) const { out.field("c_temp", c_temp); }

} // namespace menu
