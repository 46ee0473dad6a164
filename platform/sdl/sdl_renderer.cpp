/*
 * Turns draw calls in world or overlay units into coloured, textured quads and triangles in
 * pixels, gathered in a batch. beginFrame has to come first: it sets the two maps from units to
 * pixels, clears the picture and draws the backdrop and the lower particles. World draws follow,
 * and the first overlay draw that asks for its map puts the upper particles over the world, so
 * world draws belong before overlay ones. endFrame adds those particles if no overlay did, sends
 * the batch to SDL and now and then trims the texture caches, which go by the frame counter.
 */
#include "platform/sdl/sdl_renderer.h"

#include "platform/sdl/least_size.h"
#include "platform/sdl/raster_size.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace platform::sdl {
namespace {

constexpr double kDegrees = std::numbers::pi / 180;
// The starfield is tiled at the first power-of-two multiple of its size that
// shows at least this many pixels wide, cross-fading between two multiples as
// the camera zooms, so the stars look alike at every zoom.
constexpr double kMinTilePixels = 480;
// Side of the glow texture of the particles.
constexpr int kGlowSide = 64;
// An untinted barrier drawn thin: the bright core of its image.
constexpr Colour kBarrierColour = makeColour(120, 220, 255);

std::array<SDL_Color, 4> same(SDL_Color c) { return {c, c, c, c}; }

// The quad's colour multiplies the texture's, so white leaves an image as it was painted.
Colour tintOrWhite(Colour tint) { return tint == kNoTint ? kWhite : tint; }

// A score as the table shows it: the whole points, as the status line shows
// them during the game.
std::string scoreText(double score) {
    char text[48];
    // Rounds down, so 1234.9 shows as 1234; an infinite or NaN score shows as 0.
    const double whole = std::isfinite(score) ? std::floor(score) : 0;
    // Comparing with 0 also catches negative zero, which would otherwise print as "-0".
    std::snprintf(text, sizeof text, "%.0f", whole == 0 ? 0.0 : whole);
    return text;
}

// A name as the table shows it: its runs of spaces (the padding between its
// pieces) as two, so that the name, the difficulty, the world and the rounds
// fit beside the score in large print.
std::string tableName(const std::string& name) {
    std::string shown;
    int spaces = 0;
    for (const char c : name) {
        // Counts the current run of spaces and drops the third and later ones: "A", four spaces,
        // "B" comes out with two spaces between. Spaces at the end are then removed altogether.
        spaces = c == ' ' ? spaces + 1 : 0;
        if (spaces <= 2) shown += c;
    }
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& spritesDir,
                         const std::filesystem::path& fontFile, const Particles& particles)
    : renderer_(renderer),
      sprites_(renderer, spritesDir,
               [renderer] {
                   // Zeroed first, so if the query fails both limits read as 0 and count as 4096.
                   SDL_RendererInfo info{};
                   SDL_GetRendererInfo(renderer, &info);
                   const int most = std::min(info.max_texture_width > 0 ? info.max_texture_width : 4096,
                                             info.max_texture_height > 0 ? info.max_texture_height : 4096);
                   // The smaller axis decides, capped at 4096: a limit of 16384 by 16384 gives
                   // 4096, and 2048 by 8192 gives 2048.
                   return std::min(most, 4096);
               }()),
      texts_(renderer, fontFile),
      particles_(particles),
      batch_(renderer) {}

SdlRenderer::~SdlRenderer() {
    // The glow texture is freed here; the SDL renderer itself belongs to the window's owner and
    // has to be still alive at this point.
    if (glow_ != nullptr) SDL_DestroyTexture(glow_);
}

// ---- frame ----

void SdlRenderer::beginFrame(const FrameSetup& setup) {
    // The caches are given this number with each request and again when evicting, so it must
    // advance once per frame.
    ++frame_;
    setup_ = setup;
    if (SDL_GetRendererOutputSize(renderer_, &pixelsWide_, &pixelsHigh_) != 0 || pixelsWide_ <= 0 ||
        pixelsHigh_ <= 0) {
        // Without a usable size the frame is laid out for a single pixel, so the maps are never
        // fitted to a zero or negative size.
        pixelsWide_ = 1;
        pixelsHigh_ = 1;
    }
    const View& v = setup.view;
    world_ = SpaceMap::fit(v.x, v.y, v.width, v.height, pixelsWide_, pixelsHigh_);
    overlay_ = SpaceMap::fit(0, 0, setup.overlayWidth, setup.overlayHeight, pixelsWide_, pixelsHigh_);
    // Re-arms the switch in map() that draws the upper particles once per frame.
    aboveDrawn_ = false;

    const SDL_Color bg = sdlColour(setup.background, 1);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    // The clear goes straight to SDL, not through the batch, so the previous frame must have been
    // flushed by endFrame before this one starts.
    SDL_RenderClear(renderer_);
    drawBackgroundLayer();
    drawParticles(true);
}

void SdlRenderer::endFrame() {
    // A frame that drew no overlay has not had its upper particles yet.
    if (!aboveDrawn_) {
        drawParticles(false);
        aboveDrawn_ = true;
    }
    batch_.flush();
    // Trimming comes after the flush because queued quads may still refer to cached textures.
    if (frame_ % 30 == 0) {
        sprites_.evict(frame_);
        texts_.evict(frame_);
    }
}

// Gives the map for a space, with a side effect: the first overlay request of a frame draws the
// upper particles. That changes the batch's texture and blend mode, so callers fetch the map
// before they call batch_.use. The reference shows new values after the next beginFrame.
const SpaceMap& SdlRenderer::map(Space space) {
    if (space == Space::World) return world_;
    // The world's picture is complete once the overlay starts.
    if (!aboveDrawn_) {
        drawParticles(false);
        aboveDrawn_ = true;
    }
    return overlay_;
}

// ---- geometry ----

std::array<SDL_FPoint, 4> SdlRenderer::corners(const SpaceMap& m, Vec2 at, LocalBox b, double angleDeg) const {
    // Clockwise from the top left as seen on the screen. Colours and texture coordinates are given
    // in the same order, so changing it here would turn or mirror images.
    const std::array<Vec2, 4> local{{{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}};
    std::array<SDL_FPoint, 4> out{};
    if (angleDeg == 0) {
        for (int i = 0; i < 4; ++i) out[i] = m.toPixels(at + local[i]);
        return out;
    }
    // Counter-clockwise on the screen, where y grows downward.
    const double c = std::cos(angleDeg * kDegrees);
    const double s = std::sin(angleDeg * kDegrees);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = local[i];
        // At 90 degrees c is 0 and s is 1, so the local point (1, 0) becomes (0, -1): what pointed
        // right now points up.
        out[i] = m.toPixels(at + Vec2{p.x * c + p.y * s, -p.x * s + p.y * c});
    }
    return out;
}

// True when all four corners lie beyond the same edge. A shape past a window corner may still be
// kept, which costs a little drawing, but one that crosses the window is not dropped.
bool SdlRenderer::offScreen(const std::array<SDL_FPoint, 4>& p) const {
    const auto w = static_cast<float>(pixelsWide_);
    const auto h = static_cast<float>(pixelsHigh_);
    auto all = [&p](auto test) { return std::all_of(p.begin(), p.end(), test); };
    return all([](SDL_FPoint q) { return q.x < 0; }) || all([w](SDL_FPoint q) { return q.x > w; }) ||
           all([](SDL_FPoint q) { return q.y < 0; }) || all([h](SDL_FPoint q) { return q.y > h; });
}

void SdlRenderer::thickLine(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color ca, SDL_Color cb) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    // Also keeps the divisions below from dividing by zero.
    if (length <= 0) return;
    // Half the width to each side, at right angles to the line. From (0, 0) to (10, 0) with width
    // 4 the normal is (0, 2), so the quad spans y from -2 to 2.
    const float nx = -dy / length * width / 2;
    const float ny = dx / length * width / 2;
    batch_.use(nullptr, SDL_BLENDMODE_BLEND);
    batch_.quad({{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}},
                {ca, cb, cb, ca});
}

