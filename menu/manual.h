#pragma once
// The manual page of the "Instructions" screen: the manual text from
// "GameManual.txt" in the assets folder, a few pictures, the build date and
// number, and the privacy-policy line. Tapping a game's picture opens that
// game's description; tapping the privacy line opens the policy page, whose
// address is the "privacy_url" setting of "GameSettings.ini" (section
// "config"). Taps count on the release of pointer 0, wherever the touch began,
// so a scroll that ends over a picture opens it too.

#include "core/instance.h"

#include <filesystem>
#include <optional>
#include <string>

namespace menu {

// The policy page when the settings name none.
inline constexpr const char* kDefaultPrivacyUrl = "https://whirligo.example/privacy";
// The build this program is: 13 July 2017, 10:25:23.888, as days after
// 30 December 1899.
inline constexpr double kBuildDate = 42929.4343042588;
inline constexpr const char* kBuildNumberText = "Build Number: 1.0..501";
inline constexpr const char* kPrivacyText = "Privacy Policy: View policy online";
// Shown in place of the manual when its file cannot be read.
inline constexpr const char* kManualMissingText = "The manual is missing from this copy of the game.";

// The manual text: every line of the file followed by its line break, or
// nothing when the file cannot be read.
std::optional<std::string> readManualText(const std::filesystem::path& file);

class Manual_O final : public core::KindOf<Manual_O, core::Instance, "Manual_O"> {
public:

    void onCreate() override;
    void onDraw() override;
    void writeFields(core::FieldWriter& out) const override;

    const std::string& text() const { return text_; }
    bool manualRead() const { return manualRead_; }

private:
    void drawPage();
    void takeTap();

    // The file is read whole when the page is made and closed at once: nothing
    // stays open while the page is shown.
    std::string text_;
    bool manualRead_ = false;
    std::string privacyUrl_;
};

} // namespace menu
