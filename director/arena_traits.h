#pragma once
// What sets one arena's director apart from another's: which gestures and
// requests its early update runs, whether losing every star ends the game,
// and what follows the end. The scene set-ups give each director its traits
// right after creating it (scenes/scene_table.cpp); the director itself never
// asks which scene it is in.

#include "core/instance_id.h"
#include "core/kind.h"

namespace core {
class World;
}

namespace director {

enum class ArenaInput {
    LaunchAndCamera,    // a launch by drag, then the camera gestures
    CameraAboveSliders, // the camera gestures, only above the slider bars
    CameraDropsAndRules // the camera, the wormhole drops, the automatic rules
};

enum class AfterTheEnd {
    Stay,         // the view is held on the world; nothing further happens
    Leave,        // back to the main menu
    SignAndLeave, // the name keypad, the high-score table, then the main menu
};

struct ArenaTraits {
    ArenaInput input = ArenaInput::LaunchAndCamera;
    bool endsWhenStarsAreGone = true;
    AfterTheEnd afterTheEnd = AfterTheEnd::Stay;
    // SignAndLeave: the keypad's kind, and how to open one at a world position.
    core::Kind namePadKind = nullptr;
    core::InstanceId (*openNamePad)(core::World& world, double x, double y) = nullptr;
};

// The sandbox's: its director is made by star placement, not by a set-up, so
// these are the defaults. The sandbox goes on without stars and is left after
// its end.
inline constexpr ArenaTraits kSandboxTraits{.input = ArenaInput::LaunchAndCamera,
                                            .endsWhenStarsAreGone = false,
                                            .afterTheEnd = AfterTheEnd::Leave};

} // namespace director