// ---- sprites ----

void SdlRenderer::spriteQuad(Space space, SpriteId id, int frame, Vec2 at, LocalBox box, double angleDeg,
                             double pixelsPerUnit, Colour tint, double alpha) {
    // Returns before map() is called, so an invisible or invalid sprite does not start the
    // overlay.
    if (id == SpriteId::None || id >= SpriteId::Count || alpha <= 0) return;
    const SpriteInfo& info = spriteInfo(id);
    if (info.frames <= 0 || info.width <= 0 || info.height <= 0) return;
    const SpaceMap& m = map(space);
    const auto p = corners(m, at, box, angleDeg);
    if (offScreen(p)) return;
    // The frames lie side by side in one texture, so the size limit applies to the whole strip.
    // Eight frames of 600 make 4800 pixels; with a limit of 4096, bucket 0 is too wide and bucket
    // -1, at 2400, is used.
    const int exponent = rasterExponent(pixelsPerUnit, info.width * info.frames, info.height, sprites_.maxSide());
    SDL_Texture* texture = sprites_.texture(id, exponent, frame_);
    if (texture == nullptr) return;
    // Wraps in both directions: with 8 frames, frame 10 gives 2 and frame -1 gives 7, where a
    // plain remainder would give -1.
    const int f = ((frame % info.frames) + info.frames) % info.frames;
    // Half a texel in from each frame's edge, so a neighbour frame never
    // bleeds in through the filtering.
    const double du = 0.5 / rasterSide(info.width * info.frames, exponent);
    const double dv = 0.5 / rasterSide(info.height, exponent);
    // With 4 frames of 64 texels, frame 1 covers 64.5 to 127.5 of the 256 instead of 64 to 128.
    const UvRect uv{static_cast<float>(static_cast<double>(f) / info.frames + du), static_cast<float>(dv),
                    static_cast<float>(static_cast<double>(f + 1) / info.frames - du), static_cast<float>(1 - dv)};
    batch_.use(texture, SDL_BLENDMODE_BLEND);
    batch_.quad(p, same(sdlColour(tintOrWhite(tint), alpha)), uv);
}

