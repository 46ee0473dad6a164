// The director's side of the first game's rounds: the drop queue, which the
// swipe controller fills, is released one entry at a time. Scheduling sets
// `hold`; 60 frames later a wormhole opens at the entry's place; after
// usert_spawn_delay more frames the entry becomes the spawn request, which
// the next early update carries out, scheduling the next wormhole as well.

#include "controls/swipe_controller.h"
#include "core/game.h"
#include "director/runtime_data_manager.h"
#include "director/wormhole.h"

namespace director {
namespace {

constexpr int kOpenWormholeAlarm = 2;
constexpr int kHandOverAlarm = 4;
constexpr int kScheduleFrames = 60;
// The palette bar's alarm that shows the wormhole icon over the queue's head,
// reached through GUI_id.
constexpr int kPaletteWormholeAlarm = 3;
constexpr int kPaletteWormholeFrames = 45;

constexpr platform::Colour kYellow = 65535; // (255, 255, 0)
constexpr platform::Colour kRed = 255;      // (255, 0, 0)

} // namespace

void RuntimeDataManager::scheduleDrop() {
    const controls::swipeController_O* controller = controls::findSwipeController(world(), swipe_id_);
    if (controller == nullptr || !(controller->waiting > 0) || core::isSet(hold)) return;
    setAlarm(kOpenWormholeAlarm, kScheduleFrames);
    if (core::Instance* bar = world().get(g().GUI_id)) bar->setAlarm(kPaletteWormholeAlarm, kPaletteWormholeFrames);
    hold = 1;
}

void RuntimeDataManager::openWormhole() {
    const controls::swipeController_O* controller = controls::findSwipeController(world(), swipe_id_);
    if (controller == nullptr || controller->dropList.empty()) return;
    const controls::DropEntry& head = controller->dropList.front();
    map_id = head.serial;
    wormhole_x = head.o_xpos;
    wormhole_y = head.o_ypos;
    setAlarm(kHandOverAlarm, g().usert_spawn_delay);
    world().create<WormHole_O>(wormhole_x, wormhole_y);
}

void RuntimeDataManager::handOverDrop() {
    controls::swipeController_O* controller = controls::findSwipeController(world(), swipe_id_);
    if (controller == nullptr || controller->dropList.empty() || controller->dropList.front().serial != map_id)
        return;
    const controls::DropEntry entry = controller->dropList.front();
    client_data = {entry.o_type, entry.o_xpos, entry.o_ypos, entry.o_Fxdir, entry.o_Fydir};
    controller->dropList.pop_front();
    controller->waiting -= 1;
    hold = 0;
    const core::Vec2 at{entry.o_xpos, entry.o_ypos};
    game().effect(platform::EffectKind::Firework, platform::EffectSize::Large, at, kYellow);
    game().effect(platform::EffectKind::Firework, platform::EffectSize::Large, at, kRed);
}

} // namespace director
