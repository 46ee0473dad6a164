// The deflector-defence arena: the controller and its four parts, the paddles
// turned by the slider bars (one finger or two), bodies bouncing off a paddle,
// the drop button, and the camera gestures kept above the bars.

#include "deflector/deflector_bars.h"
#include "deflector/deflector_control.h"
#include "deflector/deflector_paddles.h"
#include "director/runtime_data_manager.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "sim/commet.h"
#include "sim/stars.h"
#include "tests/hud/hud_fixture.h"

#include <cmath>
#include <numbers>

namespace {

using namespace deflector;
using platform::headless::DrawnItem;

template <class T>
T* only(core::World& world) {
    T* found = nullptr;
    world.forEach<T>([&](T& instance) { found = &instance; });
    return found;
}

// Scene 3's overlay is 960 x 540: the bars lie at y 494 to 510, the left one
// from x 20 to 270 (knob at 40), the right one from 690 to 940 (knob at 710).
class DeflectorArena : public test::ArenaHud {
protected:
    void SetUp() override {
        enter(core::SceneId::Areana03);
        control = only<DeflectorControl_O>(h.world());
        red = only<DeflectorRed_sO>(h.world());
        green = only<DeflectorGreen_sO>(h.world());
        left = only<DeflectorBarL_sO>(h.world());
        right = only<DeflectorBarR_sO>(h.world());
        star = only<sim::planet01_O>(h.world());
        ASSERT_TRUE(control && red && green && left && right && star);
    }
    void pointer(int p, core::Vec2 overlay, platform::ScriptEvent::Action action) {
        const core::Vec2 w = window(overlay);
        switch (action) {
        case platform::ScriptEvent::Action::Press: h.input.press(p, w.x, w.y); break;
        case platform::ScriptEvent::Action::Move: h.input.move(p, w.x, w.y); break;
        default: h.input.release(p, w.x, w.y); break;
        }
    }
    // Where a paddle at `degrees` stands, clockwise on the screen from the
    // star's right.
    core::Vec2 paddleAt(double degrees) const {
        const core::Vec2 s = star->centreOfMass();
        const double a = degrees * std::numbers::pi / 180;
        return {s.x + 250 * std::cos(a), s.y + 250 * std::sin(a)};
    }
    void expectPaddle(const DeflectorPaddle& paddle, double degrees, double rotation) {
        const core::Vec2 at = paddleAt(degrees);
        EXPECT_NEAR(paddle.x, at.x, 1e-3);
        EXPECT_NEAR(paddle.y, at.y, 1e-3);
        EXPECT_NEAR(std::remainder(paddle.physicsRotation() - rotation, 360), 0, 1e-3);
    }

