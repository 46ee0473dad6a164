#pragma once
// The colour picker's vertical slider and its knob. A channel field opens the
// slider for its channel; the knob's y is the value (top 255, bottom 0) and is
// taken once the knob has been left alone for 60 frames, which also closes the
// slider and ends the picker's modal state.

#include "core/instance.h"

namespace menu {

class Slider_O final : public core::KindOf<Slider_O, core::Instance, "Slider_O"> {
public:

    // The knob's travel, world y (176 long).
    double slider_ymin = 0;
    double slider_ymax = 0;
    core::InstanceId knob;

    void onCreate() override;
    void onDraw() override;
    void writeFields(core::FieldWriter& out) const override;
};

class Slider_sO final : public core::KindOf<Slider_sO, core::Instance, "Slider_sO"> {
public:

    // Frames the knob must be left alone before its value is taken.
    static constexpr int kSettleFrames = 60;
    // Its grip: the image's box grown by this on every side.
    static constexpr double kGripMargin = 15;

    // Copied from the slider that made the knob.
    double slider_ymin = 0;
    double slider_ymax = 0;
    core::InstanceId slider;

    void onCreate() override;
    void onEarlyUpdate() override;
    void onAlarm(int alarm) override;
    void writeFields(core::FieldWriter& out) const override;

    // The value the knob's place stands for: the integer part of
    // 255 * (ymax - y) / (ymax - ymin).
    double value() const;
};

} // namespace menu
