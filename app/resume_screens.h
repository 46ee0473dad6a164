#pragma once
// The few screens of coming back to a game in the window: the offer at the
// start, the bar while the game is replayed, and the pause before it goes on.
// Laid out on 1280 x 720 units fitted whole into the window, over the starfield. Each call is
// one iteration of the loop (one animation frame in a browser): nothing here
// waits.

#include "app/resume_point.h"
#include "platform/sdl/sdl_platform.h"

#include <optional>

namespace app {

enum class ResumeChoice { Continue, NewGame };

// "Continue" on the left half, "New game" on the right; a tap (or a click)
// chooses, the back key (Escape) starts a new game. Takes this iteration's
// live events and draws the offer; the choice once one of them made it.
std::optional<ResumeChoice> offerToResume(platform::sdl::SdlPlatform& window, const ResumePoint& point);
void showReplayProgress(platform::sdl::SdlPlatform& window, long done, long total);
void showPausedNotice(platform::sdl::SdlPlatform& window);
// Whether the player tapped (pointer 0 came up) among this iteration's live
// events, which it takes so that they never reach the game.
bool tappedToGoOn(platform::sdl::SdlPlatform& window);

} // namespace app
