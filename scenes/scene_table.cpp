#include "scenes/scene_table.h"

#include "scenes/scene_resize.h"

#include "controls/arena_view.h"
#include "controls/camera_gestures.h"
#include "controls/swipe_controller.h"
#include "core/game.h"
#include "core/game_over_anchor.h"
#include "core/globals_kind.h"
#include "core/world.h"
#include "deflector/deflector_control.h"
#include "director/runtime_data_manager.h"
#include "hud/draw_gui.h"
#include "menu/game_description.h"
#include "menu/home_button.h"
#include "menu/key_pad.h"
#include "menu/manual.h"
#include "menu/menu_button.h"
#include "menu/menu_view.h"
#include "sandbox/config_ctrl.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "sim/commet.h"
#include "sim/stars.h"

#include <array>
#include <cmath>

namespace scenes {
namespace {

using namespace core;

using platform::PhysicsWorldDef;

constexpr double kPixelsPerMetre = 32;

constexpr PhysicsWorldDef arenaPhysics(int iterations, int updatesPerFrame) {
    return {.pixelsPerMetre = kPixelsPerMetre,
            .gravity = {0, 0},
            .iterations = iterations,
            .updatesPerSecond = updatesPerFrame * Game::kFramesPerSecond,
            .framesPerSecond = Game::kFramesPerSecond};
}

void createPhysics(World& world, SceneId scene) { world.createPhysics(*sceneInfo(scene).physics); }

void wheelZoom(Game& game, double notches, Vec2 at) { controls::wheelZoom(game, notches, at); }

// view_wmax, view_hmax, the port and the view of an arena. The view is
// `viewScale` times the zoom limits, at `position` on a display of 16:9 or
// narrower; on a wider one it is centred where the 16:9 view would be
// (controls/arena_view.h).
void setArenaView(World& world, double viewScale, Vec2 position) {
    GameGlobals& g = world.game().globals();
    const double w = world.width;
    const double r = g.screen_ratio;
    const controls::ZoomLimits limits = controls::arenaZoomLimits(w, r);
    g.view_wmax = limits.wmax;
    g.view_hmax = limits.hmax;
    world.view = {.x = position.x,
                  .y = position.y,
                  .width = viewScale * w,
                  .height = viewScale * r * w,
                  .portWidth = w / 8,
                  .portHeight = r * w / 8};
    if (limits.wmax == w) return;
    // As high as at 16:9, about the same centre.
    const double width = viewScale * limits.wmax;
    world.view = {.x = position.x + (viewScale * w - width) / 2,
                  .y = position.y,
                  .width = width,
                  .height = viewScale * limits.hmax,
                  .portWidth = limits.wmax / 8,
                  .portHeight = limits.hmax / 8};
}

// Scenes 2 and 4 take their world size from the settings.
void useSettingsWorldSize(World& world) {
    const GameGlobals& g = world.game().globals();
    world.width = g.usert_room_width;
    world.height = g.usert_room_height;
}

void setArenaBackground(World& world, Colour colour, double layerAlpha) {
    world.background = colour;
    world.backgroundLayer = SpriteId::Starfield_S;
    world.backgroundTiled = true;
    world.backgroundLayerAlpha = layerAlpha;
}

// The two games: the chosen background colour, or black.
Colour settingsBackground(const World& world) {
    const GameGlobals& g = world.game().globals();
    return isSet(g.bk_colour1) ? static_cast<Colour>(g.c_colour1) : platform::kBlack;
}

void setAnchorToWorldCentre(World& world) {
    setGameOverAnchor(world.game().globals(), {world.width / 2, world.height / 2});
}

// ---- the directors' traits ----

// The first game's keypad hands its name to the director named by RTDM_id.
void giveNameToDirector(Game& game, const std::string& name) {
    if (auto* d = game.world().find<director::RuntimeDataManager>(game.globals().RTDM_id)) d->user_input = name;
}

core::InstanceId openKeyPad(World& world, double x, double y) {
    menu::KeyPad_O& pad = world.create<menu::KeyPad_O>(x, y);
    pad.deliverName = &giveNameToDirector;
    return pad.id();
}

using director::AfterTheEnd;
using director::ArenaInput;
using director::ArenaTraits;

constexpr ArenaTraits kArena01Traits{.input = ArenaInput::LaunchAndCamera,
                                     .endsWhenStarsAreGone = true,
                                     .afterTheEnd = AfterTheEnd::Stay};
constexpr ArenaTraits kWhirligoTraits{.input = ArenaInput::CameraDropsAndRules,
                                      .endsWhenStarsAreGone = true,
                                      .afterTheEnd = AfterTheEnd::SignAndLeave,
                                      .namePadKind = menu::KeyPad_O::kKind,
                                      .openNamePad = &openKeyPad};
constexpr ArenaTraits kDeflectorArenaTraits{.input = ArenaInput::CameraAboveSliders,
                                            .endsWhenStarsAreGone = true,
                                            .afterTheEnd = AfterTheEnd::Leave};
// The sandbox's director, made when star placement ends, keeps its defaults
// (director::kSandboxTraits).

void createDirector(World& world, const ArenaTraits& traits) {
    world.create<director::RuntimeDataManager>(0, 0).traits = traits;
}

// The bodies whose touch breaks a swipe barrier; asteroids do not.
constexpr std::array<core::Kind, 6> kBarrierBreakers{sim::Object01_CO::kKind, sim::Object02_CO::kKind,
                                                     sim::Object03_CO::kKind, sim::Object04_CO::kKind,
                                                     sim::Commet_CO::kKind,   sim::Satelite_CO::kKind};

// ---- set-ups ----

void setUpMainMenu(World& world) {
    Game& game = world.game();
    world.create<Globals>(0, 0);
    GameGlobals& g = game.globals();
    // The whole width, or on a display wider than the design the whole
    // height; the zoom limits are that view.
    world.view = menu::wholeMenuView(world.width, world.height, g.screen_ratio);
    g.view_wmax = world.view.width;
    g.view_hmax = world.view.height;
    game.setOverlaySize(g.gui_width, g.gui_height);
    world.background = platform::kBlack;
    world.backgroundLayer = SpriteId::MenuBackground_S;
    world.backgroundTiled = false;
    world.backgroundLayerAlpha = 1;
    // The controller builds the menu; the settings are read once the boxes
    // they restore exist.
    world.create<menu::MenuButton_PO>(480, 80).loadSettings();
}

void setUpAreana01(World& world) {
    createPhysics(world, SceneId::Areana01);
    const double w = world.width;
    const double h = world.height;
    setArenaView(world, 0.5, {w / 4, h / 4 + h / 8});
    setArenaBackground(world, platform::kBlack, 0.4);
    // The star keeps the "GAME OVER" anchor itself.
    world.create<sim::planet01_O>(w / 2, h / 2);
    createDirector(world, kArena01Traits);
    world.create<sim::Create_objs>(0, 0);
    world.create<hud::DrawGUI_O>(0, 0);
}

// The first game's definition holds its swipe controller, so it comes before
// the stars, the director and everything else in every phase.
void placeAreana02(World& world) {
    world.create<controls::swipeController_O>(0, 0).barrier_breakers = kBarrierBreakers;
}

void setUpAreana02(World& world) {
    createPhysics(world, SceneId::Areana02);
    useSettingsWorldSize(world);
    const double w = world.width;
    const double h = world.height;
    setArenaView(world, 2, {-w / 2, -h / 16});
    setArenaBackground(world, settingsBackground(world), 0.3);
    for (const Vec2 at : starPositions(world.game().globals(), w, h)) world.create<sim::planet01_O>(at.x, at.y);
    createDirector(world, kWhirligoTraits);
    world.create<sim::Create_objs>(0, 0);
    world.create<hud::DrawGUI_O>(0, 0);
    setAnchorToWorldCentre(world);
}

void setUpAreana03(World& world) {
    createPhysics(world, SceneId::Areana03);
    const double w = world.width;
    const double h = world.height;
    setArenaView(world, 0.5, {w / 4, h / 4 + h / 8});
    setArenaBackground(world, platform::kBlack, 0.4);
    const sim::planet01_O& star = world.create<sim::planet01_O>(w / 2, h / 2);
    createDirector(world, kDeflectorArenaTraits);
    world.create<hud::DrawGUI_O>(0, 0);
    // At the star's centre of mass, not its position.
    const Vec2 centre = star.centreOfMass();
    world.create<deflector::DeflectorControl_O>(centre.x, centre.y);
    setAnchorToWorldCentre(world);
}

void setUpAreana04(World& world) {
    createPhysics(world, SceneId::Areana04);
    useSettingsWorldSize(world);
    const double w = world.width;
    const double h = world.height;
    setArenaView(world, 2, {-w / 2 - w / 8, -h / 16});
    setArenaBackground(world, settingsBackground(world), 0.5);
    // Star placement comes first, before the status overlay; it creates the
    // director and the asteroid field when it ends.
    world.create<sandbox::config_ctrl>(100, 300);
    world.create<hud::DrawGUI_O>(0, 0);
    setAnchorToWorldCentre(world);
}

void setUpHelpScreen(World& world) {
    world.background = platform::makeColour(236, 240, 246);
    world.backgroundLayer = SpriteId::None;
    world.backgroundLayerAlpha = 0;
}

// The zoom limits of a help screen, from its width.
void setHelpZoomLimits(World& world) {
    GameGlobals& g = world.game().globals();
    g.view_wmax = world.width;
    g.view_hmax = g.screen_ratio * g.view_wmax;
}

// `viewScale` times the scene's width wide, at the top of the page; the port
// is the whole screen.
void setHelpView(World& world, double viewScale) {
    const double w = world.width;
    const double r = world.game().globals().screen_ratio;
    world.view = {.x = 0, .y = 0, .width = viewScale * w, .height = viewScale * r * w, .portWidth = w, .portHeight = r * w};
}

// Where the manual text starts on its page (world pixels).
constexpr Vec2 kManualTextAt{32, 40};

void placeInstructions(World& world) {
    world.create<menu::HomeButton_O>(0, 0);
    world.create<menu::Manual_O>(kManualTextAt.x, kManualTextAt.y);
}

void placeGameDescription(World& world) {
    world.create<menu::HomeButton_O>(0, 0);
    world.create<menu::GameDescription_O>(0, 0);
}

// The manual: half the page's width is seen at a time, so its text reads
// large; it scrolls down the page.
void setUpInstructions(World& world) {
    setUpHelpScreen(world);
    setHelpZoomLimits(world);
    setHelpView(world, 0.5);
    // Back from a game's page: the manual where it was read, in the
    // display's shape as it is now.
    if (const auto kept = world.game().takeKeptView(SceneId::Instructions)) {
        world.view.x = kept->x;
        world.view.y = kept->y;
    }
}

void setUpGame1Description(World& world) {
    setUpHelpScreen(world);
    setHelpZoomLimits(world);
    setHelpView(world, 1);
}

// The zoom limits stay those of the manual it was opened from; the view is
// the scene's own, its whole width.
void setUpGame2Description(World& world) {
    setUpHelpScreen(world);
    setHelpView(world, 1);
}

const std::array<SceneInfo, 8> kScenes{{
    {SceneId::MainMenu, 0, "MainMenu", 1280, 720, std::nullopt, nullptr, setUpMainMenu, nullptr, menuResized},
    {SceneId::Areana01, 1, "Areana01", 7680, 7680, arenaPhysics(20, 4), nullptr, setUpAreana01, wheelZoom, arenaResized},
    {SceneId::Areana02, 2, "Areana02", 15360, 15360, arenaPhysics(10, 2), placeAreana02, setUpAreana02, wheelZoom,
     arenaResized},
    {SceneId::Areana03, 3, "Areana03", 7680, 7680, arenaPhysics(10, 2), nullptr, setUpAreana03, wheelZoom, arenaResized},
    {SceneId::Areana04, 4, "Areana04", 15360, 15360, arenaPhysics(20, 3), nullptr, setUpAreana04, wheelZoom, arenaResized},
    {SceneId::Instructions, -1, "Instructions", 1280, 2000, std::nullopt, placeInstructions, setUpInstructions, nullptr,
     helpScreenResized},
    {SceneId::Game1_desc_p1, -1, "Game1_desc_p1", 1280, 720, std::nullopt, placeGameDescription, setUpGame1Description,
     nullptr, helpScreenResized},
    {SceneId::Game2_desc_p1, -1, "Game2_desc_p1", 1280, 720, std::nullopt, placeGameDescription, setUpGame2Description,
     nullptr, helpScreenResized},
}};

} // namespace

core::SceneTable sceneTable() { return core::SceneTable{kScenes}; }

const core::SceneInfo& sceneInfo(core::SceneId id) { return sceneTable().info(id); }

std::vector<Vec2> starPositions(const GameGlobals& g, double w, double h) {
    if (isSet(g.small_world)) return {{w / 2, h / 2}};
    if (isSet(g.large_world)) return {{w / 2, h / 3}, {w / 3, 2 * h / 3}, {2 * w / 3, 2 * h / 3}};
    if (isSet(g.massive_world))
        return {{w / 6, h / 6}, {5 * w / 6, h / 6}, {w / 2, h / 2}, {w / 6, 5 * h / 6}, {5 * w / 6, 5 * h / 6}};
    return {};
}

} // namespace scenes
