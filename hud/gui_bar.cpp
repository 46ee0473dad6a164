/*
 * Runs the on-screen control bar: a home button in every scene and, beside it, star buttons, kind
 * buttons or the first game's dial and drop queue. Each overlay draw also reads the pointer, so a
 * release changes the selection or leaves the arena from inside the draw. Alarms drive the rest:
 * one repeats to turn the dial, and a pair switches the wormhole picture over the queue on and off
 * through flags the draw reads.
 */
#include "hud/gui_bar.h"

#include "controls/swipe_controller.h"
#include "core/field_writer.h"
#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"
#include "hud/palette_table.h"

#include <cmath>

namespace hud {

// Zero ticks gives -90 degrees, straight up as overlay y grows downward; a quarter of a round
// gives 0, pointing right, and a full round 270, up again.
double dialHandDegrees(double secCount) { return 360 * secCount / GUI_Bar_O::kTicksPerRound - 90; }

// Returns a copy of the types in queue order, and an empty list when there is no swipe controller.
std::vector<double> queuedDropTypes(core::World& world, core::InstanceId& controllerCache) {
    std::vector<double> types;
    if (const auto* controller = controls::findSwipeController(world, controllerCache))
        for (const controls::DropEntry& entry : controller->dropList) types.push_back(entry.o_type);
    return types;
}

void GUI_Bar_O::onCreate() {
    // DrawGUI_O looks this id up before creating a bar, so publishing it keeps a second one from
    // being made.
    g().GUI_id = id();
    setAlarm(kDialAlarm, kTickFrames);
}

void GUI_Bar_O::onAlarm(int alarm) {
    switch (alarm) {
    case kDialAlarm:
        // The wrap is tested before the step, so the count reaches kTicksPerRound and then goes to
        // 1, not 0.
        if (sec_count >= kTicksPerRound) sec_count = 0;
        sec_count += 1;
        // An alarm fires once, so the dial stops unless it is set again here.
        setAlarm(kDialAlarm, kTickFrames);
        break;
    case kWormholeAlarm:
        alm3_fin = 1;
        break;
    case kWormholeOffAlarm:
        alm3_fin = 0;
        alm2_set = 0;
        break;
    default:
        break;
    }
}

void GUI_Bar_O::onOverlayDraw() {
    core::Game& game = this->game();
    core::Canvas& canvas = this->canvas();
    const bool homeHeld = game.held(0) && kHomeBox.containsStrictly(game.pointerOverlay(0));
    canvas.sprite(homeHeld ? SpriteId::Home2_S : SpriteId::Home_S, 0, kHomeAt);
    // Handled before the buttons are drawn, so a new selection is highlighted in this same draw.
    handlePointer();
    // Narrowed to about 27 units, so that it stays inside the 32-unit button.
    canvas.textColoured({2, 8}, "QUIT", platform::kWhite, 0.78, 0.95);

    const core::GameGlobals& g = this->g();
    if (core::isSet(g.world_config)) {
        drawButtons(kStarButtons);
        for (int box = 0; box < 5; ++box) canvas.sprite(SpriteId::BarFrame_S, 0, frameAt(box));
    } else if (g.room_select == 2) {
        drawDialAndQueue();
    } else {
        drawButtons(kKindButtons);
        for (int box = 0; box < 6; ++box) canvas.sprite(SpriteId::BarFrame_S, 0, frameAt(box));
    }
}

// The release rules hold in every mode, also where their buttons are not drawn.
void GUI_Bar_O::handlePointer() {
    core::Game& game = this->game();
    core::GameGlobals& g = this->g();
    const Vec2 at = game.pointerOverlay(0);
    if (game.pressed(0) && kLatchStrip.containsStrictly(at)) g.ticker2 = 1; // no launch from this press
    if (!game.released(0)) return;
    for (const PaletteBox& box : kBoxes)
        if (boxAt(box.at).containsStrictly(at)) g.selected = box.code;
    // Runs after the plain codes on purpose: while world_config is positive, a box's placement
    // code replaces the code just selected.
    if (g.world_config > 0)
        for (const PaletteBox& box : kBoxes)
            if (box.placementCode && boxAt(box.at).containsStrictly(at)) g.selected = *box.placementCode;
    if (at.x > kHomeStripLeft && at.x < kHomeStripRight) {
        game.playHaptic(kHomeHaptic); // only while vibration is on
        if (kHomeBox.containsStrictly(at)) leaveArena();
    }
}

void GUI_Bar_O::onKeyDown(int code) {
    if (code == platform::kBackKey && !core::isSet(g().bkg_disable)) leaveArena();
}

void GUI_Bar_O::leaveArena() {
    core::Game& game = this->game();
    core::GameGlobals& g = this->g();
    // Must come before room_select is cleared below, or the test would fail and the score would
    // not be recorded.
    if (g.room_select == 2) game.highScores().add("HIGH SCORE", g.game_score);
    g.selected = 0;
    g.room_select = 0;
    game.restart();
}

void GUI_Bar_O::drawDialAndQueue() {
    core::Canvas& canvas = this->canvas();
    canvas.sprite(SpriteId::Dial_S, 0, kDialAt);
    const double a = core::degToRad(dialHandDegrees(sec_count));
    canvas.setColour(platform::kWhite);
    canvas.arrow(kDialCentre, {kDialCentre.x + kHandLength * core::cos(a), kDialCentre.y + kHandLength * core::sin(a)},
                 kHandTip);
    canvas.sprite(SpriteId::QueueBack_S, 0, kQueueBackAt);
    const std::vector<double> types = queuedDropTypes(world(), swipe_id_);
    const QueueShown shown = queueShown(types.size());
    // A type without an icon leaves its slot blank, and later entries keep their places.
    for (std::size_t i = 0; i < shown.icons; ++i)
        if (const auto icon = queueIcon(types[i])) canvas.sprite(*icon, kQueueIconFrame, queueSlot(i));
    if (shown.more > 0) canvas.text(kQueueMoreAt, "+" + std::to_string(shown.more), kQueueMoreScale, kQueueMoreScale);
    if (!types.empty() && core::isSet(alm3_fin)) {
        canvas.sprite(SpriteId::WormHole2, 0, kQueueHeadAt);
        // alm2_set lets only the first draw start the countdown. Without it each draw would set
        // the alarm afresh and the wormhole would stay; the alarm clears both flags for the next
        // showing.
        if (!core::isSet(alm2_set)) {
            setAlarm(kWormholeOffAlarm, kWormholeShowFrames);
            alm2_set = 1;
        }
    }
}

void GUI_Bar_O::drawButtons(std::span<const PaletteButton> buttons) {
    core::Canvas& canvas = this->canvas();
    const double selected = g().selected;
    for (const PaletteButton& button : buttons) {
        const bool chosen = selected == button.code;
        const Vec2 at = kBoxes[button.box].at;
        if (button.backed)
            canvas.rectangleFilled(at, {at.x + kBoxSize, at.y + kBoxSize}, chosen ? kBackingOn : kBackingOff);
        canvas.sprite(chosen ? button.chosen : button.plain, 0, at);
    }
}

void GUI_Bar_O::writeFields(core::FieldWriter& out) const {
    out.field("hxpos", kHomeAt.x);
    out.field("hypos", kHomeAt.y);
    out.field("qbxpos", kDialAt.x);
    out.field("qbypos", kDialAt.y);
    // Field names are built from each box's prefix, so renaming a prefix in kBoxes changes the
    // names written.
    for (const PaletteBox& box : kBoxes) {
        out.field(std::string(box.field) + "xpos", box.at.x);
        out.field(std::string(box.field) + "ypos", box.at.y);
    }
    out.field("sec_count", sec_count);
    out.field("alm3_fin", alm3_fin);
    out.field("alm2_set", alm2_set);
}

} // namespace hud
