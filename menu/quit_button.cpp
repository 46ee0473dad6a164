#include "menu/quit_button.h"

#include "core/game.h"
#include "menu/game_buttons.h"
#include "menu/menu_look.h"

#include <array>

namespace menu {
namespace {

using platform::Colour;
using platform::Sound;

// Played on a press of the button (while vibration is on).
constexpr int kPressHaptic = 79;

// Where the explosions go off: two about the button itself, four over the
// menu's fixed places (world pixels).
struct BlastPoint {
    bool fromButton;
    double x, y;
};
constexpr std::array<BlastPoint, 6> kBlastPoints{{
    {true, 0, 0},
    {true, 100, 100},
    {false, 500, 200},
    {false, 600, 200},
    {false, 900, 400},
    {false, 1000, 400},
}};

// Three rounds of large explosions, each after its sound, each shifted a
// little from the last.
struct BlastRound {
    Sound sound;
    Colour colour;
    double shift; // added to both coordinates of every point
};
constexpr std::array<BlastRound, 3> kRounds{{
    {Sound::medium_explosion, platform::makeColour(255, 255, 0), -2},
    {Sound::large_explosion, platform::makeColour(255, 0, 0), 0},
    {Sound::large_explosion, platform::makeColour(255, 160, 64), 2},
}};

constexpr int kBlastSoundPriority = 1;

} // namespace

void quit_button::onCreate() { setSprite(platform::SpriteId::Destruct_S); }

void quit_button::onDraw() {
    core::Game& game = this->game();
    const bool hit = core::BoundaryCheck(*this, 0);
    if (hit && game.pressed(0)) game.playHaptic(kPressHaptic);

    core::Canvas& canvas = this->canvas();
    const bool down = hit && game.held(0);
    canvas.sprite(down ? platform::SpriteId::DestructPressed_S : platform::SpriteId::Destruct_S, 0, {x, y});
    canvas.setColour(down ? kPressedGreen : platform::kWhite);
    canvas.text({x, y + 60}, "SELF DESTRUCT");
    if (down) canvas.circleOutline({x + kRingCentre, y + kRingCentre}, kRingRadius);

    if (hit && game.released(0)) selfDestruct();
}

void quit_button::selfDestruct() {
    setAlarm(0, kEndFrames); // a second tap starts the count again
    world().forEach<rm02_button>([](rm02_button& button) { button.destroy(); });
    world().forEach<rm04_button>([](rm04_button& button) { button.destroy(); });
    core::Game& game = this->game();
    for (const BlastRound& round : kRounds) {
        game.playSound(round.sound, kBlastSoundPriority);
        for (const BlastPoint& p : kBlastPoints) {
            const core::Vec2 at = p.fromButton ? core::Vec2{x + p.x, y + p.y} : core::Vec2{p.x, p.y};
            game.effect(platform::EffectKind::Explosion, platform::EffectSize::Large,
                        {at.x + round.shift, at.y + round.shift}, round.colour);
        }
    }
}

void quit_button::onAlarm(int alarm) {
    if (alarm != 0) return;
    destroy();
    game().endProgram();
}

void quit_button::onKeyDown(int code) {
    if (code == platform::kBackKey) game().endProgram();
}

} // namespace menu