void SdlRenderer::sprite(Space space, const SpriteDraw& d) {
    if (d.sprite == SpriteId::None || d.sprite >= SpriteId::Count) return;
    const SpriteInfo& info = spriteInfo(d.sprite);
    // Read directly and not through map(), so a sprite that spriteQuad then rejects does not bring
    // on the upper particles.
    const SpaceMap& m = space == Space::World ? world_ : overlay_;
    if (d.sprite == SpriteId::Deflector_S && space == Space::World) {
        barrier(d);
        return;
    }
    // Stars and bodies never shrink below their least size, about their origin.
    const double grow = space == Space::World
                            ? growthToLeast(std::abs(info.width * d.xscale * m.scaleX),
                                            std::abs(info.height * d.yscale * m.scaleY),
                                            leastPixels(d.sprite, pixelsHigh_))
                            : 1;
    // One factor for both axes keeps the sprite's proportions.
    const double xs = d.xscale * grow;
    const double ys = d.yscale * grow;
    // Edges relative to the origin, which stays on the position: width 100, origin 50 and scale 2
    // give -100 to 100. A negative scale swaps left and right, which mirrors the image.
    const LocalBox box{-info.originX * xs, -info.originY * ys, (info.width - info.originX) * xs,
                       (info.height - info.originY) * ys};
    Vec2 at = d.position;
    if (d.keepOnScreen && m.scaleX > 0 && m.scaleY > 0) {
        // Moved, whole, inside the window (unturned: markers are not turned).
        const SDL_FPoint a = m.toPixels(at + Vec2{box.left, box.top});
        const SDL_FPoint b = m.toPixels(at + Vec2{box.right, box.bottom});
        // The shift is worked out in pixels and divided back into units, hence the check for
        // positive scales. min and max are needed because a mirrored sprite has its corners
        // swapped.
        at.x += shiftInside(std::min(a.x, b.x), std::max(a.x, b.x), pixelsWide_) / m.scaleX;
        at.y += shiftInside(std::min(a.y, b.y), std::max(a.y, b.y), pixelsHigh_) / m.scaleY;
    }
    // The axis drawn larger picks the raster, so the other is not short of detail. At 0.6 pixels
    // per unit the bucket rounds up to full size; at 0.5 it is half size.
    const double ppu = std::max(std::abs(xs) * m.scaleX, std::abs(ys) * m.scaleY);
    spriteQuad(space, d.sprite, d.frame, at, box, d.angleDeg, ppu, d.tint, d.alpha);
}

