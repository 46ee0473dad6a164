#include "menu/key_pad.h"

#include "core/field_writer.h"
#include "core/game.h"

#include <string_view>

namespace menu {
namespace {

struct PadKey {
    std::string_view digit;   // the big label (the whole label for ENT and ".")
    std::string_view letters; // the small one under it; empty for ENT and "."
    std::string_view characters; // what multi-tap cycles through; empty for ENT and "."
    Vec2 digitAt;   // labels, from the pad's top-left corner
    Vec2 lettersAt;
};

constexpr double kLetterXScale = 0.67;
constexpr double kLetterYScale = 0.7;

// Index order: left to right, top to bottom.
constexpr std::array<PadKey, KeyPad_O::kKeyCount> kKeys{{
    {"1", "A,B,C", "1ABC", {30, 43}, {20, 58}},
    {"2", "D,E,F", "2DEF", {75, 43}, {65, 58}},
    {"3", "G,H,I", "3GHI", {120, 43}, {110, 58}},
    {"4", "J,K,L", "4JKL", {30, 88}, {20, 103}},
    {"5", "M,N,O", "5MNO", {75, 88}, {65, 103}},
    {"6", "P,Q,R", "6PQR", {120, 88}, {110, 103}},
    {"7", "S,T,U", "7STU", {30, 133}, {20, 148}},
    {"8", "V,W,X", "8VWX", {75, 133}, {65, 148}},
    {"9", "Y,Z,-", "9YZ-", {120, 133}, {110, 148}},
    {"ENT", "", "", {19, 185}, {}},
    {"0", "%,$,*", "0%$*", {75, 178}, {65, 193}},
    {".", "", "", {120, 185}, {}},
}};

constexpr int kKeyHaptic = 25;
constexpr platform::Colour kLabel = platform::kWhite;
constexpr platform::Colour kCurrentLabel = 4210752; // (64, 64, 64)

// The pad is carried with this point of it under the pointer.
constexpr Vec2 kCarryPoint{80, 15};

struct Difficulty {
    double asteroids;
    char letter;
};
// Matched exactly: any other asteroid count adds neither the nine spaces nor a letter to the name.
constexpr std::array<Difficulty, 3> kDifficulties{{{10, 'E'}, {50, 'H'}, {100, 'C'}}};

int indexOfCode(const KeyPad_O& pad, int code) {
    for (std::size_t i = 0; i < pad.v_keys.size(); ++i)
        if (pad.v_keys[i] == code) return static_cast<int>(i);
    return -1;
}

} // namespace

// "AB" typed with 50 asteroids, large_world set and 7 cycles gives "AB" padded to kMaxName, nine
// spaces, then "HL R:7".
std::string highScoreName(const std::string& typed, const core::GameGlobals& g) {
    std::string name = typed;
    // The size test also keeps the unsigned subtraction from wrapping round to a huge count.
    if (name.size() < KeyPad_O::kMaxName) name.append(KeyPad_O::kMaxName - name.size(), ' ');
    for (const Difficulty& d : kDifficulties)
        if (g.num_asteroids == d.asteroids) name += std::string(9, ' ') + d.letter;
    // At most one size letter is added; the first flag set in this order wins.
    if (core::isSet(g.small_world))
        name += 'N';
    else if (core::isSet(g.large_world))
        name += 'L';
    else if (core::isSet(g.massive_world))
        name += 'M';
    name += " R:" + std::to_string(static_cast<long long>(g.cycles));
    return name;
}

// ---- opening and closing ----

void KeyPad_O::onCreate() {
    setSprite(SpriteId::KeyPad_S); // the grab strip, under the pad's drawing
    // Must come before makeKeys, since keyRect multiplies by this scale.
    g().v_keyscale = 1;
    g().v_keyIDs.clear();
    makeKeys();
}

void KeyPad_O::onDestroy() { removeKeys(); }

platform::Rect KeyPad_O::keyRect(std::size_t i) const {
    const double s = g().v_keyscale;
    // Three keys to a row, 45 units apart. Index 4 (the "5" key) is column 1, row 1, so at scale 1
    // it starts at (x + 60, y + 80).
    const double left = x + (15 + 45 * static_cast<double>(i % 3)) * s;
    const double top = y + (35 + 45 * static_cast<double>(i / 3)) * s;
    return {left, top, left + butwidth * s, top + butheight * s};
}

// On-screen key handles are kept in v_keyIDs in their raw form.
void KeyPad_O::makeKeys() {
    removeKeys();
    // A thumb's press just outside a key still finds the nearest key, but
    // not on the grab strip above them, which carries the pad.
    const double gripBottom = y + platform::spriteInfo(SpriteId::KeyPad_S).height * g().v_keyscale;
    const platform::Rect reach{-1e300, gripBottom, 1e300, 1e300};
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const std::uint32_t handle = game().addScreenKey(keyRect(i), static_cast<int>(v_keys[i]), reach);
        g().v_keyIDs.push_back(core::InstanceId{handle});
    }
}

void KeyPad_O::removeKeys() {
    for (const core::InstanceId key : g().v_keyIDs)
        if (key != core::InstanceId{}) game().removeScreenKey(static_cast<std::uint32_t>(key.raw()));
    g().v_keyIDs.clear();
}

// ---- keys ----

void KeyPad_O::onKeyDown(int code) {
    // A code that is not on the pad leaves the marked key as it was.
    if (const int index = indexOfCode(*this, code); index >= 0) keynum = index;
    // Any key at all, the device's back key too.
    key_sprite = SpriteId::KeyDown_S;
    game().playHaptic(kKeyHaptic);
}

