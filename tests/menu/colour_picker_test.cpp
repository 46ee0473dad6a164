// The colour picker: the channel fields open the slider, the knob's place is
// taken as the value 60 frames after it was last held, "Set Colour" gives the
// mix to the chosen targets, and the picker is modal while a slider is open.

#include "menu/radio_boxes.h"
#include "menu/slider.h"
#include "menu/toggle_boxes.h"
#include "tests/menu/menu_steps.h"

#include <gtest/gtest.h>

namespace {

using core::Kind;
using menu_test::isOn;
using menu_test::tap;
using menu_test::tapBox;

constexpr platform::Vec2 kRedField{225 + 40, 440 + 12};
constexpr platform::Vec2 kGreenField{225 + 40, 480 + 12};
constexpr platform::Vec2 kBlueField{225 + 40, 520 + 12};
constexpr platform::Vec2 kSetColour{225 + 50, 560 + 30};
// The slider opens at (330, 400): the knob travels from y 412 (255) to 588 (0).
constexpr double kTop = 412;
constexpr double kBottom = 588;

class ColourPicker : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        h.run(1);
    }

    menu::Slider_sO* knob() {
        menu::Slider_sO* found = nullptr;
        h.world().forEach<menu::Slider_sO>([&found](menu::Slider_sO& k) { found = &k; });
        return found;
    }

    // Grabs the knob and drags it to world y `to` in steps it can follow, then
    // lets go. Returns with the release frame run.
    void dragKnobTo(double to) {
        ASSERT_NE(knob(), nullptr);
        const double x = knob()->x + 5;
        double y = knob()->y;
        h.input.press(0, x, y);
        h.run(1);
        while (y != to) {
            y = to > y ? std::min(to, y + 8) : std::max(to, y - 8);
            h.input.move(0, x, y);
            h.run(1);
        }
        h.input.release(0, x, y);
        h.run(1);
    }

    test::HeadlessGame h;
};

TEST_F(ColourPicker, AFieldOpensTheSliderForItsChannel) {
    tap(h, kGreenField);
    EXPECT_EQ(h.g().bkg_disable, 1);
    EXPECT_EQ(h.g().set_green, 1);
    EXPECT_EQ(h.g().set_red, 0);
    const auto* slider = h.world().find<menu::Slider_O>(h.g().numPad);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->x, 330);
    EXPECT_EQ(slider->y, 400);
    EXPECT_EQ(slider->slider_ymin, kTop);
    EXPECT_EQ(slider->slider_ymax, kBottom);
    // ggreen_idx is 0: the knob starts at the bottom.
    ASSERT_NE(knob(), nullptr);
    EXPECT_EQ(knob()->x, 348);
    EXPECT_EQ(knob()->y, kBottom);
}

TEST_F(ColourPicker, TheKnobStartsAtTheChannelsValue) {
    h.g().gblue_idx = 255;
    tap(h, kBlueField);
    EXPECT_EQ(knob()->y, kTop);
}

struct KnobCase {
    double y;
    double value;
};

class KnobValues : public ColourPicker, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(KnobValues, TopIs255AndBottomIs0) {
    tap(h, kRedField);
    dragKnobTo(GetParam().y);
    EXPECT_EQ(knob()->y, std::clamp(GetParam().y, kTop, kBottom));
    h.run(60);
    EXPECT_EQ(h.g().gred_idx, GetParam().value);
    EXPECT_EQ(h.g().set_red, 0);
    EXPECT_EQ(h.g().bkg_disable, 0);
    EXPECT_EQ(knob(), nullptr);
    EXPECT_FALSE(h.world().exists(h.g().numPad));
    EXPECT_EQ(h.world().count<menu::Slider_O>(), 0u);
}

// One unit below the top is the integer part of 253.55.
INSTANTIATE_TEST_SUITE_P(Travel, KnobValues,
                         ::testing::Values(KnobCase{kTop, 255}, KnobCase{kBottom, 0}, KnobCase{kTop + 1, 253},
                                           KnobCase{500, 127}, KnobCase{kTop - 20, 255}),
                         [](const auto& info) {
                             return "At" + std::to_string(static_cast<int>(info.param.y)) + "Gives" +
                                    std::to_string(static_cast<int>(info.param.value));
                         });

