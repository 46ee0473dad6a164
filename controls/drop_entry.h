#pragma once
// A drop entry of the first game's queue: a small planet waiting to arrive
// through a wormhole. The five values keep the names the rules give them.

namespace controls {

struct DropEntry {
    double o_type = 0;  // kind code: 0 or 1 (a small planet)
    double o_xpos = 0;  // world x of the wormhole and of the body
    double o_ypos = 0;  // world y
    double o_Fxdir = 0; // push, x (screen axes)
    double o_Fydir = 0; // push, y
    // Names the entry while it is queued (the director's map_id); counts from
    // 1 per controller.
    double serial = 0;
};

} // namespace controls
