#pragma once
// "INFO": a box that is never on; a tap opens the manual screen.

#include "menu/check_box.h"

namespace menu {

class OpenManual_O final : public core::KindOf<OpenManual_O, checkBox_PO, "OpenManual_O"> {
public:

    void onLateUpdate() override;
};

} // namespace menu