TEST_F(ColourPicker, TheValueIsTakenSixtyFramesAfterTheKnobWasLastHeld) {
    tap(h, kRedField);
    const double x = knob()->x + 5;
    h.input.press(0, x, kBottom);
    h.run(1);
    h.input.move(0, x, kBottom - 8);
    h.run(1);
    h.run(70); // held still for more than two seconds: nothing is taken yet
    EXPECT_EQ(h.g().set_red, 1);
    EXPECT_EQ(h.g().gred_idx, 0);
    h.input.release(0, x, kBottom - 8);
    h.run(59); // to the 59th frame after the last held one
    EXPECT_EQ(h.g().set_red, 1);
    EXPECT_NE(knob(), nullptr);
    h.run(1);
    EXPECT_EQ(h.g().set_red, 0);
    EXPECT_EQ(h.g().gred_idx, 11); // 255 * 8 / 176 = 11.6
    EXPECT_EQ(knob(), nullptr);
}

TEST_F(ColourPicker, ClosingVibratesWhileVibrationIsOn) {
    h.g().vibrate = 1;
    tap(h, kRedField);
    dragKnobTo(500);
    h.haptics.clear();
    h.run(60);
    EXPECT_EQ(h.haptics.effects(), std::vector<int>{4});
}

TEST_F(ColourPicker, IsModalWhileASliderIsOpen) {
    tapBox(h, menu::Colour1::kKind);
    h.g().gred_idx = 9;
    tap(h, kRedField);
    const core::InstanceId slider = h.g().numPad;
    tap(h, kBlueField);
    EXPECT_EQ(h.g().set_blue, 0);
    EXPECT_EQ(h.g().numPad, slider);
    EXPECT_EQ(h.world().count<menu::Slider_O>(), 1u);
    const double before = h.g().c_colour1;
    tap(h, kSetColour);
    EXPECT_EQ(h.g().c_colour1, before);
    // The boxes still answer.
    tapBox(h, menu::Hard::kKind);
    EXPECT_TRUE(isOn(h, menu::Hard::kKind));
}

TEST_F(ColourPicker, SetColourGivesTheMixToEveryTargetThatIsOn) {
    tapBox(h, menu::Colour1::kKind);
    tapBox(h, menu::Deflector_colour::kKind);
    h.g().gred_idx = 10;
    h.g().ggreen_idx = 20;
    h.g().gblue_idx = 30;
    tap(h, kSetColour);
    const double mix = platform::makeColour(10, 20, 30);
    EXPECT_EQ(h.g().c_colour1, mix);
    EXPECT_EQ(h.g().c_deflector, mix);
    EXPECT_EQ(h.g().c_objects, 0);
    EXPECT_EQ(h.g().c_objects2, 0);
}

TEST_F(ColourPicker, SetColourWithNoTargetChangesNothing) {
    h.g().gred_idx = 200;
    tap(h, kSetColour);
    EXPECT_EQ(h.g().c_colour1, 0);
    EXPECT_EQ(h.g().c_objects, 0);
    EXPECT_EQ(h.g().c_objects2, 0);
    EXPECT_EQ(h.g().c_deflector, 0);
}

TEST_F(ColourPicker, ATargetSwitchedOnKeepsItsColourThroughSetColour) {
    h.g().c_objects = platform::makeColour(1, 2, 3);
    tapBox(h, menu::Object_Colour::kKind);
    tap(h, kSetColour);
    EXPECT_EQ(h.g().c_objects, platform::makeColour(1, 2, 3));
}

TEST_F(ColourPicker, SetColourShowsTheMix) {
    h.g().gred_idx = 255;
    h.g().gblue_idx = 128;
    h.run(1);
    const auto& items = h.renderer.items();
    const auto swatch = std::ranges::find_if(items, [](const auto& item) {
        return item.type == platform::headless::DrawnItem::Type::Rectangle && !item.outline &&
               item.position == platform::Vec2{233, 568};
    });
    ASSERT_NE(swatch, items.end());
    EXPECT_EQ(swatch->end, (platform::Vec2{317, 612}));
    EXPECT_EQ(swatch->colour, platform::makeColour(255, 0, 128));
    // Held down, the button shows its pressed image instead.
    h.input.press(0, kSetColour.x, kSetColour.y);
    h.run(1);
    EXPECT_TRUE(std::ranges::any_of(h.renderer.items(), [](const auto& item) {
        return item.sprite == platform::SpriteId::MenuButtonPressed;
    }));
    EXPECT_TRUE(std::ranges::none_of(h.renderer.texts(), [](const auto& t) { return t == "Set Colour"; }));
}

} // namespace
