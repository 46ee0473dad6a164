#include "menu/menu_button.h"

#include "controls/camera_gestures.h"
#include "core/game.h"
#include "menu/colour_fields.h"
#include "menu/daily_boxes.h"
#include "menu/game_buttons.h"
#include "menu/menu_view.h"
#include "menu/open_manual.h"
#include "menu/quit_button.h"
#include "menu/radio_boxes.h"
#include "menu/set_colour.h"
#include "menu/toggle_boxes.h"

namespace menu {
namespace {

// The vibration box sits this far in from the right and bottom edges of the
// whole-width view.
constexpr double kVibrateInset = 128;
// The high-score table, on its glass in the backdrop: ten rows of 17.8
// units, so that its text is 16 pixels high at 1280 x 720.
constexpr core::Vec2 kHighScoresFrom{50, 22};
constexpr core::Vec2 kHighScoresTo{350, 200};
// The aim preview's box, at the end of the row of "INFO" and "SOUND".
constexpr core::Vec2 kAimBox{330, 260};

} // namespace

core::Vec2 vibrateBoxAt(const core::GameGlobals& g) { return {g.view_wmax - kVibrateInset, g.view_hmax - kVibrateInset}; }

void fitMenuToDisplay(core::World& world) {
    core::GameGlobals& g = world.game().globals();
    world.view = wholeMenuView(world.width, world.height, g.screen_ratio);
    g.view_wmax = world.view.width;
    g.view_hmax = world.view.height;
    const core::Vec2 at = vibrateBoxAt(g);
    world.forEach<Vibrate>([at](Vibrate& box) {
        box.x = at.x;
        box.y = at.y;
    });
}

void MenuButton_PO::onCreate() {
    core::World& world = this->world();
    const core::GameGlobals& g = this->g();
    world.create<rm02_button>(x + 0, y + 50);
    world.create<rm04_button>(x + 400, y + 250);
    world.create<quit_button>(x + 0, y + 350);
    world.create<OpenManual_O>(100, 260);
    world.create<Sound_on>(225, 260);
    world.create<Easy>(100, 310);
    world.create<Hard>(100, 350);
    world.create<Vhard>(100, 390);
    world.create<Small>(225, 310);
    world.create<Medium>(225, 350);
    world.create<Large>(225, 390);
    world.create<Black>(100, 440);
    world.create<Colour1>(100, 480);
    world.create<Deflector_colour>(100, 520);
    world.create<Object_Colour>(100, 560);
    world.create<Object_Colour2>(100, 600);
    world.create<Rcol_Field_O>(225, 440);
    world.create<Gcol_Field_O>(225, 480);
    world.create<Bcol_Field_O>(225, 520);
    world.create<Set_Colour>(225, 560);
    if (!game().platform().system.isIOS()) {
        const core::Vec2 at = vibrateBoxAt(g);
        world.create<Vibrate>(at.x, at.y);
    }
    // Last, so that every other part keeps its place in the order.
    world.create<AIM>(kAimBox.x, kAimBox.y);
    createDailyBoxes(world); // only with a board, after everything else
}

void MenuButton_PO::loadSettings() {
    if (!settings_) settings_.emplace(game().settingsPath());
    settings_->read(world());
}

void MenuButton_PO::onEarlyUpdate() {
    core::Game& game = this->game();
    core::GameGlobals& g = this->g();
    // What the file receives is what the previous frame's late update left.
    if (!settings_) settings_.emplace(game.settingsPath());
    settings_->write(world());
    if (g.room_select > 0)
        if (const auto scene = game.scenes().byNumber(g.room_select)) game.goTo(*scene);
    controls::ZoomNscroll(*this);
    controls::CheckDoubleTap(game);
    if (core::isSet(g.d_tap)) world().view = wholeMenuView(world().width, world().height, g.screen_ratio);
}

void MenuButton_PO::onDraw() {
    core::Canvas& canvas = this->canvas();
    canvas.setColour(platform::kWhite);
    std::vector<platform::HighScoreRow> rows = game().highScores().rows();
    if (const platform::BoardLink* board = game().platform().board) // the daily games the board has proven
        for (platform::HighScoreRow& row : rows) row.note = board->rankNote(row.name, row.score);
    canvas.highScores(kHighScoresFrom, kHighScoresTo, rows);
    canvas.text({120, 220}, "GAME MENU", 2, 2);
    canvas.text({100, 290}, "Difficulty", 1.2, 1.2);
    canvas.text({225, 290}, "World Size", 1.2, 1.2);
    canvas.text({130, 420}, "Colour    Settings", 1.2, 1.2);
}

} // namespace menu
