/*
 * Describes the global record as data: each row ties a name to a member, and for numbers and
 * handles also to a start value, and says by which reset it is put back. Three consumers walk the
 * same rows: the constructor fills a new record, applyStartValues restores the rows of one reset
 * group, and the state dump prints names and values through the span accessors. Adding a row is
 * therefore enough to have a global initialised, reset and dumped, while a member without a row
 * gets none of this here.
 */
#include "core/game_globals.h"

#include <array>

namespace core {
namespace {
using G = GameGlobals;
using R = Reset;

// The array takes its size from the rows, and the dump lists them in this order. The third column
// is the start value, the fourth the one reset that restores it. Take num_asteroids: a new record
// holds 10, and if play has raised it to 60, applyStartValues with Reset::Start writes 10 again,
// whereas Reset::GlobalsStep7 leaves the 60 alone. Moving a row to another group thus changes how
// long its value survives, not what it begins with.
constexpr std::array kNumbers{
    GlobalNumber{"room_select", &G::room_select, 0, R::Start},
    GlobalNumber{"selected", &G::selected, 0, R::Start},
    GlobalNumber{"world_config", &G::world_config, 0, R::Start},
    GlobalNumber{"finished", &G::finished, 0, R::Start},
    GlobalNumber{"endgame", &G::endgame, 0, R::ByItsPart},
    GlobalNumber{"bkg_disable", &G::bkg_disable, 0, R::Start},
    GlobalNumber{"hs_done", &G::hs_done, 0, R::GlobalsStep7},
    GlobalNumber{"usert_room_width", &G::usert_room_width, 15360, R::Start},
    GlobalNumber{"usert_room_height", &G::usert_room_height, 15360, R::Start},
    GlobalNumber{"small_world", &G::small_world, 1, R::Start},
    GlobalNumber{"large_world", &G::large_world, 0, R::Start},
    GlobalNumber{"massive_world", &G::massive_world, 0, R::Start},
    GlobalNumber{"num_asteroids", &G::num_asteroids, 10, R::Start},
    GlobalNumber{"max_asteroids", &G::max_asteroids, 2000, R::Start},
    GlobalNumber{"asteroid_mult", &G::asteroid_mult, 1, R::Start},
    GlobalNumber{"uset_asteroid_shower_time", &G::uset_asteroid_shower_time, 0, R::Start},
    GlobalNumber{"usert_spawn_delay", &G::usert_spawn_delay, 45, R::Start},
    GlobalNumber{"G_Const", &G::G_Const, 0.06673, R::Start},
    GlobalNumber{"p01_mass", &G::p01_mass, 306, R::Start},
    GlobalNumber{"p02_mass", &G::p02_mass, 2070, R::Start},
    GlobalNumber{"p03_mass", &G::p03_mass, 21744, R::Start},
    GlobalNumber{"p04_mass", &G::p04_mass, 466636, R::Start},
    GlobalNumber{"p05_mass", &G::p05_mass, 175, R::Start},
    GlobalNumber{"p08_mass", &G::p08_mass, 30075, R::Start},
    GlobalNumber{"num_orbitors", &G::num_orbitors, 0, R::Start},
    GlobalNumber{"xv", &G::xv, 0, R::GlobalsStep2},
    GlobalNumber{"yv", &G::yv, 0, R::GlobalsStep2},
    GlobalNumber{"ixmax", &G::ixmax, 0, R::GlobalsStep2},
    GlobalNumber{"game_score", &G::game_score, 0, R::Start},
    GlobalNumber{"max_credits", &G::max_credits, 15, R::Start},
    GlobalNumber{"credits_used", &G::credits_used, 0, R::Start},
    GlobalNumber{"cycles", &G::cycles, 0, R::GlobalsStep7},
    GlobalNumber{"cycle_last", &G::cycle_last, 0, R::GlobalsStep7},
    GlobalNumber{"credits_last", &G::credits_last, 0, R::GlobalsStep7},
    GlobalNumber{"view_", &G::view_, 0, R::Start},
    GlobalNumber{"view_wmax", &G::view_wmax, 0, R::SceneWidth},
    GlobalNumber{"view_wmin", &G::view_wmin, 512, R::Start},
    GlobalNumber{"screen_ratio", &G::screen_ratio, 0, R::Start},
    GlobalNumber{"view_hmax", &G::view_hmax, 0, R::Display},
    GlobalNumber{"view_hmin", &G::view_hmin, 0, R::Display},
    GlobalNumber{"gui_width", &G::gui_width, 1280, R::GlobalsStep2},
    GlobalNumber{"gui_height", &G::gui_height, 720, R::GlobalsStep2},
    GlobalNumber{"x_0", &G::x_0, 0, R::Start},
    GlobalNumber{"y_0", &G::y_0, 0, R::Start},
    GlobalNumber{"x_1", &G::x_1, 0, R::Start},
    GlobalNumber{"y_1", &G::y_1, 0, R::Start},
    GlobalNumber{"x_2", &G::x_2, 0, R::Start},
    GlobalNumber{"y_2", &G::y_2, 0, R::Start},
    GlobalNumber{"samples", &G::samples, 1, R::Start},
    GlobalNumber{"ticker2", &G::ticker2, 0, R::Start},
    GlobalNumber{"d_tap", &G::d_tap, 0, R::Start},
    GlobalNumber{"dtap_num", &G::dtap_num, 1, R::Start},
    GlobalNumber{"init_dist_m1m2", &G::init_dist_m1m2, 0, R::Start},
    GlobalNumber{"delta_dist_m1m2", &G::delta_dist_m1m2, 0, R::Start},
    GlobalNumber{"gmx3", &G::gmx3, 0, R::Start},
    GlobalNumber{"gmy3", &G::gmy3, 0, R::Start},
    GlobalNumber{"deltay", &G::deltay, 0, R::GlobalsStep2},
    GlobalNumber{"rate", &G::rate, 0, R::GlobalsStep2},
    GlobalNumber{"bk_colour1", &G::bk_colour1, 0, R::GlobalsStep7},
    GlobalNumber{"c_colour1", &G::c_colour1, 0, R::GlobalsStep7},
    GlobalNumber{"obj_colour", &G::obj_colour, 0, R::GlobalsStep7},
    GlobalNumber{"c_objects", &G::c_objects, 0, R::GlobalsStep7},
    GlobalNumber{"obj_colour2", &G::obj_colour2, 0, R::GlobalsStep7},
    GlobalNumber{"c_objects2", &G::c_objects2, 0, R::GlobalsStep7},
    GlobalNumber{"def_colour", &G::def_colour, 0, R::GlobalsStep7},
    GlobalNumber{"c_deflector", &G::c_deflector, 0, R::GlobalsStep7},
    GlobalNumber{"gred_idx", &G::gred_idx, 0, R::GlobalsStep7},
    GlobalNumber{"ggreen_idx", &G::ggreen_idx, 0, R::GlobalsStep7},
    GlobalNumber{"gblue_idx", &G::gblue_idx, 0, R::GlobalsStep7},
    GlobalNumber{"set_red", &G::set_red, 0, R::GlobalsStep7},
    GlobalNumber{"set_green", &G::set_green, 0, R::GlobalsStep7},
    GlobalNumber{"set_blue", &G::set_blue, 0, R::GlobalsStep7},
    GlobalNumber{"sound", &G::sound, 0, R::GlobalsStep7},
    GlobalNumber{"vibrate", &G::vibrate, 0, R::GlobalsStep7},
    GlobalNumber{"aim_preview", &G::aim_preview, 0, R::Start},
    GlobalNumber{"gmo_posx", &G::gmo_posx, 0, R::ByItsPart},
    GlobalNumber{"gmo_posy", &G::gmo_posy, 0, R::ByItsPart},
    GlobalNumber{"gmo_step", &G::gmo_step, 50, R::GlobalsStep7},
    GlobalNumber{"gmo_dir", &G::gmo_dir, 0, R::GlobalsStep7},
    GlobalNumber{"v_keyscale", &G::v_keyscale, 1, R::ByItsPart},
};
// Start values are raw numbers here and are wrapped into an InstanceId when written. A
// Reset::Start pass sets GUI_id to 1010 and numPad to 0 but leaves RTDM_id and last_id as they
// are, since those two belong to Reset::ByItsPart.
constexpr std::array kHandles{
    GlobalHandle{"RTDM_id", &G::RTDM_id, 0, R::ByItsPart},
    GlobalHandle{"GUI_id", &G::GUI_id, 1010, R::Start},
    GlobalHandle{"numPad", &G::numPad, 0, R::Start},
    GlobalHandle{"last_id", &G::last_id, 0, R::ByItsPart},
};
// There is no start column because a list is reset to empty. Reset::Start empties the first seven;
// v_keyIDs keeps its ids through that pass.
constexpr std::array kLists{
    GlobalList{"planetList", &G::planetList, R::Start},
    GlobalList{"obj1List", &G::obj1List, R::Start},
    GlobalList{"obj2List", &G::obj2List, R::Start},
    GlobalList{"obj3List", &G::obj3List, R::Start},
    GlobalList{"obj4List", &G::obj4List, R::Start},
    GlobalList{"obj5List", &G::obj5List, R::Start},
    GlobalList{"commetList", &G::commetList, R::Start},
    GlobalList{"v_keyIDs", &G::v_keyIDs, R::ByItsPart},
};
} // namespace

// The spans look into constant arrays that live as long as the program, so callers may keep them
// without copying.
std::span<const GlobalNumber> globalNumbers() { return kNumbers; }
std::span<const GlobalHandle> globalHandles() { return kHandles; }
std::span<const GlobalList> globalLists() { return kLists; }

// Restores exactly one group: the tag is compared for equality, so no reset includes another, and
// Reset::Start does not touch the rows of the GlobalsStep groups. A caller that wants several
// groups back has to call once for each. Rows outside the group keep their current values, and
// repeating a call writes the same values again.
void applyStartValues(GameGlobals& g, Reset reset) {
    for (const GlobalNumber& row : kNumbers)
        if (row.reset == reset) g.*row.member = row.start;
    for (const GlobalHandle& row : kHandles)
        if (row.reset == reset) g.*row.member = InstanceId{row.start};
    // Assigning a fresh list drops the ids only; the instances they refer to are not destroyed
    // here.
    for (const GlobalList& row : kLists)
        if (row.reset == reset) g.*row.member = IdList{};
    // The stars' fixtures are no instances and have no name for the dump.
    if (reset == Reset::Start) g.fix_ids.clear();
}

// A new record holds every start value, whoever sets it later.
GameGlobals::GameGlobals() {
    // The reset tag is ignored here, so even rows of groups that are applied later, such as
    // gui_width with 1280, hold their start value from construction on. Lists need no loop, as the
    // table gives them no start value.
    for (const GlobalNumber& row : kNumbers) this->*row.member = row.start;
    for (const GlobalHandle& row : kHandles) this->*row.member = InstanceId{row.start};
}

} // namespace core
