/*
 * Settles whether a tap belongs to a given menu control when the areas around several controls may
 * compete for it. The controls are gathered from the world afresh at each call, so the answer
 * follows their present places and sizes, and the asking control is then judged against the whole
 * list.
 */
#include "menu/menu_touch.h"

#include "core/game.h"
#include "menu/check_box.h"
#include "menu/colour_fields.h"
#include "menu/game_buttons.h"
#include "menu/quit_button.h"
#include "menu/set_colour.h"

#include <algorithm>

namespace menu {
namespace {

// The box of the instance's image as the hit test with margin 0 sees it.
platform::Rect artBox(const core::Instance& instance) {
    const auto& info = platform::spriteInfo(instance.sprite());
    return {instance.x, instance.y, instance.x + info.width * instance.image_xscale,
            instance.y + info.height * instance.image_yscale};
}

std::optional<core::TouchTarget> targetOf(const core::Instance& instance) {
    if (const auto* box = dynamic_cast<const checkBox_PO*>(&instance)) {
        const platform::Rect art = artBox(*box);
        // The label widens only the reach; the art stays separate, since a tap on it is judged by
        // the stricter rule.
        return core::TouchTarget{art, core::unite(art, box->labelBox())};
    }
    const bool control = dynamic_cast<const ColourField*>(&instance) != nullptr ||
                         dynamic_cast<const Set_Colour*>(&instance) != nullptr ||
                         dynamic_cast<const GameButton*>(&instance) != nullptr ||
                         dynamic_cast<const quit_button*>(&instance) != nullptr;
    if (!control) return std::nullopt;
    const platform::Rect art = artBox(instance);
    return core::TouchTarget{art, art};
}

} // namespace

MenuTargets menuTouchTargets(core::World& world) {
    MenuTargets out;
    world.forEachInstance([&out](const core::Instance& instance) {
        if (const auto target = targetOf(instance)) {
            // Both lists grow together, so an index found in owners is valid in targets;
            // tapReaches depends on this.
            out.owners.push_back(&instance);
            out.targets.push_back(*target);
        }
    });
    return out;
}

platform::Vec2 touchSizeInWorld(core::World& world) {
    const platform::View& view = world.view;
    const platform::DisplaySize display = world.game().displaySize();
    const double size = core::touchTargetSize(display);
    // Each axis is scaled on its own: a size of 100 on a display 2560 wide showing a view 1280
    // wide becomes 50 world units across.
    return {size * view.width / display.width, size * view.height / display.height};
}

bool tapReaches(const core::Instance& control) {
    const MenuTargets menu = menuTouchTargets(control.world());
    const auto self = std::find(menu.owners.begin(), menu.owners.end(), &control);
    // A kind that targetOf doesn't list gets the plain hit test, with no extra reach.
    if (self == menu.owners.end()) return core::BoundaryCheck(control, 0);
    const platform::Vec2 p = control.game().pointerWorld(0);
    return core::touchHits(menu.targets, static_cast<std::size_t>(self - menu.owners.begin()), p,
                           touchSizeInWorld(control.world()));
}

} // namespace menu
