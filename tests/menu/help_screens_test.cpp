// The manual and the two game descriptions: back navigation, taps on the
// page (on release, wherever the touch began), the privacy line, scrolling
// and zooming by screen, and the manual text with and without its file.

#include "menu/game_description.h"
#include "menu/home_button.h"
#include "menu/manual.h"
#include "platform/storage.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using core::SceneId;
using platform::headless::DrawnItem;

// On the manual the view shows half the page's width (640 world pixels) on
// a 1280-pixel window: a world point is at twice its offset from the view.
platform::Vec2 windowOf(test::HeadlessGame& h, platform::Vec2 world) {
    // The view is read at the time of the call, so convert a point after setting or scrolling the
    // view. With view.y at 1800 and a width of 640, k is 2 and world (33, 1911) becomes window
    // (66, 222).
    const platform::View& v = h.world().view;
    const double k = 1280 / v.width;
    return {(world.x - v.x) * k, (world.y - v.y) * k};
}

// Takes window pixels, not world or overlay units. Press and release get a frame apiece, so the
// page sees them as separate steps, and both are at the same point, so the pointer has no travel
// that could scroll the page.
void tap(test::HeadlessGame& h, platform::Vec2 window) {
    h.input.press(0, window.x, window.y);
    h.run();
    h.input.release(0, window.x, window.y);
    h.run();
}

void backKey(test::HeadlessGame& h) {
    h.input.key(platform::kBackKey);
    h.run();
}

// Looks through the renderer's current items and returns the first text that begins with the
// prefix, or null if there is none. The pointer leads into the renderer's own list, so use it
// before running another frame.
const DrawnItem* drawnText(const test::HeadlessGame& h, const std::string& prefix) {
    const auto& items = h.renderer.items();
    const auto it = std::ranges::find_if(items, [&](const DrawnItem& item) {
        return item.type == DrawnItem::Type::Text && item.text.starts_with(prefix);
    });
    return it == items.end() ? nullptr : &*it;
}

// Starts on the manual with one frame already run, so a test can inspect drawn items at once.
// view() hands out the live view: assigning to it moves the page, while copying it into a
// platform::View keeps a snapshot to compare with.
class HelpScreens : public ::testing::Test {
protected:
    void SetUp() override {
        h.startIn(SceneId::Instructions);
        h.run(); // the page's first picture
    }
    core::World& world() { return h.world(); }
    platform::View& view() { return world().view; }
    test::HeadlessGame h;
};

TEST_F(HelpScreens, BackLeadsFromADescriptionToTheManualAndFromTheManualToTheMenu) {
    ASSERT_EQ(h.game.scene(), SceneId::Instructions);
    EXPECT_EQ(world().count<menu::HomeButton_O>(), 1u);
    EXPECT_EQ(world().count<menu::Manual_O>(), 1u);
    // The back key in the loop ends each pass on the manual, which is also where the steps after
    // the loop have to begin.
    for (const SceneId description : {SceneId::Game1_desc_p1, SceneId::Game2_desc_p1}) {
        SCOPED_TRACE(static_cast<int>(description));
        h.game.goTo(description);
        h.run();
        ASSERT_EQ(h.game.scene(), description);
        EXPECT_EQ(world().count<menu::HomeButton_O>(), 1u);
        EXPECT_EQ(world().count<menu::GameDescription_O>(), 1u);
        backKey(h);
        EXPECT_EQ(h.game.scene(), SceneId::Instructions);
        EXPECT_EQ(world().count<menu::Manual_O>(), 1u); // built anew
    }
    backKey(h);
    EXPECT_EQ(h.game.scene(), SceneId::MainMenu);
    EXPECT_TRUE(h.haptics.effects().empty()); // the key plays no effect
    backKey(h);
    EXPECT_TRUE(h.game.ended());
}

