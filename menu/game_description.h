#pragma once
// The text and picture of a game's description screen ("Game1_desc_p1",
// "Game2_desc_p1"), drawn in black on the light help background. Which game it
// describes follows from the scene it stands in.

#include "core/instance.h"
#include "core/scene.h"

#include <string_view>

namespace menu {

struct DescriptionPage {
    core::SceneId scene;
    platform::SpriteId picture;
    std::string_view title;
    std::string_view text; // line breaks included
};

// The page of `scene`, or nullptr when the scene has none.
const DescriptionPage* descriptionPage(core::SceneId scene);

class GameDescription_O final : public core::KindOf<GameDescription_O, core::Instance, "GameDescription_O"> {
public:

    void onDraw() override;
};

} // namespace menu
