#pragma once
// The name keypad at the end of the first game: a one-line display over twelve
// on-screen keys in four rows of three. Letters come by multi-tap (a digit
// key pressed again within 60 frames cycles digit, letter, letter, letter);
// "ENT" builds the high-score name, hands it over and closes the pad. The pad
// can be dragged by its top strip. Drawn in world coordinates, which the
// director holds equal to the overlay's while the pad is open.

#include "core/instance.h"

#include <array>
#include <string>

namespace menu {

using platform::SpriteId;
using platform::Vec2;

class KeyPad_O final : public core::KindOf<KeyPad_O, core::Instance, "KeyPad_O"> {
public:
    static constexpr std::size_t kKeyCount = 12;
    static constexpr std::size_t kMaxName = 11; // characters
    static constexpr int kMultiTapAlarm = 0;
    static constexpr int kBlinkAlarm = 1;
    static constexpr int kMultiTapFrames = 60;
    static constexpr int kBlinkFrames = 15;
    static constexpr int kEnterIndex = 9;
    static constexpr int kDotIndex = 11;
    static constexpr int kNoKey = 12; // keynum once the multi-tap window closes

    std::string hsstring; // the name typed so far
    double keynum = -1;      // the current key (drawn highlighted); -1 and 12: none
    double keynum_prev = -2; // the key whose multi-tap window is open; -2 and -1: none
    double hschar = 1;       // 1 to 4: what the next press of that key shows
    SpriteId key_sprite = SpriteId::KeyUp_S;
    double alm1_fin = 1; // the blink may swap the image
    std::array<double, kKeyCount> v_keys{97, 98, 99, 100, 101, 102, 103, 104, 105, 13, 96, 110};
    double padwidth = 160, padheight = 220;
    double dispwidth = 135, dispheight = 25;
    double butwidth = 40, butheight = 40;
    double txtwidth = 1, txtheight = 1;

    // Where the finished name goes (the director's user_input): set by the
    // one who opens the pad, right after creation.
    void (*deliverName)(core::Game& game, const std::string& name) = nullptr;

    void onCreate() override;
    void onDestroy() override;
    void onEarlyUpdate() override;
    void onAlarm(int alarm) override;
    void onKeyDown(int code) override;
    void onKeyUp(int code) override;
    void onFrontDraw() override;
    void writeFields(core::FieldWriter& out) const override;

private:
    void makeKeys();
    void removeKeys();
    void typeCharacter(int index);
    void typeDot();
    void enter();
    void drag();
    platform::Rect keyRect(std::size_t index) const;
};

// The high-score name of `typed`: padded to 11 characters, then the
// difficulty piece (nine spaces and E, H or C for 10, 50 or 100 asteroids;
// absent otherwise), the world piece (N, L or M; absent when no size is set)
// and " R:" with the rounds played.
std::string highScoreName(const std::string& typed, const core::GameGlobals& g);

} // namespace menu
