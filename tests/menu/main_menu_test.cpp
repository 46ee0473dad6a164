// The main menu: its parts and their order, the game buttons, "SELF DESTRUCT",
// the back key, the high-score table and the double tap that shows the whole
// menu again.

#include "core/globals_kind.h"
#include "menu/colour_fields.h"
#include "menu/game_buttons.h"
#include "menu/menu_button.h"
#include "menu/open_manual.h"
#include "menu/quit_button.h"
#include "menu/radio_boxes.h"
#include "menu/set_colour.h"
#include "menu/toggle_boxes.h"
#include "tests/menu/menu_steps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using core::Kind;
using platform::Vec2;
using Item = platform::headless::DrawnItem;

// Centres of the three buttons in world coordinates: the top-left corner each has in the table of
// IsBuiltInItsOrder, plus 64. kStarloom is thus (944, 394), which is also the centre of the ring
// that a held button draws.
constexpr Vec2 kWhirligo{480 + 64, 130 + 64};
constexpr Vec2 kStarloom{880 + 64, 330 + 64};
constexpr Vec2 kSelfDestruct{480 + 64, 430 + 64};

// Each test gets its own started game. SetUp only calls start(), so a test that looks at what is
// drawn runs a frame first.
class MainMenu : public ::testing::Test {
protected:
    void SetUp() override { h.start(); }

    // Finds the first text item that equals the whole string, or gives null if there is none. The
    // pointer leads into the renderer's own list, so the tests look a text up again after each run
    // instead of keeping it.
    const Item* drawnText(const std::string& text) const {
        const auto& items = h.renderer.items();
        const auto it = std::ranges::find_if(items, [&](const Item& i) { return i.type == Item::Type::Text && i.text == text; });
        return it == items.end() ? nullptr : &*it;
    }
    // An outlined circle keeps its radius in xscale. Centre and radius must match exactly, and a
    // filled circle does not count.
    bool drewCircle(Vec2 centre, double radius) const {
        return std::ranges::any_of(h.renderer.items(), [&](const Item& i) {
            return i.type == Item::Type::Circle && i.outline && i.position == centre && i.xscale == radius;
        });
    }

    test::HeadlessGame h;
};

struct Part {
    Kind kind;
    double x, y;
};

TEST_F(MainMenu, IsBuiltInItsOrder) {
    std::vector<Part> parts;
    // The order in which the world visits its instances is itself under test, so the parts are
    // collected as they come and compared by index.
    h.world().forEachInstance([&parts](core::Instance& i) { parts.push_back({i.kind(), i.x, i.y}); });
    const Part expected[] = {
        {core::Globals::kKind, 0, 0},           {menu::MenuButton_PO::kKind, 480, 80},  {menu::rm02_button::kKind, 480, 130},
        {menu::rm04_button::kKind, 880, 330},   {menu::quit_button::kKind, 480, 430},   {menu::OpenManual_O::kKind, 100, 260},
        {menu::Sound_on::kKind, 225, 260},      {menu::Easy::kKind, 100, 310},          {menu::Hard::kKind, 100, 350},
        {menu::Vhard::kKind, 100, 390},         {menu::Small::kKind, 225, 310},         {menu::Medium::kKind, 225, 350},
        {menu::Large::kKind, 225, 390},         {menu::Black::kKind, 100, 440},         {menu::Colour1::kKind, 100, 480},
        {menu::Deflector_colour::kKind, 100, 520}, {menu::Object_Colour::kKind, 100, 560}, {menu::Object_Colour2::kKind, 100, 600},
        {menu::Rcol_Field_O::kKind, 225, 440},  {menu::Gcol_Field_O::kKind, 225, 480},  {menu::Bcol_Field_O::kKind, 225, 520},
        {menu::Set_Colour::kKind, 225, 560},    {menu::Vibrate::kKind, 1152, 592},      {menu::AIM::kKind, 330, 260}};
    // Must stop the test on a mismatch, because the loop below uses the index of one list in the
    // other.
    ASSERT_EQ(parts.size(), std::size(expected));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].kind, expected[i].kind) << i;
        EXPECT_EQ(parts[i].x, expected[i].x) << core::kindName(expected[i].kind);
        EXPECT_EQ(parts[i].y, expected[i].y) << core::kindName(expected[i].kind);
    }
}

TEST_F(MainMenu, TheVibrationBoxSitsInTheCornerOfTheDisplay) {
    // To keep a square shape and still hold the 1280-wide design, the view has to be 1280 x 1280.
    // The box then stands at 1280 - 128 = 1152 both ways, while on the 1280 x 720 display its y is
    // 720 - 128 = 592.
    test::HeadlessGame square(1, {1000, 1000});
    square.start();
    const auto* vibrate = menu::findBox(square.world(), menu::Vibrate::kKind);
    ASSERT_NE(vibrate, nullptr);
    EXPECT_EQ(vibrate->x, 1280 - 128);
    EXPECT_EQ(vibrate->y, 1280 - 128);
}