// Draws from the position along the length and to one side of it, not about the sprite's origin.
// Thick enough on screen it uses the image; thinner, it becomes a plain bar, whose least thickness
// grows with the window's height.
void SdlRenderer::barrier(const SpriteDraw& d) {
    const SpriteInfo& info = spriteInfo(d.sprite);
    const SpaceMap& m = world_;
    // Written this way round so that NaN is turned away too, before the division by the scale.
    if (!(m.scaleY > 0)) return;
    const double length = info.width * d.xscale;
    const double thickness = info.height * std::abs(d.yscale);
    const double least = kLeastBarrierPixels * pixelsHigh_ / kReferenceHeight;
    const double pixels = thickness * m.meanScale();
    if (pixels >= kSolidBarrierPixels) {
        spriteQuad(Space::World, d.sprite, d.frame, d.position, {0, 0, length, thickness}, d.angleDeg,
                   std::max(std::abs(d.xscale) * m.scaleX, std::abs(d.yscale) * m.scaleY), d.tint, d.alpha);
        return;
    }
    // Thin: a solid bar of the barrier's colour, at least `least` pixels thick.
    const double units = std::max(thickness, least / m.meanScale());
    const auto p = corners(m, d.position, {0, 0, length, units}, d.angleDeg);
    if (offScreen(p)) return;
    batch_.use(nullptr, SDL_BLENDMODE_BLEND);
    batch_.quad(p, same(sdlColour(d.tint == kNoTint ? kBarrierColour : d.tint, d.alpha)));
}

void SdlRenderer::spriteStretched(Space space, const SpriteStretchedDraw& d) {
    if (d.sprite == SpriteId::None || d.sprite >= SpriteId::Count) return;
    const SpriteInfo& info = spriteInfo(d.sprite);
    const SpaceMap& m = space == Space::World ? world_ : overlay_;
    // The floor of 1 avoids dividing by an empty size. An image 100 wide stretched over 250 units
    // at 2 pixels per unit gives 5, which asks for the 8-fold raster.
    const double ppu = std::max(std::abs(d.width) / std::max(info.width, 1) * m.scaleX,
                                std::abs(d.height) / std::max(info.height, 1) * m.scaleY);
    spriteQuad(space, d.sprite, d.frame, d.position, {0, 0, d.width, d.height}, 0, ppu, d.tint, d.alpha);
}

// ---- text ----

void SdlRenderer::text(Space space, const TextDraw& d) {
    // Leaves before map(), so empty text does not start the overlay.
    if (d.text.empty() || d.xscale == 0 || d.yscale == 0) return;
    const SpaceMap& m = map(space);
    const double wanted = kTextUnits * std::abs(d.yscale) * m.scaleY;
    if (wanted < 1 || !std::isfinite(wanted)) return; // below a pixel: nothing to read
    // The height is rounded and clamped so that nearby sizes can share one rendering in the cache.
    const int pixels = std::clamp(static_cast<int>(std::lround(wanted)), TextCache::kMinPixels, TextCache::kMaxPixels);
    const TextCache::Rendered* r = texts_.get(d.text, pixels, frame_);
    if (r == nullptr) return;
    // Scales the rendering back by the height really used, so rounding or clamping affects
    // sharpness and not the size of the text on screen. xscale stretches the width alone.
    const double unitsPerPixel = kTextUnits / pixels;
    const LocalBox box{0, 0, r->width * unitsPerPixel * d.xscale, r->height * unitsPerPixel * d.yscale};
    const auto p = corners(m, d.position, box, d.angleDeg);
    if (offScreen(p)) return;
    batch_.use(r->texture, SDL_BLENDMODE_BLEND);
    batch_.quad(p, same(sdlColour(d.colour, 1)));
}

