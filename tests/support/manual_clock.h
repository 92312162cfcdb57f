#pragma once

#include "platform/animation.h"

namespace tavrik {

// An animation clock set by hand, so that every picture a test compares is
// of one moment and a test decides when an animation has run its course.
class ManualClock : public AnimationClock {
public:
    explicit ManualClock(double start = 100) : t(start) {}
    double now() const override { return t; }
    double t;
};

}  // namespace tavrik
