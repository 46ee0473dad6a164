/*
 * Looks scenes up by walking the table's rows in order, so the first match wins.
 */
#include "core/scene.h"

#include <cmath>

namespace core {

const SceneInfo& SceneTable::info(SceneId id) const {
    for (const SceneInfo& scene : scenes_)
        if (scene.id == id) return scene;
    // Needs at least one row: front() of an empty span is undefined.
    return scenes_.front();
}

std::optional<SceneId> SceneTable::byNumber(double number) const {
    // Rows with a negative number never match, so -1 finds nothing; 2.0000000001 still finds
    // number 2.
    for (const SceneInfo& scene : scenes_)
        if (scene.number >= 0 && std::abs(number - scene.number) < 1e-9) return scene.id;
    return std::nullopt;
}

std::optional<SceneId> SceneTable::byName(std::string_view name) const {
    for (const SceneInfo& scene : scenes_)
        if (scene.name == name) return scene.id;
    return std::nullopt;
}

} // namespace core
