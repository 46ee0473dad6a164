#pragma once
// An arena with its status overlay and palette bar, and pointer events given
// in overlay coordinates (the harness takes window pixels).

#include "core/game.h"
#include "hud/gui_bar.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

namespace test {

class ArenaHud : public ::testing::Test {
protected:
    void enter(core::SceneId scene) {
        h.startIn(scene);
        bar = h.world().find<hud::GUI_Bar_O>(h.g().GUI_id);
        ASSERT_NE(bar, nullptr);
    }
    core::Vec2 window(core::Vec2 overlay) const {
        return {overlay.x * 1280 / h.game.overlayWidth(), overlay.y * 720 / h.game.overlayHeight()};
    }
    void press(core::Vec2 overlay) {
        const core::Vec2 w = window(overlay);
        h.input.press(0, w.x, w.y);
        h.run();
    }
    void release(core::Vec2 overlay) {
        const core::Vec2 w = window(overlay);
        h.input.release(0, w.x, w.y);
        h.run();
    }
    void tap(core::Vec2 overlay) {
        press(overlay);
        release(overlay);
    }

    HeadlessGame h;
    hud::GUI_Bar_O* bar = nullptr;
};

} // namespace test
