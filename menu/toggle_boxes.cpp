#include "menu/toggle_boxes.h"

#include "core/game.h"
#include "menu/kind_table.h"
#include "menu/colour_channels.h"

#include <array>

namespace menu {
namespace {

using core::GameGlobals;
using core::Kind;
using G = GameGlobals;

// Played by switching vibration on, whatever the vibration setting.
constexpr int kVibrationOnHaptic = 31;

struct ToggleRule {
    Kind kind;
    double GameGlobals::*flag; // 1 while on, 0 once tapped off
    bool flagEveryFrame;       // also held at 1 in every late update while on
    double GameGlobals::*loadsChannelsFrom; // nullptr: none
};

constexpr std::array<ToggleRule, 6> kRules{{
    {menu::Sound_on::kKind, &G::sound, false, nullptr},
    {menu::Deflector_colour::kKind, &G::def_colour, true, &G::c_deflector},
    {menu::Object_Colour::kKind, &G::obj_colour, true, &G::c_objects},
    {menu::Object_Colour2::kKind, &G::obj_colour2, true, &G::c_objects2},
    {menu::Vibrate::kKind, &G::vibrate, false, nullptr},
    // Not stored: set again from the box's restored state every frame.
    {menu::AIM::kKind, &G::aim_preview, true, nullptr},
}};

} // namespace

void ToggleBox::onLateUpdate() {
    const ToggleRule* rule = rowOf(kRules, kind());
    if (rule == nullptr) return;
    GameGlobals& g = this->g();
    const bool tapped = core::isSet(hit1);
    if (!on()) {
        if (!tapped) return;
        enabled = 1;
        g.*rule->flag = 1;
        if (rule->loadsChannelsFrom != nullptr) loadChannels(g, g.*rule->loadsChannelsFrom);
    } else if (tapped) {
        enabled = 0;
        g.*rule->flag = 0;
    } else if (rule->flagEveryFrame) {
        g.*rule->flag = 1;
    }
}

void Vibrate::onCreate() {
    checkBox_PO::onCreate();
    showState(platform::SpriteId::Vibrate2_On, platform::SpriteId::Vibrate2_Off);
}

void Vibrate::onEarlyUpdate() {
    detectTap();
    if (core::isSet(hit1) && !on()) game().playHapticAlways(kVibrationOnHaptic);
    showState(platform::SpriteId::Vibrate2_On, platform::SpriteId::Vibrate2_Off);
}

void Vibrate::onBackDraw() {
    canvas().sprite(platform::SpriteId::VibrateCard_S, 0, {x - kCardInset, y - kCardInset});
}

} // namespace menu
