/*
 * Puts the daily board's two boxes and their card on the menu and passes taps on to the program's
 * BoardLink. The parent's early update sets hit1 and the late updates here read it in the same
 * frame, so one tap makes one call. The link is fetched from the platform at each use and tested
 * for null.
 */
#include "menu/daily_boxes.h"

#include "core/game.h"

namespace menu {
namespace {

// Both boxes stand on the one card: from (655, 612) it spans x 640 to 1025 and y 600 to 696.
constexpr core::Vec2 kDailyAt{655, 612};
constexpr core::Vec2 kBoardAt{790, 612};
// The card from the DAILY box's top-left corner, and the board's words on it.
constexpr platform::Rect kCard{-15, -12, 370, 84};
constexpr std::size_t kLineCharacters = 60; // of the status, at its scale, on the card
constexpr core::Vec2 kStatusAt{0, 30};
constexpr double kStatusScale = 0.8;
constexpr platform::Colour kCardColour = platform::makeColour(226, 232, 244);
constexpr platform::Colour kCardEdge = platform::makeColour(70, 80, 106);

const char* labelOf(core::Kind kind) { return kind == Daily_O::kKind ? "DAILY" : "BOARD"; }

// The text broken into lines at spaces, each at most `width` characters
// where a word allows.
std::string wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == ' ') lastSpace = out.size() - 1;
        // Breaking replaces a space and so leaves the length and later indices unchanged: "ab cd
        // ef" at width 5 becomes "ab cd", then "ef". A space that opens a line is no break point,
        // which avoids an empty line. A word longer than the width stays whole, and the line ends
        // at the space after it.
        if (out.size() - lineStart > width && lastSpace != std::string::npos && lastSpace > lineStart) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

} // namespace

// Replaces the parent's label drawing, which finds no row for these two kinds in its label table
// and would draw nothing.
void DailyBox::onFrontDraw() {
    canvas().textColoured({x + 25, y + 2}, labelOf(kind()), platform::kBlack);
}

void Daily_O::onLateUpdate() {
    if (core::isSet(hit1))
        if (platform::BoardLink* board = game().platform().board) board->playDaily();
}

void Daily_O::onBackDraw() {
    core::Canvas& canvas = this->canvas();
    canvas.rectangleFilled({x + kCard.x1, y + kCard.y1}, {x + kCard.x2, y + kCard.y2}, kCardColour);
    canvas.rectangleOutline({x + kCard.x1, y + kCard.y1}, {x + kCard.x2, y + kCard.y2}, kCardEdge);
    const platform::BoardLink* board = game().platform().board;
    if (board == nullptr) return;
    const std::string status = board->statusText();
    if (!status.empty())
        canvas.textColoured({x + kStatusAt.x, y + kStatusAt.y}, wrapped(status, kLineCharacters), platform::kBlack,
                            kStatusScale, kStatusScale);
}

void Board_O::onLateUpdate() {
    if (core::isSet(hit1))
        if (platform::BoardLink* board = game().platform().board) board->showBoard();
}

void createDailyBoxes(core::World& world) {
    const platform::BoardLink* board = world.game().platform().board;
    if (board == nullptr || !board->offersDaily()) return;
    world.create<Daily_O>(kDailyAt.x, kDailyAt.y);
    world.create<Board_O>(kBoardAt.x, kBoardAt.y);
}

} // namespace menu
