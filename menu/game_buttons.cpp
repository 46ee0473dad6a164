#include "menu/game_buttons.h"

#include "core/game.h"
#include "menu/kind_table.h"
#include "menu/menu_look.h"

#include <array>
#include <string_view>

namespace menu {
namespace {

using core::Kind;

// Played on a press of a game button (while vibration is on).
constexpr int kPressHaptic = 82;

struct GameButtonRule {
    Kind kind;
    platform::SpriteId icon;
    std::string_view label;
    double labelDx; // the label sits at (x + labelDx, y + 125), under the icon
    double room;    // the scene number stored in room_select
};

constexpr std::array<GameButtonRule, 2> kButtons{{
    {menu::rm02_button::kKind, platform::SpriteId::Game1Icon_S, "Whirligo", 30, 2},
    {menu::rm04_button::kKind, platform::SpriteId::Game2Icon_S, "Starloom", 10, 4},
}};

} // namespace

void GameButton::onCreate() {
    if (const GameButtonRule* rule = rowOf(kButtons, kind())) setSprite(rule->icon);
}

void GameButton::onDraw() {
    const GameButtonRule* rule = rowOf(kButtons, kind());
    if (rule == nullptr) return;
    core::Game& game = this->game();
    const bool hit = core::BoundaryCheck(*this, 0);
    if (hit && game.pressed(0)) game.playHaptic(kPressHaptic);

    core::Canvas& canvas = this->canvas();
    const bool down = hit && game.held(0);
    canvas.sprite(rule->icon, 0, {x, y});
    canvas.setColour(down ? kPressedGreen : platform::kWhite);
    canvas.text({x + rule->labelDx, y + 125}, std::string(rule->label));
    if (down) canvas.circleOutline({x + kRingCentre, y + kRingCentre}, kRingRadius);

    if (hit && game.released(0)) g().room_select = rule->room;
}

} // namespace menu