void KeyPad_O::onKeyUp(int code) {
    const int index = indexOfCode(*this, code);
    if (index < 0) return;
    if (index == kEnterIndex)
        enter();
    else if (index == kDotIndex)
        typeDot();
    else
        typeCharacter(index);
}

void KeyPad_O::typeCharacter(int index) {
    keynum = index;
    key_sprite = SpriteId::KeyUp_S;
    if (hsstring.size() >= kMaxName) return; // full: not even the last character cycles
    const std::string_view set = kKeys[static_cast<std::size_t>(index)].characters;
    // A different key, or an empty name, starts a new character. Tapping the "1" key repeatedly
    // within the window appends '1', then turns it into 'A', 'B', 'C' and '1' again.
    if (index != keynum_prev || hsstring.empty()) {
        hsstring += set[0];
        keynum_prev = index;
        hschar = 2;
    } else {
        // hschar counts from 1, hence the - 1; it holds the position the next tap of this key will
        // show, and 4 wraps to 1.
        hsstring.back() = set[static_cast<std::size_t>(hschar) - 1];
        hschar = hschar >= 4 ? 1 : hschar + 1;
    }
    // Set again on each accepted tap, so the window runs from the latest tap rather than the
    // first.
    setAlarm(kMultiTapAlarm, kMultiTapFrames);
}

// Leaves the multi-tap window as it was.
void KeyPad_O::typeDot() {
    keynum = kDotIndex;
    key_sprite = SpriteId::KeyUp_S;
    if (hsstring.size() < kMaxName) hsstring += '.';
}

void KeyPad_O::enter() {
    keynum = kEnterIndex;
    core::GameGlobals& g = this->g();
    // The name is built while the pad still holds hsstring and the globals; without a receiver it
    // is dropped and the pad closes all the same.
    if (deliverName != nullptr) deliverName(game(), highScoreName(hsstring, g));
    g.hs_done = 1;
    key_sprite = SpriteId::KeyUp_S;
    // Lets controls that test this flag, such as the colour fields, react to taps again.
    g.bkg_disable = 0;
    destroy();
}

void KeyPad_O::onAlarm(int alarm) {
    switch (alarm) {
    case kMultiTapAlarm:
        hschar = 1;
        // No key has index -1, so the next tap appends a character even when it is on the same key
        // as before.
        keynum_prev = -1;
        keynum = kNoKey;
        break;
    case kBlinkAlarm: alm1_fin = 1; break;
    default: break;
    }
}

// ---- blink and drag ----

void KeyPad_O::onEarlyUpdate() {
    // The two match while a character can still be cycled, so the last typed key blinks for that
    // time. Each swap uses up alm1_fin and sets the alarm that raises it again.
    if (keynum == keynum_prev && core::isSet(alm1_fin)) {
        key_sprite = key_sprite == SpriteId::KeyUp_S ? SpriteId::KeyDown_S : SpriteId::KeyUp_S;
        alm1_fin = 0;
        setAlarm(kBlinkAlarm, kBlinkFrames);
    }
    drag();
}

// Carried, the pad has no keys; let go over its strip, it gets them back at
// its new place.
void KeyPad_O::drag() {
    core::Game& game = this->game();
    image_xscale = g().v_keyscale;
    image_yscale = g().v_keyscale;
    const bool onGrip = core::BoundaryCheck(*this, 0); // before the pad moves
    if (game.held(0) && onGrip) {
        const Vec2 at = game.pointerWorld(0);
        // A pointer at (200, 100) puts the pad's corner at (120, 85).
        x = at.x - kCarryPoint.x;
        y = at.y - kCarryPoint.y;
        // Runs in each frame of the drag; after the first, the handle list is already empty and
        // nothing happens.
        removeKeys();
    }
    // keyRect reads x and y, so the new keys land where the pad now stands.
    if (game.released(0) && onGrip) makeKeys();
}

// ---- drawing ----

void KeyPad_O::onFrontDraw() {
    core::Canvas& canvas = this->canvas();
    canvas.spriteStretched(SpriteId::KeyPad_bkgnd, 0, {x, y}, padwidth, padheight);
    canvas.spriteStretched(SpriteId::kpad_display, 0, {x + 12, y + 5}, dispwidth, dispheight);
    canvas.setColour(platform::kWhite);
    canvas.text({x + 25, y + 10}, hsstring, txtwidth, txtheight);
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        // keynum also holds kNoKey once the window has run out; the marked key alone takes
        // key_sprite and the darker label.
        const bool current = static_cast<double>(i) == keynum;
        const platform::Rect r = keyRect(i);
        canvas.spriteStretched(current ? key_sprite : SpriteId::key_S, 0, {r.x1, r.y1}, r.x2 - r.x1, r.y2 - r.y1);
        canvas.setColour(current ? kCurrentLabel : kLabel);
        const PadKey& key = kKeys[i];
        canvas.text({x + key.digitAt.x, y + key.digitAt.y}, std::string(key.digit), txtwidth, txtheight);
        if (!key.letters.empty())
            canvas.text({x + key.lettersAt.x, y + key.lettersAt.y}, std::string(key.letters), kLetterXScale,
                        kLetterYScale);
    }
}

void KeyPad_O::writeFields(core::FieldWriter& out) const {
    out.field("hsstring", hsstring);
    out.field("keynum", keynum);
    out.field("keynum_prev", keynum_prev);
    out.field("hschar", hschar);
    // Written as the image's file name, not as a number.
    out.field("key_sprite", std::string(platform::spriteInfo(key_sprite).file));
    out.field("alm1_fin", alm1_fin);
    out.field("v_keys", std::span<const double>(v_keys));
}

} // namespace menu
