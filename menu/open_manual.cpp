/*
 * Turns a tap on the box into a change of scene.
 */
#include "menu/open_manual.h"

#include "core/game.h"

namespace menu {

void OpenManual_O::onLateUpdate() {
    if (core::isSet(hit1) && !on()) game().goTo(core::SceneId::Instructions);
}

} // namespace menu
