/*
 * Puts a game's picture, title and explanation on the screen. Each draw asks descriptionPage for
 * the row of kPages that carries the current scene's id, then draws that row at fixed places; the
 * object keeps no state of its own. A further description screen therefore needs only its own
 * scene id and a row in the table.
 */
#include "menu/game_description.h"

#include "core/game.h"

#include <array>

namespace menu {
namespace {

using platform::SpriteId;

// Adjacent literals join into one string, so a "\n" on its own makes a blank line. Lines are
// broken by hand because onDraw passes no wrapping width: longer lines run further right. The
// numbers in the prose are plain text, not taken from constants, so a change to the games' rules
// must be repeated here.
constexpr std::array<DescriptionPage, 2> kPages{{
    {core::SceneId::Game1_desc_p1, SpriteId::Game1Picture_S, "Whirligo",
     "Every 30 seconds a new round brings a batch of small planets: two at first,\n"
     "up to eight later. They arrive one by one through short-lived wormholes.\n"
     "\n"
     "Each time a planet's bearing to a star or a large body enters a new quarter\n"
     "of the circle, you score a quarter point times the planet's multiplier.\n"
     "Every point is also a credit, up to 80.\n"
     "\n"
     "Swipe across the sky to draw a barrier (5 credits, at most 10 at once).\n"
     "Planets bounce off it; it breaks on the first hit or after 3 seconds.\n"
     "Double tap to take the newest barrier back and get its credits returned.\n"
     "\n"
     "As the score grows, comets, large and extra-large planets and very heavy\n"
     "bodies join in. Collisions wear bodies down into asteroids, and stars\n"
     "swallow whatever touches them.\n"
     "\n"
     "The game is over when nothing is left in play and you have fewer than\n"
     "5 credits or have drawn no barrier for more than 5 rounds, or when every\n"
     "star is gone. Then type your name for the high-score table."},
    {core::SceneId::Game2_desc_p1, SpriteId::Game2Picture_S, "Starloom",
     "A sandbox with no end: build your own sky.\n"
     "\n"
     "First place your stars: pick one of the five kinds on the bar at the left\n"
     "(star, red giant, red dwarf, white dwarf, black hole) and tap the world\n"
     "to put it there, up to ten of each kind.\n"
     "\n"
     "Tap the start button at the top to set the sky going. An asteroid belt\n"
     "comes in, and you have 1000 credits to play with.\n"
     "\n"
     "Choose a body on the bar and drag across the world: when you lift your\n"
     "finger the body is launched from there along the drag. Longer and faster\n"
     "drags throw harder; heavier bodies need more push.\n"
     "\n"
     "Bodies in orbit earn score as in Whirligo. Stars grow as they swallow,\n"
     "pass through their stages and finally burst into a hundred asteroids.\n"
     "\n"
     "Leave with the QUIT button on the bar whenever you like."},
}};

constexpr core::Vec2 kPictureAt{80, 120};
constexpr core::Vec2 kTitleAt{250, 140};
// The text starts 275 - 120 = 155 below the picture's position; a picture reaching further down
// would run into it.
constexpr core::Vec2 kTextAt{80, 275};
constexpr double kTitleScale = 3;
constexpr double kTextScale = 1.4;

} // namespace

const DescriptionPage* descriptionPage(core::SceneId scene) {
    for (const DescriptionPage& page : kPages)
        if (page.scene == scene) return &page;
    // Callers must test for this. A found page points into the constant table, so it stays valid
    // for the whole run and is not the caller's to free.
    return nullptr;
}

void GameDescription_O::onDraw() {
    const DescriptionPage* page = descriptionPage(game().scene());
    if (page == nullptr) return;
    core::Canvas& canvas = this->canvas();
    canvas.sprite(page->picture, 0, kPictureAt);
    canvas.setColour(platform::kBlack);
    canvas.text(kTitleAt, std::string(page->title), kTitleScale, kTitleScale);
    canvas.text(kTextAt, std::string(page->text), kTextScale, kTextScale);
}

} // namespace menu
