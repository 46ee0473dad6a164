#pragma once
// The real window and its devices, behind the platform interfaces: an SDL2
// window (resizable, HiDPI-aware, F11 for full screen), its drawing, sound,
// haptics, the display size and the live input. No SDL type shows here; the
// program's loop (app/run_window.cpp) sees only the interfaces.

#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/haptics.h"
#include "platform/renderer.h"
#include "platform/sdl/pointer_mapper.h"
#include "platform/system.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform::sdl {

struct WindowConfig {
    std::string title = "Whirligo";
    int width = 1280; // window units (points)
    int height = 720;
    std::filesystem::path spritesDir;
    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

class SdlPlatform {
public:
    // Opens the window; throws std::runtime_error when there is no display.
    explicit SdlPlatform(const WindowConfig& config);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Renderer& renderer();
    Audio& audio();
    Haptics& haptics();
    System& system();
    Effects& effects();
    PointerMapper& pointers();

    // Handles every waiting event: input goes to pointers(), the window's own
    // events change the display size, full screen and pause. False once the
    // window has been closed.
    bool pumpEvents();
    // While the window has lost the focus or is minimised no frame runs.
    bool paused() const;
    // Sleeps until an event arrives or `seconds` have passed.
    void waitForEvents(double seconds);
    // Seconds since an arbitrary start, for the frame clock.
    double now() const;

    // Shows the frame just drawn.
    void present();
    // Saves the frame just drawn (before present) as a PNG; false on failure.
    bool saveScreenshot(const std::filesystem::path& file);
    // Keeps the frame just drawn (before present), and draws it again in a
    // later frame: a still picture, for a paused or ended replay to draw
    // its controls over. False when it cannot be kept.
    bool keepPicture();
    void showKeptPicture();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::sdl