TEST_F(MainMenu, DrawsTheHighScoresAndHeadings) {
    h.game.highScores().add("ADA", 120);
    h.run(1);
    const auto& items = h.renderer.items();
    const auto table = std::ranges::find_if(items, [](const Item& i) { return i.type == Item::Type::HighScores; });
    ASSERT_NE(table, items.end());
    EXPECT_EQ(table->position, (Vec2{50, 22}));
    EXPECT_EQ(table->end, (Vec2{350, 200}));
    EXPECT_EQ(table->colour, platform::kWhite);
    struct Heading {
        const char* text;
        Vec2 at;
        double scale;
    };
    for (const Heading& heading : {Heading{"GAME MENU", {120, 220}, 2}, Heading{"Difficulty", {100, 290}, 1.2},
                                   Heading{"World Size", {225, 290}, 1.2},
                                   Heading{"Colour    Settings", {130, 420}, 1.2}}) {
        const Item* text = drawnText(heading.text);
        ASSERT_NE(text, nullptr) << heading.text;
        EXPECT_EQ(text->position, heading.at);
        EXPECT_EQ(text->xscale, heading.scale);
        EXPECT_EQ(text->colour, platform::kWhite);
    }
}

TEST_F(MainMenu, AGameButtonRingsItselfWhileHeld) {
    h.run(1);
    EXPECT_EQ(drawnText("Whirligo")->colour, platform::kWhite);
    EXPECT_EQ(drawnText("Whirligo")->position, (Vec2{510, 255}));
    EXPECT_EQ(drawnText("Starloom")->position, (Vec2{890, 455}));
    // Held and not released: letting go over the button would choose the game and start leaving
    // the menu.
    h.input.press(0, kStarloom.x, kStarloom.y);
    h.run(1);
    EXPECT_EQ(drawnText("Starloom")->colour, platform::makeColour(0, 255, 0));
    EXPECT_TRUE(drewCircle({944, 394}, 64));
    EXPECT_EQ(drawnText("Whirligo")->colour, platform::kWhite);
}

// The steps take three frames: the press, the release that sets room_select while the menu is
// still the scene, and one more after which the arena is the scene. The box tapped beforehand
// shows that the last choice still reaches the file on the way out.
TEST_F(MainMenu, AGameButtonEntersItsGameAfterOneMoreWriteOfTheSettings) {
    struct Game {
        Vec2 button;
        double room;
        core::SceneId scene;
    };
    for (const Game& game : {Game{kWhirligo, 2, core::SceneId::Areana02}, Game{kStarloom, 4, core::SceneId::Areana04}}) {
        // A new game for each button, since entering an arena leaves the menu.
        test::HeadlessGame g;
        g.start();
        menu_test::tapBox(g, menu::Hard::kKind);
        g.input.press(0, game.button.x, game.button.y);
        g.run(1);
        g.input.release(0, game.button.x, game.button.y);
        g.run(1);
        EXPECT_EQ(g.g().room_select, game.room);
        EXPECT_EQ(g.game.scene(), core::SceneId::MainMenu);
        g.run(1);
        EXPECT_EQ(g.game.scene(), game.scene);
        // The leading line break matters: without it "Vhard=1" would match as well.
        EXPECT_NE(menu_test::readSettings(g).find("\nhard=1"), std::string::npos); // the last state
        // The arena is set up with what the boxes chose.
        EXPECT_EQ(g.g().num_asteroids, 50);
        // The 50 asteroids come from the tapped Hard, the width of 7680 from Small, which is on by
        // default.
        EXPECT_EQ(g.world().width, 7680);
    }
}

TEST_F(MainMenu, GameButtonsVibrateOnAPress) {
    h.g().vibrate = 1;
    h.input.press(0, kWhirligo.x, kWhirligo.y);
    h.run(1);
    EXPECT_EQ(h.haptics.effects(), std::vector<int>{82});
    // Release and new press are both queued before a single frame runs. The recorded effects add
    // up over the test, so the second check expects the first button's 82 followed by 79.
    h.input.release(0, kWhirligo.x, kWhirligo.y);
    h.input.press(0, kSelfDestruct.x, kSelfDestruct.y);
    h.run(1);
    EXPECT_EQ(h.haptics.effects(), (std::vector<int>{82, 79}));
}

