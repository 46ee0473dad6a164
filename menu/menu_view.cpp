/*
 * Fits the menu's world to the display's shape, by width or by height.
 */
#include "menu/menu_view.h"

namespace menu {

platform::View wholeMenuView(double width, double height, double ratio) {
    double w = width;
    double h = ratio * width;
    // At 1280 x 720 and ratio 0.5, 640 is too short, so the view becomes 1440 x 720.
    if (ratio > 0 && h < height) {
        h = height;
        w = height / ratio;
    }
    return {.x = 0, .y = 0, .width = w, .height = h, .portWidth = w, .portHeight = h};
}

} // namespace menu