// Overlay units are doubled to get window pixels. The right edge at 110 does not belong to the
// button, so the tap at window (220, 40) misses and the one at (120, 40) hits.
TEST_F(HelpScreens, BackButtonPlaysItsEffectOnlyWithVibrationOn) {
    // The button is 10..110 x 10..30 in a 640 x 360 overlay: half the window.
    EXPECT_DOUBLE_EQ(h.game.overlayWidth(), 640);
    EXPECT_DOUBLE_EQ(h.game.overlayHeight(), 360);
    tap(h, {2 * 110, 2 * 20}); // on the right edge: outside
    EXPECT_EQ(h.game.scene(), SceneId::Instructions);
    // Starting one level deeper gives two successful taps in a row: the first leads to the manual
    // with vibration on, the second to the menu with it off.
    h.game.goTo(SceneId::Game1_desc_p1);
    h.run();
    h.g().vibrate = 1;
    tap(h, {2 * 60, 2 * 20});
    EXPECT_EQ(h.game.scene(), SceneId::Instructions);
    EXPECT_EQ(h.haptics.effects(), (std::vector<int>{menu::HomeButton_O::kTapHaptic}));
    h.g().vibrate = 0;
    tap(h, {2 * 60, 2 * 20});
    EXPECT_EQ(h.game.scene(), SceneId::MainMenu);
    // The recorded effects are not cleared between the taps, so a count still at one means the
    // second tap added none.
    EXPECT_EQ(h.haptics.effects().size(), 1u);
}

TEST_F(HelpScreens, AScrollThatComesUpOverAPictureOpensItsGame) {
    struct Case {
        double pictureTop;
        SceneId opens;
    };
    for (const Case c : {Case{1210, SceneId::Game1_desc_p1}, Case{1510, SceneId::Game2_desc_p1}}) {
        SCOPED_TRACE(c.pictureTop);
        // Needed for the second pass, since the first one ends on a description page.
        h.game.goTo(SceneId::Instructions);
        h.run();
        // Puts the picture's top 200 world units below the view's top. The touch then begins at
        // window (800, 600), inside the window but left of the picture.
        view().y = c.pictureTop - 200;
        // Down beside the picture, then across onto it and up the page.
        const platform::Vec2 from = windowOf(h, {400, c.pictureTop + 100});
        h.input.press(0, from.x, from.y);
        h.run();
        // Moves 230 pixels right, which is 115 world units, so the pointer ends at world x 515,
        // over the picture. The 60 pixels upward are what scrolls the page.
        h.input.move(0, from.x + 2 * 115, from.y - 60);
        h.run();
        // The pointer is already over the picture but still held: nothing may open before the
        // release.
        EXPECT_EQ(h.game.scene(), SceneId::Instructions);
        EXPECT_GT(view().y, c.pictureTop - 200); // the page scrolled
        h.input.release(0, from.x + 2 * 115, from.y - 60);
        h.run();
        EXPECT_EQ(h.game.scene(), c.opens);
    }
}

TEST_F(HelpScreens, PrivacyLineReactsInItsStripOnly) {
    struct Case {
        double x, y;
        bool opens;
    };
    // The points close in on the strip's borders, x 32 to 400 and y 1910 to 1940. Points on a
    // border count as outside: 399.5 opens the policy and 400 does not.
    const Case cases[] = {
        {33, 1911, true},   {399.5, 1939.5, true}, {200, 1925, true},
        {32, 1925, false},  {400, 1925, false},    {200, 1910, false},
        {200, 1940, false}, {31, 1905, false},     {420, 1925, false},
    };
    view().y = 1800; // the foot of the page
    // Running total of expected openings. The system's list grows through the whole loop, so a tap
    // outside the strip must leave its size unchanged.
    std::size_t opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        tap(h, windowOf(h, {c.x, c.y}));
        ASSERT_EQ(h.game.scene(), SceneId::Instructions);
        ASSERT_DOUBLE_EQ(view().y, 1800); // a tap does not scroll
        if (c.opens) ++opened;
        ASSERT_EQ(h.system.opened().size(), opened);
    }
    EXPECT_EQ(h.system.opened().back(), menu::kDefaultPrivacyUrl);
}

TEST(HelpScreensSettings, PrivacyAddressComesFromTheSettingsFile) {
    test::HeadlessGame h;
    {
        // The block closes the file before the game starts. This test does without the fixture
        // because SetUp would have entered the manual before the address was written.
        platform::IniFile ini(h.dataDir / "GameSettings.ini");
        ini.open();
        ini.writeText("config", "privacy_url", "https://example.org/our-policy");
        ASSERT_TRUE(ini.close());
    }
    h.startIn(SceneId::Instructions); // the menu rewrites the file on the way
    h.world().view.y = 1800;
    // Window (200, 240) is world (100, 1920) with the view at 1800, inside the privacy strip.
    tap(h, {2 * 100, 2 * 120});
    ASSERT_EQ(h.system.opened().size(), 1u);
    EXPECT_EQ(h.system.opened()[0], "https://example.org/our-policy");
}

