#pragma once
// The scene table: every scene's number, name, world size, physics world and
// set-up. The set-ups are the composition root of the game: they place the
// controllers of each scene in the order the game's rules give.

#include "platform/physics.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace core {

class World;
struct GameGlobals;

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
    void (*place)(World&);
    void (*setUp)(World&);
};

std::span<const SceneInfo> sceneTable();

// Where the first game places its stars, by the world-size flags: one star in a
// small world, three in a large one, five in a massive one.
std::vector<platform::Vec2> starPositions(const GameGlobals& g, double width, double height);
const SceneInfo& sceneInfo(SceneId id);
// The scene with this number (0 to 4), if there is one.
std::optional<SceneId> sceneByNumber(double number);
std::optional<SceneId> sceneByName(std::string_view name);

} // namespace core
