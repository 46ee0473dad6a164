#pragma once
// What the game and the page around it (web/shell/page.js) tell each other in
// a browser: the page learns whether the menu is shown (it keeps a history
// entry while it is not, and the screen awake), the browser's back reaches
// the game as the device's back key, and the game hears at once when the page
// is hidden. Nothing on the desktop.

#include <functional>

namespace app {

// Tells the page that the menu is (or is not) what is shown now.
void tellPageMenuShown(bool menuShown);

// Calls `hidden` from the browser's own event as soon as the page is hidden
// (another tab, the phone's home screen, the screen off): the browser runs no
// animation frame for a hidden page, so the loop would hear of it only once
// the page is shown again, and a phone may kill the tab before that. As long
// as this object lives; the desktop window's loop sees its hiding itself.
class PageHiddenWatch {
public:
    explicit PageHiddenWatch(std::function<void()> hidden);
    ~PageHiddenWatch();
    PageHiddenWatch(const PageHiddenWatch&) = delete;
    PageHiddenWatch& operator=(const PageHiddenWatch&) = delete;

    void pageHidden() { hidden_(); }

private:
    std::function<void()> hidden_;
};

} // namespace app