TEST_F(MainMenu, SelfDestructEndsTheProgramTwentyFramesLater) {
    // Sound is off by default, and then nothing would be recorded as played; the next test relies
    // on that.
    h.g().sound = 1;
    menu_test::tap(h, kSelfDestruct);
    EXPECT_EQ(h.world().count<menu::rm02_button>(), 0u); // gone at once
    EXPECT_EQ(h.world().count<menu::rm04_button>(), 0u);
    const auto& blasts = h.effects.created();
    // Stops the test unless all 18 exist, as the checks below read entries 7 and 17. The first
    // blast lies 2 pixels up and left of the button's corner at (480, 430), the eighth 100 pixels
    // down and right of it.
    ASSERT_EQ(blasts.size(), 18u);
    EXPECT_EQ(blasts[0].position, (Vec2{478, 428}));
    EXPECT_EQ(blasts[0].colour, 65535);
    EXPECT_EQ(blasts[7].position, (Vec2{580, 530}));
    EXPECT_EQ(blasts[7].colour, 255);
    EXPECT_EQ(blasts[17].position, (Vec2{1002, 402}));
    EXPECT_EQ(blasts[17].colour, 4235519);
    EXPECT_TRUE(std::ranges::all_of(blasts, [](const auto& b) {
        return b.kind == platform::EffectKind::Explosion && b.size == platform::EffectSize::Large && !b.below;
    }));
    ASSERT_EQ(h.audio.played().size(), 3u);
    EXPECT_EQ(h.audio.played()[0].sound, platform::Sound::medium_explosion);
    EXPECT_EQ(h.audio.played()[1].sound, platform::Sound::large_explosion);
    EXPECT_EQ(h.audio.played()[2].sound, platform::Sound::large_explosion);
    EXPECT_EQ(h.audio.played()[0].priority, 1);
    // The count runs from the release frame, which tap() has already run: after 19 more frames the
    // game still goes on, and the 20th ends it.
    h.run(19);
    EXPECT_FALSE(h.game.ended());
    h.run(1);
    EXPECT_TRUE(h.game.ended());
}

TEST_F(MainMenu, ASecondSelfDestructStartsTheCountAgain) {
    menu_test::tap(h, kSelfDestruct);
    // Ten frames plus the press and release frames of the second tap make 12. Had the first count
    // gone on, the game would end 8 frames after the second release, well inside the 19 frames
    // checked below. Each release also sets off its own 18 blasts, hence 36.
    h.run(10);
    menu_test::tap(h, kSelfDestruct); // released 12 frames after the first
    EXPECT_EQ(h.effects.created().size(), 36u);
    EXPECT_TRUE(h.audio.played().empty()); // sound is off
    h.run(19);
    EXPECT_FALSE(h.game.ended());
    h.run(1);
    EXPECT_TRUE(h.game.ended());
}

TEST_F(MainMenu, TheBackKeyEndsTheProgramAtOnce) {
    h.run(1);
    h.input.key(platform::kBackKey);
    h.run(1);
    EXPECT_TRUE(h.game.ended());
    // No blasts: the key skips the explosions and the countdown of the button.
    EXPECT_TRUE(h.effects.created().empty());
}

TEST_F(MainMenu, OtherKeysDoNotEndIt) {
    h.input.key(13);
    h.run(2);
    EXPECT_FALSE(h.game.ended());
}

TEST_F(MainMenu, ADoubleTapShowsTheWholeMenuAgainAfterAPinch) {
    h.run(1);
    // Spread two fingers apart: the view narrows.
    h.input.press(0, 600, 360);
    h.input.press(1, 680, 360);
    h.run(1);
    h.input.move(1, 900, 360);
    h.run(3);
    // The view must really have narrowed, or the checks at the end would hold even if the double
    // tap did nothing.
    ASSERT_LT(h.world().view.width, 1280);
    h.input.release(1, 900, 360);
    h.input.release(0, 600, 360);
    h.run(1);
    h.input.press(0, 300, 300);
    h.run(1);
    h.input.release(0, 300, 300);
    h.run(1);
    h.input.doubleTap(300, 300);
    h.run(1);
    EXPECT_EQ(h.g().d_tap, 1);
    const auto& view = h.world().view;
    EXPECT_EQ(view.x, 0);
    EXPECT_EQ(view.y, 0);
    EXPECT_EQ(view.width, 1280);
    EXPECT_EQ(view.height, 720);
    EXPECT_EQ(view.portWidth, 1280);
    EXPECT_EQ(view.portHeight, 720);
}

TEST_F(MainMenu, AnUnknownRoomSelectStaysOnTheMenu) {
    // The game buttons set 2 or 4, so 9 stands for no game. A valid value changes the scene in the
    // frame after it is set; two frames leave time for that.
    h.g().room_select = 9;
    h.run(2);
    EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu);
}

} // namespace
