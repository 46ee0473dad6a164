#pragma once
// "INFO": a box that is never on; a tap opens the manual screen.

#include "menu/check_box.h"

namespace menu {

class OpenManual_O final : public checkBox_PO {
public:
    static constexpr core::Kind kKind = core::Kind::OpenManual_O;
    core::Kind kind() const override { return kKind; }

    void onLateUpdate() override;
};

} // namespace menu
