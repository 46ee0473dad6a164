// Reads a screenshot and reports what is in it, for the end-to-end scripts:
//   png_probe FILE size                   -> "W H"
//   png_probe FILE pixel X Y              -> "R G B"
//   png_probe FILE region X0 Y0 X1 Y1     -> "brightest=L at=X,Y mean=M lit=N colours=K"
// where L and M are brightness (the largest channel, 0 to 255), lit counts the
// pixels brighter than 40 and colours the distinct colours (up to 4096) in
// the region [X0, X1) x [Y0, Y1), clipped to the picture;
//   png_probe FILE extent X0 Y0 X1 Y1 T   -> "W H"
// the width and height of the smallest box holding every pixel of the region
// brighter than T ("0 0" when none is);
//   png_probe FILE crop X0 Y0 X1 Y1 K OUT
// writes the region enlarged K times (each pixel a K x K block) to OUT, a PNG
// for a person to look at closely.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

struct Picture {
    SDL_Surface* surface = nullptr;
    ~Picture() {
        if (surface != nullptr) SDL_FreeSurface(surface);
    }
    SDL_Color at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

int usage() {
    std::fprintf(stderr, "usage: png_probe FILE size | pixel X Y | region X0 Y0 X1 Y1 | extent X0 Y0 X1 Y1 T |"
                         " crop X0 Y0 X1 Y1 K OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    Picture picture;
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (loaded == nullptr) {
        std::fprintf(stderr, "png_probe: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    picture.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (picture.surface == nullptr) return 1;
    const int w = picture.surface->w;
    const int h = picture.surface->h;
    const std::string what = argv[2];
    if (what == "size") {
        std::printf("%d %d\n", w, h);
        return 0;
    }
    if (what == "pixel" && argc == 5) {
        const int x = std::atoi(argv[3]);
        const int y = std::atoi(argv[4]);
        if (x < 0 || y < 0 || x >= w || y >= h) return 1;
        const SDL_Color c = picture.at(x, y);
        std::printf("%d %d %d\n", c.r, c.g, c.b);
        return 0;
    }
    if (what == "region" && argc == 7) {
        const int x0 = std::clamp(std::atoi(argv[3]), 0, w);
        const int y0 = std::clamp(std::atoi(argv[4]), 0, h);
        const int x1 = std::clamp(std::atoi(argv[5]), 0, w);
        const int y1 = std::clamp(std::atoi(argv[6]), 0, h);
        int brightest = -1;
        int bx = 0;
        int by = 0;
        long total = 0;
        long lit = 0;
        long count = 0;
        std::set<Uint32> colours;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const SDL_Color c = picture.at(x, y);
                const int l = std::max({c.r, c.g, c.b});
                if (l > brightest) {
                    brightest = l;
                    bx = x;
                    by = y;
                }
                total += l;
                lit += l > 40 ? 1 : 0;
                ++count;
                if (colours.size() < 4096) colours.insert(c.r | (c.g << 8) | (c.b << 16));
            }
        }
        if (count == 0) return 1;
        std::printf("brightest=%d at=%d,%d mean=%ld lit=%ld colours=%zu\n", brightest, bx, by, total / count, lit,
                    colours.size());
        return 0;
    }
    if (what == "extent" && argc == 8) {
        const int x0 = std::clamp(std::atoi(argv[3]), 0, w);
        const int y0 = std::clamp(std::atoi(argv[4]), 0, h);
        const int x1 = std::clamp(std::atoi(argv[5]), 0, w);
        const int y1 = std::clamp(std::atoi(argv[6]), 0, h);
        const int threshold = std::atoi(argv[7]);
        int left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const SDL_Color c = picture.at(x, y);
                if (std::max({c.r, c.g, c.b}) <= threshold) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < left) std::printf("0 0\n");
        else std::printf("%d %d\n", right - left + 1, bottom - top + 1);
        return 0;
    }
    if (what == "crop" && argc == 9) {
        const int x0 = std::clamp(std::atoi(argv[3]), 0, w);
        const int y0 = std::clamp(std::atoi(argv[4]), 0, h);
        const int x1 = std::clamp(std::atoi(argv[5]), 0, w);
        const int y1 = std::clamp(std::atoi(argv[6]), 0, h);
        const int k = std::clamp(std::atoi(argv[7]), 1, 32);
        if (x1 <= x0 || y1 <= y0) return 1;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, (x1 - x0) * k, (y1 - y0) * k, 32, SDL_PIXELFORMAT_RGBA32);
        if (out == nullptr) return 1;
        for (int y = 0; y < out->h; ++y) {
            auto* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
            for (int x = 0; x < out->w; ++x) {
                const SDL_Color c = picture.at(x0 + x / k, y0 + y / k);
                Uint8* p = row + x * 4;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
        const int saved = IMG_SavePNG(out, argv[8]);
        SDL_FreeSurface(out);
        return saved == 0 ? 0 : 1;
    }
    return usage();
}