void SdlRenderer::highScores(Space space, Rect rect, const std::vector<HighScoreRow>& rows, Colour colour) {
    // Ten rows of room, the table's length, however many are filled; the
    // text nearly as high as a row (its ink is lower than its line).
    const std::size_t slots = std::max<std::size_t>(rows.size(), 10);
    const double rowHeight = (rect.y2 - rect.y1) / static_cast<double>(slots);
    // The divisor leaves a tenth of the line's height spare; very low or high rows stop at the two
    // limits.
    const double scale = std::clamp(rowHeight / (kTextUnits * 1.1), 0.1, 2.0);
    const SpaceMap& m = map(space);
    // The same height as text() works out for this scale, so the renderings measured below are the
    // ones text() then draws.
    const int pixels = std::clamp(static_cast<int>(std::lround(kTextUnits * scale * m.scaleY)), TextCache::kMinPixels,
                                  TextCache::kMaxPixels);
    if (rows.empty()) {
        // An empty table says so, dimmed, rather than showing a blank panel.
        const std::string note = "No high scores yet";
        const TextCache::Rendered* r = texts_.get(note, pixels, frame_);
        const double width = r != nullptr ? r->width * kTextUnits / pixels * scale : 0;
        // text() draws from the top left corner, so centring means moving back by half the width
        // and half a row.
        const Vec2 at{(rect.x1 + rect.x2 - width) / 2, (rect.y1 + rect.y2 - rowHeight) / 2};
        text(space, {.text = note, .position = at, .xscale = scale, .yscale = scale, .colour = colour});
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = rect.y1 + rowHeight * static_cast<double>(i);
        text(space, {.text = tableName(rows[i].name), .position = {rect.x1, y}, .xscale = scale, .yscale = scale,
                     .colour = colour});
        // A note shares the score's string, so the two are measured and right-aligned as one.
        const std::string score =
            rows[i].note.empty() ? scoreText(rows[i].score) : rows[i].note + "  " + scoreText(rows[i].score);
        const TextCache::Rendered* r = texts_.get(score, pixels, frame_);
        const double width = r != nullptr ? r->width * kTextUnits / pixels * scale : 0;
        // The measured width is taken off the right edge, so scores of different lengths end at
        // the same x.
        text(space, {.text = score, .position = {rect.x2 - width, y}, .xscale = scale, .yscale = scale, .colour = colour});
    }
}

// ---- shapes ----

void SdlRenderer::rectangle(Space space, Rect r, const std::array<Colour, 4>& c, bool outline) {
    const SpaceMap& m = map(space);
    // Clockwise from the top left; the four colours belong to the corners in that order and blend
    // across the filling.
    const std::array<SDL_FPoint, 4> p{m.toPixels({r.x1, r.y1}), m.toPixels({r.x2, r.y1}), m.toPixels({r.x2, r.y2}),
                                      m.toPixels({r.x1, r.y2})};
    if (offScreen(p)) return;
    const std::array<SDL_Color, 4> colours{sdlColour(c[0], 1), sdlColour(c[1], 1), sdlColour(c[2], 1),
                                           sdlColour(c[3], 1)};
    if (!outline) {
        batch_.use(nullptr, SDL_BLENDMODE_BLEND);
        batch_.quad(p, colours);
        return;
    }
    // One unit thick, but at least a pixel, so an outline does not vanish when zoomed out.
    const auto width = static_cast<float>(std::max(1.0, m.meanScale()));
    for (int i = 0; i < 4; ++i) {
        // Each edge runs a little past its corners so the corners are filled.
        const SDL_FPoint a = p[i];
        const SDL_FPoint b = p[(i + 1) % 4];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length = std::hypot(dx, dy);
        // Half the line's width along the edge: with width 4, a top edge from 0 to 100 is drawn
        // from -2 to 102. An edge of no length gets no extension, and thickLine then skips it.
        const float ex = length > 0 ? dx / length * width / 2 : 0;
        const float ey = length > 0 ? dy / length * width / 2 : 0;
        thickLine({a.x - ex, a.y - ey}, {b.x + ex, b.y + ey}, width, colours[i], colours[(i + 1) % 4]);
    }
}

void SdlRenderer::circle(Space space, Vec2 centre, double radius, Colour colour, bool outline) {
    // The negated test also turns away a NaN radius.
    if (!(radius > 0) || !std::isfinite(radius)) return;
    const SpaceMap& m = map(space);
    const std::array<SDL_FPoint, 4> box{m.toPixels(centre + Vec2{-radius, -radius}),
                                        m.toPixels(centre + Vec2{radius, -radius}),
                                        m.toPixels(centre + Vec2{radius, radius}),
                                        m.toPixels(centre + Vec2{-radius, radius})};
    if (offScreen(box)) return;
    const double pixels = radius * m.meanScale();
    // More segments for larger circles: a radius of 100 pixels gets 60, one of 10 is raised to 16
    // and one of 400 is held at 180.
    const int segments = std::clamp(static_cast<int>(pixels * 0.6), 16, 180);
    const SDL_Color c = sdlColour(colour, 1);
    const auto width = static_cast<float>(std::max(1.0, m.meanScale()));
    SDL_FPoint previous = m.toPixels(centre + Vec2{radius, 0});
    const SDL_FPoint middle = m.toPixels(centre);
    for (int i = 1; i <= segments; ++i) {
        const double a = 2 * std::numbers::pi * i / segments;
        // The last step is a full turn, which comes back to the starting point and closes the
        // ring. Each step adds either one piece of outline or one slice of a fan about the centre.
        const SDL_FPoint next = m.toPixels(centre + Vec2{radius * std::cos(a), -radius * std::sin(a)});
        if (outline) {
            thickLine(previous, next, width, c, c);
        } else {
            batch_.use(nullptr, SDL_BLENDMODE_BLEND);
            batch_.triangle({middle, previous, next}, {c, c, c});
        }
        previous = next;
    }
}