    DeflectorControl_O* control = nullptr;
    DeflectorRed_sO* red = nullptr;
    DeflectorGreen_sO* green = nullptr;
    DeflectorBarL_sO* left = nullptr;
    DeflectorBarR_sO* right = nullptr;
    sim::planet01_O* star = nullptr;
};

using Action = platform::ScriptEvent::Action;

TEST_F(DeflectorArena, TheSetUpMakesTheControllerAtTheStarsCentreOfMassAndItsPartsInOrder) {
    const core::Vec2 centre = star->centreOfMass();
    EXPECT_EQ(control->x, centre.x);
    EXPECT_EQ(control->y, centre.y);
    EXPECT_LT(bar->creationOrder(), control->creationOrder());
    EXPECT_LT(control->creationOrder(), red->creationOrder());
    EXPECT_LT(red->creationOrder(), green->creationOrder());
    EXPECT_LT(green->creationOrder(), left->creationOrder());
    EXPECT_LT(left->creationOrder(), right->creationOrder());
    for (const core::InstanceId owner : {red->controller_id, green->controller_id, left->controller_id,
                                         right->controller_id})
        EXPECT_EQ(owner, control->id());
    EXPECT_EQ(control->barL, left->id());
    EXPECT_EQ(control->barR, right->id());
    EXPECT_EQ(red->star_id, star->id());
    EXPECT_EQ(control->DropButtonX, 290);
    EXPECT_EQ(control->DropButtonY, 300);
    EXPECT_EQ(h.world().count<sim::Create_objs>(), 0u);
}

TEST_F(DeflectorArena, TheBarsStandAtTheOverlaysBottomCorners) {
    EXPECT_EQ(left->barXpos, 20);
    EXPECT_EQ(right->barXpos, h.g().gui_width - 270);
    EXPECT_EQ(left->barYpos, h.g().gui_height - 46);
    EXPECT_EQ(right->barYpos, h.g().gui_height - 46);
    EXPECT_EQ(left->padXpos, 40);
    EXPECT_EQ(right->padXpos, h.g().gui_width - 250);
    EXPECT_EQ(left->pos_pct, 0);
}

TEST_F(DeflectorArena, BothPaddlesStandAtAngleZeroUntilAKnobIsTouched) {
    h.run(30);
    expectPaddle(*red, 0, -230);
    expectPaddle(*green, 0, -50);
}

struct KnobCase {
    double touchX;
    double greenDegrees;
};

// The first touch jumps the paddle to the touch's x; a drag carries it along.
TEST_F(DeflectorArena, TheLeftKnobTurnsTheGreenPaddle) {
    const double y = left->padYpos + 8;
    pointer(0, {40, y}, Action::Press);
    h.run();
    EXPECT_DOUBLE_EQ(left->pos_pct, 20.0 / 230);
    // The bar takes the touch in its overlay draw, the paddle in the next
    // frame's late update.
    expectPaddle(*green, 0, -50);
    h.run();
    expectPaddle(*green, 360.0 * 20 / 230, 360.0 * 20 / 230 - 50); // about 31.3 degrees
    for (double x = 40; x < 135; x += 20) {
        pointer(0, {x, y}, Action::Move);
        h.run();
    }
    pointer(0, {135, y}, Action::Move);
    h.run(2);
    EXPECT_DOUBLE_EQ(left->pos_pct, 0.5);
    expectPaddle(*green, 180, 130); // to the left of the star
    expectPaddle(*red, 0, -230);
}

TEST_F(DeflectorArena, TheRightKnobTurnsTheRedPaddleByTheSameFormula) {
    const double y = right->padYpos;
    pointer(0, {720, y}, Action::Press);
    h.run(2);
    const double degrees = 360 * (720.0 - 20) / 230;
    EXPECT_DOUBLE_EQ(right->pos_pct, 700.0 / 230);
    EXPECT_DOUBLE_EQ(control->angle02, degrees);
    expectPaddle(*red, degrees, degrees - 230);
    expectPaddle(*green, 0, -50);
}

struct WindowCase {
    const char* name;
    bool rightBar;
    int pointer;
    double offset; // from the knob's x
    bool moves;
};

// The knob's window: pointer 0 grabs the left knob 60 units either side,
// pointer 1 only 30 to its left; the right knob 30 either side with either.
TEST_F(DeflectorArena, EachKnobIsGrabbedWithinItsWindow) {
    const WindowCase cases[] = {
        {"left p0 -59", false, 0, -59, true},  {"left p0 -61", false, 0, -61, false},
        {"left p0 +59", false, 0, 59, true},   {"left p0 +61", false, 0, 61, false},
        {"left p1 -29", false, 1, -29, true},  {"left p1 -31", false, 1, -31, false},
        {"left p1 +59", false, 1, 59, true},   {"right p0 -29", true, 0, -29, true},
        {"right p0 -31", true, 0, -31, false}, {"right p0 +29", true, 0, 29, true},
        {"right p0 +31", true, 0, 31, false},  {"right p1 -29", true, 1, -29, true},
        {"right p1 +31", true, 1, 31, false},
    };
    for (const WindowCase& c : cases) {
        test::HeadlessGame fresh;
        fresh.startIn(core::SceneId::Areana03);
        DeflectorBar* bar = c.rightBar ? static_cast<DeflectorBar*>(only<DeflectorBarR_sO>(fresh.world()))
                                       : only<DeflectorBarL_sO>(fresh.world());
        // Move the knob into the bar's middle first, so both sides of the
        // window lie along the bar.
        const double middle = bar->barXpos + 125;
        bar->padXpos = middle;
        const double scale = 1280 / fresh.game.overlayWidth();
        const double x = (middle + c.offset) * scale;
        const double y = bar->padYpos * scale;
        if (c.pointer == 1) fresh.input.press(0, 640, 100); // pointer 1 comes with pointer 0 down
        fresh.input.press(c.pointer, x, y);
        fresh.run();
        EXPECT_NEAR(bar->padXpos, c.moves ? middle + c.offset : middle, 1e-9) << c.name;
    }
}

TEST_F(DeflectorArena, AKnobStaysPutForAPointerBeyondTheBarsEnds) {
    // Inside the left knob's window (40 +- 60) but left of the bar's start.
    pointer(0, {15, left->padYpos}, Action::Press);
    h.run();
    EXPECT_EQ(left->padXpos, 40);
    EXPECT_EQ(left->pos_pct, 0);
    // Too far above the bar.
    pointer(0, {50, left->padYpos - 121}, Action::Move);
    h.run();
    EXPECT_EQ(left->padXpos, 40);
}

TEST_F(DeflectorArena, TwoFingersWorkTheTwoBarsAtOnce) {
    pointer(0, {40, left->padYpos}, Action::Press);
    pointer(1, {710, right->padYpos}, Action::Press);
    h.run();
    for (int step = 1; step <= 5; ++step) {
        pointer(0, {40.0 + 20 * step, left->padYpos}, Action::Move);
        pointer(1, {710.0 + 20 * step, right->padYpos}, Action::Move);
        h.run();
    }
    h.run();
    EXPECT_NEAR(left->padXpos, 140, 1e-9);
    EXPECT_NEAR(right->padXpos, 810, 1e-9);
    EXPECT_NEAR(control->angle01, 360 * 120.0 / 230, 1e-9);
    EXPECT_NEAR(control->angle02, 360 * 790.0 / 230, 1e-9);
    expectPaddle(*green, control->angle01, control->angle01 - 50);
    expectPaddle(*red, control->angle02, control->angle02 - 230);
}

TEST_F(DeflectorArena, WithBothPointersInOneWindowPointerOneWins) {
    pointer(0, {50, left->padYpos}, Action::Press);
    pointer(1, {60, left->padYpos}, Action::Press);
    h.run();
    EXPECT_NEAR(left->padXpos, 60, 1e-9);
}

// A small planet thrown at the paddle to the right of the star comes back.
TEST_F(DeflectorArena, ABodyBouncesOffAPaddle) {
    h.run();
    const core::Vec2 s = star->centreOfMass();
    auto& body = h.world().create<sim::Object01_CO>(s.x + 450, s.y);
    body.setVelocity({-900, 0});
    double nearest = body.x - s.x;
    bool turned = false;
    for (int frame = 0; frame < 30 && !turned; ++frame) {
        h.run();
        ASSERT_TRUE(body.alive());
        nearest = std::min(nearest, body.x - s.x);
        turned = body.velocity().x > 0;
    }
    EXPECT_TRUE(turned);
    EXPECT_GT(nearest, 250); // never past the paddle
    EXPECT_EQ(h.world().count<sim::planet01_O>(), 1u);
}

struct DropCase {
    double selected;
    core::Kind kind;
};

TEST(DeflectorDrop, TheDropButtonThrowsInTheSelectedKind) {
    const DropCase cases[] = {{0, sim::Object01_CO::kKind}, {1, sim::Object02_CO::kKind},
                              {2, sim::Object03_CO::kKind}, {3, sim::Object04_CO::kKind},
                              {8, sim::Satelite_CO::kKind}, {9, sim::Commet_CO::kKind}};
    for (const DropCase& c : cases) {
        test::HeadlessGame h;
        h.startIn(core::SceneId::Areana03);
        h.g().selected = c.selected;
        const double scale = 1280 / h.game.overlayWidth();
        h.input.press(0, 306 * scale, 316 * scale);
        h.run();
        h.input.release(0, 306 * scale, 316 * scale);
        h.run();
        auto* director = h.world().find<director::RuntimeDataManager>(h.g().RTDM_id);
        ASSERT_NE(director, nullptr);
        EXPECT_EQ(director->client_data[0], c.selected) << core::kindName(c.kind);
        h.run(); // the director's next early update creates it
        std::size_t made = 0;
        h.world().forEachInstance([&](core::Instance& i) {
            if (i.kind() != c.kind) return;
            ++made;
            EXPECT_GE(i.x, 500);
            EXPECT_LE(i.x, h.world().width);
            EXPECT_GE(i.y, 500);
            EXPECT_LE(i.y, h.world().height);
        });
        EXPECT_EQ(made, 1u) << core::kindName(c.kind);
        EXPECT_FALSE(director->requestPending());
    }
}

TEST_F(DeflectorArena, TheDropButtonLooksPressedWhileHeldAndDropsOnlyOnARelease) {
    const auto look = [&] {
        for (const DrawnItem& item : h.renderer.items())
            if (item.sprite == platform::SpriteId::Drop_on || item.sprite == platform::SpriteId::Drop_off) {
                EXPECT_EQ(item.frame, 1);
                return item.sprite;
            }
        return platform::SpriteId::None;
    };
    h.run();
    EXPECT_EQ(look(), platform::SpriteId::Drop_off);
    press({306, 316});
    EXPECT_EQ(look(), platform::SpriteId::Drop_on);
    h.run(3);
    auto* director = h.world().find<director::RuntimeDataManager>(h.g().RTDM_id);
    EXPECT_FALSE(director->requestPending());
    // Let go beside the button: nothing is dropped.
    release({340, 316});
    EXPECT_FALSE(director->requestPending());
    EXPECT_EQ(look(), platform::SpriteId::Drop_off);
}

// Pinch and pan only while pointer 0 is above overlay y 200.
TEST_F(DeflectorArena, GesturesBelowTheBarsLineLeaveTheCameraAlone) {
    struct Case {
        double y0; // pointer 0's overlay y (whole window pixels away from the line)
        bool moves;
    };
    for (const Case c : {Case{300, false}, Case{202, false}, Case{198, true}}) {
        test::HeadlessGame fresh;
        fresh.startIn(core::SceneId::Areana03);
        const double scale = 1280 / fresh.game.overlayWidth();
        const platform::View before = fresh.world().view;
        fresh.input.press(0, 300 * scale, c.y0 * scale);
        fresh.run();
        fresh.input.press(1, 600 * scale, c.y0 * scale);
        fresh.run();
        for (int step = 1; step <= 3; ++step) {
            fresh.input.move(1, (600 + 60 * step) * scale, (c.y0 + 10 * step) * scale);
            fresh.run();
        }
        const platform::View after = fresh.world().view;
        const bool moved = after.x != before.x || after.width != before.width || after.y != before.y;
        EXPECT_EQ(moved, c.moves) << "pointer 0 at y " << c.y0;
        EXPECT_EQ(fresh.world().count<sim::HasGravity_PO>(), 0u); // and no launch
    }
}

TEST_F(DeflectorArena, WithTheirStarGoneThePaddlesStayWhereTheyWere) {
    pointer(0, {90, left->padYpos}, Action::Press);
    h.run(2);
    const core::Vec2 greenAt{green->x, green->y};
    const core::Vec2 redAt{red->x, red->y};
    star->destroy();
    for (int step = 1; step <= 3; ++step) {
        pointer(0, {90.0 + 20 * step, left->padYpos}, Action::Move);
        pointer(1, {710, right->padYpos}, Action::Press);
        h.run();
    }
    EXPECT_GT(control->angle01, 360 * 90.0 / 230); // the bars still work
    // The body's position comes back from the physics world in its own
    // precision.
    EXPECT_NEAR(green->x, greenAt.x, 1e-2);
    EXPECT_NEAR(green->y, greenAt.y, 1e-2);
    EXPECT_NEAR(red->x, redAt.x, 1e-2);
    EXPECT_NEAR(red->y, redAt.y, 1e-2);
}

} // namespace