TEST_F(HelpScreens, DoubleTapOnADescriptionShowsTheWholeWidthAfterAPinch) {
    h.game.goTo(SceneId::Game1_desc_p1);
    h.run();
    // A copy, so it keeps the size from before the pinch.
    const platform::View whole = view();
    EXPECT_DOUBLE_EQ(whole.width, 1280);
    EXPECT_DOUBLE_EQ(whole.height, 720);
    h.input.press(0, 400, 360);
    h.input.press(1, 600, 360);
    h.run();
    h.input.move(1, 900, 500); // spread: zoom in, pan
    h.run();
    h.input.release(1, 900, 500);
    h.input.release(0, 400, 360);
    h.run();
    // Without a view that is really zoomed in, the checks after the double tap would pass even if
    // it did nothing.
    ASSERT_LT(view().width, 1280);
    h.input.press(0, 300, 300); // the first tap
    h.run();
    h.input.release(0, 300, 300);
    h.run();
    h.input.doubleTap(300, 300);
    h.run();
    EXPECT_DOUBLE_EQ(view().x, 0);
    EXPECT_DOUBLE_EQ(view().y, 0);
    EXPECT_DOUBLE_EQ(view().width, 1280);
    EXPECT_DOUBLE_EQ(view().height, 720);
    EXPECT_DOUBLE_EQ(view().portWidth, 1280);
    EXPECT_DOUBLE_EQ(view().portHeight, 720);
}

TEST_F(HelpScreens, ManualOnlyScrollsWithOneFinger) {
    const platform::View start = view();
    EXPECT_DOUBLE_EQ(start.width, 640);
    EXPECT_DOUBLE_EQ(start.height, 360);
    // A pinch with the second finger changes nothing but pointer 0's scroll.
    h.input.press(0, 400, 360);
    h.input.press(1, 600, 360);
    h.run();
    h.input.move(1, 1000, 600);
    h.run();
    h.input.release(1, 1000, 600);
    h.input.release(0, 400, 360);
    h.run();
    EXPECT_DOUBLE_EQ(view().width, 640);
    EXPECT_DOUBLE_EQ(view().height, 360);
    EXPECT_DOUBLE_EQ(view().x, 0);
    EXPECT_DOUBLE_EQ(view().y, 0);
    // Scrolled down, a double tap leaves the page where it is.
    h.input.press(0, 600, 600);
    h.run();
    // 400 window pixels upward are 200 world units at this scale, enough to take the page well
    // away from its top.
    h.input.move(0, 600, 200);
    h.run();
    h.input.release(0, 600, 200);
    h.run(10); // the glide ends
    const double scrolled = view().y;
    // At the top, a page that jumped back to 0 could not be told from one that stayed, so the
    // double tap needs a scrolled page to prove anything.
    ASSERT_GT(scrolled, 100);
    h.input.press(0, 300, 300);
    h.run();
    h.input.release(0, 300, 300);
    h.run();
    h.input.doubleTap(300, 300);
    h.run(3);
    EXPECT_DOUBLE_EQ(view().y, scrolled);
    EXPECT_DOUBLE_EQ(view().width, 640);
}

TEST_F(HelpScreens, ManualTextIsReadWholeAndDrawnInBlackWithTheBuildLines) {
    // Reads the asset separately from the page, so the expected text follows the file when the
    // manual is edited. The size check below also makes front() and back() valid.
    const auto lines = platform::readTextLines(std::filesystem::path(WHIRLIGO_ASSETS_DIR) / "GameManual.txt");
    ASSERT_TRUE(lines && lines->size() > 10);
    const menu::Manual_O* page = nullptr;
    world().forEach<menu::Manual_O>([&](menu::Manual_O& m) { page = &m; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->manualRead());
    EXPECT_TRUE(page->text().starts_with(lines->front() + "\n"));
    EXPECT_TRUE(page->text().ends_with(lines->back() + "\n"));
    // One newline per line of the file: together with the matching first and last lines, this
    // shows that no line was dropped or added in between.
    EXPECT_EQ(std::ranges::count(page->text(), '\n'), static_cast<long>(lines->size()));

    const DrawnItem* text = drawnText(h, lines->front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->position, (platform::Vec2{page->x, page->y}));
    EXPECT_EQ(text->colour, platform::kBlack);
    const DrawnItem* date = drawnText(h, "Build Date: ");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text, "Build Date: 13/07/2017 10:25:23");
    EXPECT_EQ(date->position, (platform::Vec2{32, 1880}));
    EXPECT_EQ(date->colour, platform::kBlack);
    const DrawnItem* privacy = drawnText(h, "Privacy Policy: View policy online");
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->position, (platform::Vec2{32, 1910}));
    EXPECT_EQ(privacy->colour, platform::makeColour(0, 0, 255));
    ASSERT_NE(drawnText(h, "Build Number: 1.0..501"), nullptr);
}

