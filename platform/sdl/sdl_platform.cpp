/*
 * Starts SDL, opens the window and builds the devices inside one Impl, then lends them out by
 * reference, so those references last no longer than the platform object. effects() lends the same
 * particles the renderer was built with, so what the game adds there is what gets drawn. Input
 * takes one path: pumpEvents translates each SDL event into pointer calls and flags, then acts on
 * the flags itself. Screenshots and kept pictures read back the drawn pixels, so they belong after
 * the renderer's endFrame and before present.
 */
#include "platform/sdl/sdl_platform.h"

#include "platform/sdl/event_pump.h"
#include "platform/sdl/particles.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <stdexcept>

namespace platform::sdl {
namespace {

// SDL itself, started and stopped with the platform.
struct SdlLibrary {
    SdlLibrary() {
        SDL_SetHint(SDL_HINT_APP_NAME, "Whirligo");
        // SDL reads this hint when a texture is created, so it has to be set before the first
        // sprite or text texture is made.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // A click that brings the window to the front also counts in the game.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
        if (TTF_Init() != 0) {
            // The destructor does not run for an object whose constructor throws, so SDL is
            // stopped by hand here.
            SDL_Quit();
            throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        }
    }
    ~SdlLibrary() {
        TTF_Quit();
        SDL_Quit();
    }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

struct WindowHandle {
    explicit WindowHandle(const WindowConfig& c) {
        window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (window == nullptr) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // The software fallback does not ask for vsync, so present may then return without waiting
        // for the display.
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer == nullptr) {
            // Same rule as in SdlLibrary: after a throw no destructor would close the window.
            SDL_DestroyWindow(window);
            throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        }
    }
    ~WindowHandle() {
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    // A copy would destroy the same window and renderer twice.
    WindowHandle(const WindowHandle&) = delete;
    WindowHandle& operator=(const WindowHandle&) = delete;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

} // namespace

struct SdlPlatform::Impl {
    explicit Impl(const WindowConfig& config)
        : window(config), renderer(window.renderer, config.spritesDir, config.fontFile, particles) {
        setIcon(config.spritesDir / "planet01.svg");
        updateDisplaySize();
        system.disablePowerSaving();
#ifdef __EMSCRIPTEN__
        state.mouseEchoesTouch = true;
#endif
    }

    // The arenas' star is the game's icon; without it the system's is kept.
    void setIcon(const std::filesystem::path& svg) {
        SDL_RWops* rw = SDL_RWFromFile(svg.string().c_str(), "rb");
        if (rw == nullptr) return;
        // The loader has no option to close its source, so the stream is closed below whether or
        // not the image loaded.
        SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64);
        SDL_RWclose(rw);
        if (icon == nullptr) return;
        SDL_SetWindowIcon(window.window, icon);
        // SDL keeps its own copy of the icon, so the surface can go at once.
        SDL_FreeSurface(icon);
    }

    // Records the size in window units, the units mouse events use; drawing asks the renderer for
    // its size in pixels, which is larger on a HiDPI screen. A size of zero is ignored and the
    // last good one stays.
    void updateDisplaySize() {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window.window, &w, &h);
        if (w > 0 && h > 0) system.setDisplaySize({w, h});
    }

    void toggleFullScreen() {
#ifdef __EMSCRIPTEN__
        // A page may go full screen only inside the handler of a touch or a
        // key, which this is not; the page does it on a tap, the browser on
        // its own F11.
#else
        const bool full = (SDL_GetWindowFlags(window.window) & SDL_WINDOW_FULLSCREEN) != 0;
        // The desktop flavour of full screen keeps the monitor's current mode and stretches the
        // window over it; 0 returns to a plain window.
        SDL_SetWindowFullscreen(window.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        updateDisplaySize();
#endif
    }

    // Members are built from top to bottom and destroyed in reverse, so this order matters: SDL
    // starts first and stops last, the window outlives the textures made with its renderer, and
    // the particles exist before the renderer that is given them.
    SdlLibrary library;
    WindowHandle window;
    Particles particles;
    SdlRenderer renderer;
    SdlAudio audio;
    SdlHaptics haptics;
    SdlSystem system;
    PointerMapper pointers;
    WindowState state;
    SDL_Texture* kept = nullptr; // keepPicture's; the renderer frees it with itself
};

SdlPlatform::SdlPlatform(const WindowConfig& config) : impl_(std::make_unique<Impl>(config)) {}

// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it.
SdlPlatform::~SdlPlatform() = default;

Renderer& SdlPlatform::renderer() { return impl_->renderer; }
Audio& SdlPlatform::audio() { return impl_->audio; }
Haptics& SdlPlatform::haptics() { return impl_->haptics; }
System& SdlPlatform::system() { return impl_->system; }
Effects& SdlPlatform::effects() { return impl_->particles; }
PointerMapper& SdlPlatform::pointers() { return impl_->pointers; }

bool SdlPlatform::pumpEvents() {
    Impl& p = *impl_;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Read again for each event, since a resize handled earlier in this loop changes the size
        // the next event is translated with.
        const DisplaySize size = p.system.displaySize();
        translateEvent(event, size.width, size.height, p.pointers, p.state);
        if (p.state.toggleFullScreen) {
            // Cleared before acting, so one request toggles once.
            p.state.toggleFullScreen = false;
            p.toggleFullScreen();
        }
        if (p.state.resized) {
            p.state.resized = false;
            p.updateDisplaySize();
        }
    }
    // Checked after the queue is empty, so several devices coming or going together cost one
    // rescan.
    if (p.state.devicesChanged) {
        p.state.devicesChanged = false;
        p.haptics.rescan();
    }
    // Unlike the other flags, quit is not cleared here.
    return !p.state.quit;
}

bool SdlPlatform::paused() const { return impl_->state.paused(); }

void SdlPlatform::waitForEvents(double seconds) {
    // Fractions of a millisecond are cut off: 0.0165 s waits 16 ms, while 0.0005 s becomes 0 and
    // returns at once.
    const int ms = seconds <= 0 ? 0 : static_cast<int>(seconds * 1000);
    // With a null event SDL leaves what arrived in the queue, so the next pumpEvents still sees
    // it.
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

double SdlPlatform::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::present() { SDL_RenderPresent(impl_->window.renderer); }

bool SdlPlatform::saveScreenshot(const std::filesystem::path& file) {
    SDL_Renderer* r = impl_->window.renderer;
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return false;
    // Reads what has reached SDL; quads still waiting in the renderer's batch would be missing,
    // hence endFrame first.
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
    // A failed read skips the PNG, so no file of unread pixels is written.
    ok = ok && IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool SdlPlatform::keepPicture() {
    SDL_Renderer* r = impl_->window.renderer;
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    SDL_Texture* texture = nullptr;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0)
        texture = SDL_CreateTextureFromSurface(r, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) return false;
    // The old picture goes only once the new one exists, so a failure above leaves the earlier
    // picture usable.
    if (impl_->kept != nullptr) SDL_DestroyTexture(impl_->kept);
    impl_->kept = texture;
    return true;
}

void SdlPlatform::showKeptPicture() {
    if (impl_->kept == nullptr) return;
    SDL_Renderer* r = impl_->window.renderer;
    // A clip rectangle left set would cut the picture.
    SDL_RenderSetClipRect(r, nullptr);
    // Null rectangles stretch the whole picture over the whole output, even if the window was
    // resized since. The copy goes straight to SDL, past the renderer's batch, so quads queued
    // there and not yet flushed land on top.
    SDL_RenderCopy(r, impl_->kept, nullptr, nullptr);
}

} // namespace platform::sdl
