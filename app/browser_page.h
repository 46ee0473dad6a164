#pragma once
// What the game and the page around it (web/shell/page.js) tell each other in
// a browser: the page learns whether the menu is shown (it keeps a history
// entry while it is not, and the screen awake), and the browser's back
// reaches the game as the device's back key. Nothing on the desktop.

namespace app {

// Tells the page that the menu is (or is not) what is shown now.
void tellPageMenuShown(bool menuShown);

} // namespace app
