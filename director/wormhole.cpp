/*
 * One alarm, set from the global delay at creation, ends the instance; nothing here rearms it.
 */
#include "director/wormhole.h"

#include "core/game.h"

namespace director {

void WormHole_O::onCreate() {
    setSprite(core::SpriteId::WormHole_S);
    setAlarm(kLifeAlarm, g().usert_spawn_delay);
}

void WormHole_O::onAlarm(int alarm) {
    if (alarm == kLifeAlarm) destroy();
}

} // namespace director