TEST(HelpScreensMissingManual, ShowANoteAndTheRestOfThePageStillWorks) {
    // An empty folder stands in for the assets. It is declared before the game and so is destroyed
    // after it.
    test::TempDir noAssets;
    test::HeadlessGame h(1, {1280, 720}, {}, noAssets.path());
    // Capturing has to begin before the manual is entered, because the message is expected while
    // the page starts and draws. Exactly one newline means it is reported once, not again with
    // each frame.
    testing::internal::CaptureStderr();
    h.startIn(SceneId::Instructions);
    h.run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("GameManual.txt"), std::string::npos) << err;
    EXPECT_EQ(std::ranges::count(err, '\n'), 1) << err;
    ASSERT_NE(drawnText(h, menu::kManualMissingText), nullptr);
    ASSERT_NE(drawnText(h, "Build Number: 1.0..501"), nullptr);
    h.world().view.y = 1100;
    // Window (1000, 300) is world (500, 1250) with the view at 1100, on the first game's picture,
    // whose top is at 1210.
    tap(h, {2 * 500, 2 * (1250 - 1100)});
    EXPECT_EQ(h.game.scene(), SceneId::Game1_desc_p1);
    h.input.key(platform::kBackKey);
    h.run();
    h.input.key(platform::kBackKey);
    h.run();
    EXPECT_EQ(h.game.scene(), SceneId::MainMenu);
}

TEST(HelpScreensDescriptions, EachGameHasItsPageDrawnInBlack) {
    for (const SceneId scene : {SceneId::Game1_desc_p1, SceneId::Game2_desc_p1}) {
        const menu::DescriptionPage* page = menu::descriptionPage(scene);
        ASSERT_NE(page, nullptr);
        // A new game for each description, so the drawn items searched below cannot come from the
        // other page.
        test::HeadlessGame h;
        h.startIn(scene);
        h.run();
        const DrawnItem* title = drawnText(h, std::string(page->title));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->colour, platform::kBlack);
        ASSERT_NE(drawnText(h, std::string(page->text)), nullptr);
    }
    // A scene that is not a description has no page, and the lookup answers with null.
    EXPECT_EQ(menu::descriptionPage(SceneId::Instructions), nullptr);
}

} // namespace

namespace {

// Scrolled down to a game's picture and tapped, the manual opens again where
// it was left when the game's page is closed, and its back button stands on
// a band of its own above the scrolled text.
TEST_F(HelpScreens, TheManualKeepsItsScrollThroughAGamesPage) {
    view().y = 1000;
    h.run();
    // World (515, 1275) is window (1030, 550) with the view at 1000.
    tap(h, windowOf(h, {515, 1275})); // the first game's picture
    ASSERT_EQ(h.game.scene(), SceneId::Game1_desc_p1);
    backKey(h);
    ASSERT_EQ(h.game.scene(), SceneId::Instructions);
    EXPECT_EQ(view().y, 1000);
    h.run();
    const auto& items = h.renderer.items();
    const auto band = std::ranges::find_if(items, [](const DrawnItem& i) {
        return i.type == DrawnItem::Type::Rectangle && i.space == platform::Space::Overlay && i.position.y == 0;
    });
    const auto button = std::ranges::find_if(
        items, [](const DrawnItem& i) { return i.type == DrawnItem::Type::Sprite && i.sprite == platform::SpriteId::BackButton; });
    ASSERT_NE(band, items.end());
    ASSERT_NE(button, items.end());
    // Both iterators come from the same list, which is in drawing order, so the smaller one is
    // drawn first and lies beneath.
    EXPECT_LT(band, button); // under it
    EXPECT_GE(band->end.y, menu::HomeButton_O::kBottom);
    EXPECT_EQ(band->end.x, h.game.overlayWidth());
    // Opened from the menu, the manual starts at its top again.
    backKey(h);
    // Going on to the menu is what drops the kept scroll; coming back from a game's page does not.
    ASSERT_EQ(h.game.scene(), SceneId::MainMenu);
    h.game.goTo(SceneId::Instructions);
    h.run();
    EXPECT_EQ(view().y, 0);
}

} // namespace
