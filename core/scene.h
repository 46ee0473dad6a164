#pragma once
// What the engine knows of a scene: its number, name, world size, physics world
// and the functions that fill it. The table itself, with every scene's set-up,
// belongs to the game (scenes/), which hands it to the Game.

#include "platform/physics.h"
#include "platform/system.h"
#include "platform/types.h"

#include <optional>
#include <span>
#include <string_view>

namespace core {

class Game;
class World;

enum class SceneId {
    MainMenu = 0,
    Areana01 = 1,
    Areana02 = 2,
    Areana03 = 3,
    Areana04 = 4,
    Instructions,
    Game1_desc_p1,
    Game2_desc_p1,
};

struct SceneInfo {
    SceneId id;
    int number; // the value room_select holds for it (the arenas); others by name
    std::string_view name;
    double width;  // the definition's world size; scenes 2 and 4 replace it
    double height; // from the settings at set-up
    std::optional<platform::PhysicsWorldDef> physics;
    // Creates the instances the scene's definition places in it (before set-up).
    void (*place)(World&) = nullptr;
    void (*setUp)(World&) = nullptr;
    // The desktop's mouse wheel, turned `notches` with the cursor at `at`
    // (window pixels); scenes without a camera leave it unset.
    void (*wheel)(Game&, double notches, platform::Vec2 at) = nullptr;
    // Lays the scene out again for a display of another size (displaySize()
    // is the new one, `before` the old), at once and as entering it at that
    // size would have: the view, the zoom limits, the overlay, the layout.
    void (*resized)(Game&, platform::DisplaySize before) = nullptr;
};

// The game's scenes, looked up by id, room number or name.
class SceneTable {
public:
    constexpr explicit SceneTable(std::span<const SceneInfo> scenes) : scenes_(scenes) {}

    std::span<const SceneInfo> all() const { return scenes_; }
    // The scene's row; the first row (the main menu) for an id the table lacks.
    const SceneInfo& info(SceneId id) const;
    // The scene with this room number (a whole number, 0 to 4), if there is one.
    std::optional<SceneId> byNumber(double number) const;
    std::optional<SceneId> byName(std::string_view name) const;

private:
    std::span<const SceneInfo> scenes_;
};

} // namespace core
