// Sprite raster sizes and the pages the window opens.

#include "platform/sdl/raster_size.h"
#include "platform/sdl/sdl_system.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::rasterExponent;

TEST(RasterSize, ADrawnSizeRoundsUpToAPowerOfTwo) {
    struct Case {
        double pixelsPerUnit;
        int exponent;
    };
    // The exponent is the base-2 logarithm rounded up and held to -5 through 3: 2.5 gives 2, 0.26
    // gives -1, and 1000 would need 10 but stops at 3. Zero and negative scales have no logarithm
    // and take the lowest.
    const Case cases[] = {{1, 0},       {1.01, 1},  {2, 1},   {2.5, 2},  {0.5, -1},
                          {0.3, -1},    {0.26, -1}, {0.25, -2}, {0.001, -5}, {1000, 3},
                          {0, -5},      {-1, -5}};
    for (const Case& c : cases)
        EXPECT_EQ(rasterExponent(c.pixelsPerUnit, 160, 160, 4096), c.exponent) << c.pixelsPerUnit;
}

TEST(RasterSize, NoRasterIsLargerThanTheRendererTakes) {
    // 1024 units at 8 times would be 8192 pixels; exponent 1 gives exactly 2048, which still fits.
    EXPECT_EQ(rasterExponent(8, 1024, 1024, 2048), 1);
    EXPECT_EQ(rasterExponent(8, 224, 112, 4096), 3);
    // The longer side decides: 224 * 8 = 1792 is too large, 224 * 4 = 896 fits.
    EXPECT_EQ(rasterExponent(8, 224, 112, 1000), 2);
    // 16 / 32 is half a pixel, raised to one.
    EXPECT_EQ(platform::sdl::rasterSide(16, -5), 1);
}

TEST(OpenUrl, OnlyPlainWebAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"", false},
        {"example.org", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(platform::sdl::isWebAddress(url), ok) << url;
}

} // namespace
