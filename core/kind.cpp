/*
 * Answers questions about kinds from one constant table, indexed directly by the kind's number.
 * Each row names its parent, so ancestry is found by stepping from row to row until None. The
 * compiler checks that the rows stand in the order of their numbers, which the direct lookup
 * relies on.
 */
#include "core/kind.h"

#include <array>

namespace core {
namespace {
using K = Kind;

// Each row holds the kind, its parent and its printed name. A new kind needs its row at the
// position its number gives. Parent links must lead to None without a loop, or isKindOf would not
// end; the order check does not look at them.
constexpr std::array<KindInfo, kKindCount> kKinds{{
    {K::None, K::None, "None"},
    {K::Globals, K::None, "Globals"},
    {K::planet01_O, K::None, "planet01_O"},
    {K::RedGiant, K::None, "RedGiant"},
    {K::RedDwarf, K::None, "RedDwarf"},
    {K::WhiteDwarf, K::None, "WhiteDwarf"},
    {K::BlackHole, K::None, "BlackHole"},
    {K::HasGravity_PO, K::None, "HasGravity_PO"},
    {K::Object01_CO, K::HasGravity_PO, "Object01_CO"},
    {K::Object02_CO, K::HasGravity_PO, "Object02_CO"},
    {K::Object03_CO, K::HasGravity_PO, "Object03_CO"},
    {K::Object04_CO, K::HasGravity_PO, "Object04_CO"},
    {K::Satelite_CO, K::HasGravity_PO, "Satelite_CO"},
    {K::Commet_CO, K::HasGravity_PO, "Commet_CO"},
    {K::Asteroid_CO, K::HasGravity_PO, "Asteroid_CO"},
    {K::Create_objs, K::None, "Create_objs"},
    {K::RuntimeDataManager, K::None, "RuntimeDataManager"},
    {K::WormHole_O, K::None, "WormHole_O"},
    {K::swipeController_O, K::None, "swipeController_O"},
    {K::swiperDeflector_sO, K::None, "swiperDeflector_sO"},
    {K::DeflectorControl_O, K::None, "DeflectorControl_O"},
    {K::DeflectorBarL_sO, K::None, "DeflectorBarL_sO"},
    {K::DeflectorBarR_sO, K::None, "DeflectorBarR_sO"},
    {K::DeflectorRed_sO, K::None, "DeflectorRed_sO"},
    {K::DeflectorGreen_sO, K::None, "DeflectorGreen_sO"},
    {K::DrawGUI_O, K::None, "DrawGUI_O"},
    {K::GUI_Bar_O, K::None, "GUI_Bar_O"},
    {K::MenuButton_PO, K::None, "MenuButton_PO"},
    {K::rm02_button, K::None, "rm02_button"},
    {K::rm04_button, K::None, "rm04_button"},
    {K::quit_button, K::None, "quit_button"},
    {K::checkBox_PO, K::None, "checkBox_PO"},
    {K::OpenManual_O, K::checkBox_PO, "OpenManual_O"},
    {K::Sound_on, K::checkBox_PO, "Sound_on"},
    {K::Easy, K::checkBox_PO, "Easy"},
    {K::Hard, K::checkBox_PO, "Hard"},
    {K::Vhard, K::checkBox_PO, "Vhard"},
    {K::Small, K::checkBox_PO, "Small"},
    {K::Medium, K::checkBox_PO, "Medium"},
    {K::Large, K::checkBox_PO, "Large"},
    {K::Black, K::checkBox_PO, "Black"},
    {K::Colour1, K::checkBox_PO, "Colour1"},
    {K::Deflector_colour, K::checkBox_PO, "Deflector_colour"},
    {K::Object_Colour, K::checkBox_PO, "Object_Colour"},
    {K::Object_Colour2, K::checkBox_PO, "Object_Colour2"},
    {K::Vibrate, K::checkBox_PO, "Vibrate"},
    {K::Rcol_Field_O, K::None, "Rcol_Field_O"},
    {K::Gcol_Field_O, K::None, "Gcol_Field_O"},
    {K::Bcol_Field_O, K::None, "Bcol_Field_O"},
    {K::Set_Colour, K::None, "Set_Colour"},
    {K::Slider_O, K::None, "Slider_O"},
    {K::Slider_sO, K::None, "Slider_sO"},
    {K::KeyPad_O, K::None, "KeyPad_O"},
    {K::Manual_O, K::None, "Manual_O"},
    {K::HomeButton_O, K::None, "HomeButton_O"},
    {K::GameDescription_O, K::None, "GameDescription_O"},
    {K::config_ctrl, K::None, "config_ctrl"},
    {K::TestKindA, K::None, "TestKindA"},
    {K::TestKindB, K::TestKindA, "TestKindB"},
    {K::TestKindC, K::None, "TestKindC"},
}};

// Also catches rows missing at the end: the array fills them with zeros, and zero is the number of
// the first row only.
constexpr bool tableInOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(tableInOrder(), "kKinds rows must follow the Kind order");
} // namespace

// The number is not range-checked, so it must belong to a row of the table.
const KindInfo& kindInfo(Kind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

std::string_view kindName(Kind kind) { return kindInfo(kind).name; }

// Counts a kind as its own ancestor. Sound_on against checkBox_PO fails on the first step, moves
// to the parent and matches. Asking about None gives false, even for None itself, because the walk
// stops before comparing it.
bool isKindOf(Kind kind, Kind ancestor) {
    for (Kind k = kind; k != Kind::None; k = kindInfo(k).parent)
        if (k == ancestor) return true;
    return false;
}

} // namespace core