void SdlRenderer::line(Space space, Vec2 from, Vec2 to, double width, Colour colourFrom, Colour colourTo) {
    const SpaceMap& m = map(space);
    const auto pixels = static_cast<float>(std::max(1.0, std::abs(width) * m.meanScale()));
    const SDL_FPoint a = m.toPixels(from);
    const SDL_FPoint b = m.toPixels(to);
    // The ends may lie this far outside before the line is dropped, since half its thickness can
    // still reach into the window.
    const float pad = pixels;
    if ((a.x < -pad && b.x < -pad) || (a.y < -pad && b.y < -pad) || (a.x > pixelsWide_ + pad && b.x > pixelsWide_ + pad) ||
        (a.y > pixelsHigh_ + pad && b.y > pixelsHigh_ + pad))
        return;
    thickLine(a, b, pixels, sdlColour(colourFrom, 1), sdlColour(colourTo, 1));
}

void SdlRenderer::arrow(Space space, Vec2 from, Vec2 to, double tipSize, Colour colour) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0) return;
    const Vec2 along{dx / length, dy / length};
    const Vec2 across{-along.y, along.x};
    // A tip longer than the arrow is cut to its length, so the head does not start behind the
    // tail.
    const double tip = std::min(std::abs(tipSize), length);
    // The shaft stops where the head begins. From (0, 0) to (10, 0) with a tip of 4, the base is
    // (6, 0) and the head's back corners are (6, 2) and (6, -2).
    const Vec2 base = to - along * tip;
    line(space, from, base, 1, colour, colour);
    const SpaceMap& m = map(space);
    const SDL_Color c = sdlColour(colour, 1);
    // Set again here because line() may return before touching the batch when the shaft is off the
    // screen.
    batch_.use(nullptr, SDL_BLENDMODE_BLEND);
    batch_.triangle({m.toPixels(to), m.toPixels(base + across * (tip / 2)), m.toPixels(base - across * (tip / 2))},
                    {c, c, c});
}

// ---- background ----

void SdlRenderer::tileLayer(SpriteId id, double tile, double alpha) {
    const double w = setup_.worldWidth;
    const double h = setup_.worldHeight;
    const View& v = setup_.view;
    // The part of the world the view shows; outside the world no tiles are drawn.
    const double x0 = std::max(0.0, v.x);
    const double y0 = std::max(0.0, v.y);
    const double x1 = std::min(w, v.x + v.width);
    const double y1 = std::min(h, v.y + v.height);
    if (x1 <= x0 || y1 <= y0) return;
    const SpriteInfo& info = spriteInfo(id);
    // A larger tile stretches the same image, so a doubled tile asks for a finer raster.
    const double ppu = tile / info.width * world_.scaleX;
    SDL_Texture* texture = sprites_.texture(id, rasterExponent(ppu, info.width, info.height, 2048), frame_);
    if (texture == nullptr) return;
    batch_.use(texture, SDL_BLENDMODE_BLEND);
    const SDL_Color c = sdlColour(kWhite, alpha);
    // Starts at a multiple of the tile's size, so the pattern stays fixed to the world as the
    // camera moves: with tiles of 100 and a view from 250, the first row is at 200. The caller
    // must pass a tile size above zero, or the loops would not advance.
    for (double ty = std::floor(y0 / tile) * tile; ty < y1; ty += tile) {
        for (double tx = std::floor(x0 / tile) * tile; tx < x1; tx += tile) {
            // The world's last row and column of tiles are cut at its edge.
            const double right = std::min(tx + tile, w);
            const double bottom = std::min(ty + tile, h);
            // A cut tile shows just that share of the image, unsqueezed: 30 units left of 100 use
            // the texture from 0 to 0.3.
            const UvRect uv{0, 0, static_cast<float>((right - tx) / tile), static_cast<float>((bottom - ty) / tile)};
            batch_.quad({world_.toPixels({tx, ty}), world_.toPixels({right, ty}), world_.toPixels({right, bottom}),
                         world_.toPixels({tx, bottom})},
                        same(c), uv);
        }
    }
}

