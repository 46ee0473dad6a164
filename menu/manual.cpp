/*
 * Shows one long scrolling page and turns a finger's release on it into an address to open or a
 * scene to enter. The text and the policy address are loaded once, on creation, and kept in
 * members; each draw paints the page from them and then looks for a release. Pictures and tap
 * boxes are separate tables in the same page coordinates, so a picture that moves needs its box
 * moved as well.
 */
#include "menu/manual.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "platform/storage.h"

#include <array>
#include <iostream>

namespace menu {
namespace {

using platform::SpriteId;

// The pictures of the page, in drawing order, at their places on the page
// (world pixels of the "Instructions" scene; y grows down the page). A size of
// 0 draws the image at its own size.
struct Picture {
    SpriteId sprite;
    double x, y;
    double width = 0, height = 0;
};
constexpr std::array<Picture, 5> kPictures{{
    {SpriteId::manual_S, 365, 410},
    {SpriteId::Vibrate2_On, 450, 810, 64, 64},
    {SpriteId::HighScore_S, 65, 990},
    {SpriteId::Game1Picture_S, 450, 1210},
    {SpriteId::Game2Picture_S, 450, 1510},
}};

constexpr core::Vec2 kBuildDateAt{32, 1880};
constexpr core::Vec2 kBuildNumberAt{32, 1895};
constexpr core::Vec2 kPrivacyAt{32, 1910};
constexpr platform::Colour kLinkBlue = platform::makeColour(0, 0, 255);

// What a released tap on the page does, by where it came up (bounds exclusive).
enum class TapTarget { PrivacyPolicy, FirstGame, SecondGame };
struct TapBox {
    TapTarget target;
    double left, top, right, bottom;
};
// The two game boxes start at the corners given for their pictures in kPictures: Game1Picture_S at
// (450, 1210) answers from there to (580, 1340). The boxes don't overlap, so their order doesn't
// matter.
constexpr std::array<TapBox, 3> kTapBoxes{{
    {TapTarget::PrivacyPolicy, 32, 1910, 400, 1910 + 30},
    {TapTarget::FirstGame, 450, 1210, 580, 1210 + 130},
    {TapTarget::SecondGame, 450, 1510, 580, 1510 + 130},
}};

constexpr const char* kSettingsSection = "config";
constexpr const char* kPrivacyKey = "privacy_url";

} // namespace

std::optional<std::string> readManualText(const std::filesystem::path& file) {
    const auto lines = platform::readTextLines(file);
    if (!lines) return std::nullopt;
    std::string text;
    // The last line gets a break too, and a file without lines gives an empty string, which still
    // counts as read; only nullopt brings up the note.
    for (const std::string& line : *lines) text += line + "\n";
    return text;
}

void Manual_O::onCreate() {
    core::Game& game = this->game();
    const std::filesystem::path file = game.platform().assetsDir / "GameManual.txt";
    if (auto text = readManualText(file)) {
        text_ = std::move(*text);
        manualRead_ = true;
    } else {
        // The rest of the page does not depend on the text.
        std::cerr << "whirligo: cannot read the manual " << file.string() << "; showing a note instead\n";
        text_ = kManualMissingText;
    }
    platform::IniFile settings(game.settingsPath());
    settings.open();
    privacyUrl_ = settings.readText(kSettingsSection, kPrivacyKey, kDefaultPrivacyUrl);
    // The default passed to readText serves a setting that is absent; this check also replaces one
    // that is present but empty.
    if (privacyUrl_.empty()) privacyUrl_ = kDefaultPrivacyUrl;
}

void Manual_O::onDraw() {
    drawPage();
    if (game().released(0)) takeTap();
}

void Manual_O::drawPage() {
    core::Canvas& canvas = this->canvas();
    for (const Picture& p : kPictures) {
        // Width alone decides, so a row that sets a width must set a height too.
        if (p.width > 0)
            canvas.spriteStretched(p.sprite, 0, {p.x, p.y}, p.width, p.height);
        else
            canvas.sprite(p.sprite, 0, {p.x, p.y});
    }
    canvas.setColour(platform::kBlack);
    // The text hangs from the instance's own position, while everything else on the page has fixed
    // places; moving the instance shifts the text alone.
    canvas.text({x, y}, text_);
    canvas.text(kBuildDateAt, "Build Date: " + game().platform().system.dateTimeText(kBuildDate));
    canvas.text(kBuildNumberAt, kBuildNumberText);
    canvas.setColour(kLinkBlue);
    canvas.text(kPrivacyAt, kPrivacyText);
}

void Manual_O::takeTap() {
    core::Game& game = this->game();
    // In world coordinates, like the boxes, so the comparison holds however far the page is
    // scrolled.
    const core::Vec2 at = game.pointerWorld(0);
    for (const TapBox& box : kTapBoxes) {
        if (!(at.x > box.left && at.x < box.right && at.y > box.top && at.y < box.bottom)) continue;
        switch (box.target) {
        case TapTarget::PrivacyPolicy:
            game.platform().system.openUrl(privacyUrl_);
            break;
        case TapTarget::FirstGame:
            game.keepView(core::SceneId::Instructions, world().view); // the page opens where it was left
            game.goTo(core::SceneId::Game1_desc_p1);
            break;
        case TapTarget::SecondGame:
            game.keepView(core::SceneId::Instructions, world().view);
            game.goTo(core::SceneId::Game2_desc_p1);
            break;
        }
        return;
    }
}

void Manual_O::writeFields(core::FieldWriter& out) const {
    out.field("manual_read", manualRead_ ? 1.0 : 0.0);
    out.field("privacy_url", privacyUrl_);
}

} // namespace menu
