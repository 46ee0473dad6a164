#pragma once
// The short-lived wormhole a drop entry arrives through: drawn as its swirling
// sprite at its position, gone after usert_spawn_delay frames, the same time
// the director waits before handing the entry over.

#include "core/instance.h"

namespace director {

class WormHole_O final : public core::KindOf<WormHole_O, core::Instance, "WormHole_O"> {
public:
    static constexpr int kLifeAlarm = 0;

    void onCreate() override;
    void onAlarm(int alarm) override;
};

} // namespace director