void SdlRenderer::drawBackgroundLayer() {
    const SpriteId id = setup_.backgroundLayer;
    const double alpha = setup_.backgroundLayerAlpha;
    if (id == SpriteId::None || id >= SpriteId::Count || alpha <= 0) return;
    if (setup_.worldWidth <= 0 || setup_.worldHeight <= 0) return;
    const SpriteInfo& info = spriteInfo(id);
    if (!setup_.backgroundTiled) {
        // At its own size from the world's corner: a backdrop may reach past
        // the world, to fill views of other shapes than the world's.
        spriteStretched(Space::World, {.sprite = id, .position = {0, 0}, .width = static_cast<double>(info.width),
                                       .height = static_cast<double>(info.height), .alpha = alpha});
        return;
    }
    const double tilePixels = info.width * world_.scaleX;
    if (!(tilePixels > 0)) return;
    // An image 100 pixels wide on screen gives log2(4.8), about 2.26: tiles of 4 times its size at
    // 74 percent and of 8 times at 26 percent. At 480 pixels or more the level is 0 and the image
    // is tiled at its own size alone.
    const double level = std::max(0.0, std::log2(kMinTilePixels / tilePixels));
    const double whole = std::floor(level);
    const double share = level - whole;
    const double tile = info.width * std::exp2(whole);
    // The two shares add up to the layer's alpha. As the camera zooms out the larger tile takes
    // over and then becomes the smaller one of the next pair, so there is no jump.
    tileLayer(id, tile, alpha * (1 - share));
    if (share > 0.01) tileLayer(id, tile * 2, alpha * share);
}

// ---- particles ----

SDL_Texture* SdlRenderer::glowTexture() {
    // Made on first use and kept; after a failure glow_ is still null, so the next call tries
    // again.
    if (glow_ != nullptr) return glow_;
    // This format has its bytes in the order red, green, blue, alpha on any machine, which the
    // writes to p below rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kGlowSide, kGlowSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < kGlowSide; ++y) {
        for (int x = 0; x < kGlowSide; ++x) {
            // Measured at pixel centres from -1 to 1, so the glow is symmetric.
            const double dx = (x + 0.5) / kGlowSide * 2 - 1;
            const double dy = (y + 0.5) / kGlowSide * 2 - 1;
            // Held at 1 so that the corners give pow a base of 0; a negative base with a
            // fractional power would be NaN.
            const double r = std::min(1.0, std::sqrt(dx * dx + dy * dy));
            // A hot core and a soft halo.
            const double a = std::pow(1 - r, 2.2) * 0.75 + std::exp(-r * r * 40) * 0.25;
            // Rows are stepped by the pitch, which may be longer than the pixels in them.
            Uint8* p = pixels + y * s->pitch + x * 4;
            // White throughout, with the shape in the alpha alone, so each quad's colour becomes
            // the particle's colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<Uint8>(std::clamp(a, 0.0, 1.0) * 255);
        }
    }
    glow_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (glow_ != nullptr) SDL_SetTextureScaleMode(glow_, SDL_ScaleModeLinear);
    return glow_;
}

void SdlRenderer::drawParticles(bool below) {
    const auto& all = particles_.particles();
    if (all.empty()) return;
    SDL_Texture* glow = glowTexture();
    if (glow == nullptr) return;
    // Additive blending: overlapping glows brighten each other, and the order of the particles
    // does not matter.
    batch_.use(glow, SDL_BLENDMODE_ADD);
    for (const Particle& p : all) {
        if (p.below != below) continue;
        // At least three quarters of a pixel, so distant particles do not flicker out: at 0.1
        // pixels per unit that is 7.5 units.
        const double r = std::max(Particles::radiusNow(p), 0.75 / std::max(world_.scaleX, 1e-9));
        // Uses world_ directly; map() itself calls this method for the upper particles.
        const auto quad = corners(world_, p.position, {-r, -r, r, r}, 0);
        if (offScreen(quad)) continue;
        batch_.quad(quad, same(sdlColour(p.colour, Particles::opacityNow(p))));
    }
}

} // namespace platform::sdl
