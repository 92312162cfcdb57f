#pragma once

// Timed changes of layer properties. A layer tree whose root has a clock
// draws a change of a path, a placement, an opacity or a colour as a move
// from what it showed to the new value over a short time; the layer itself
// holds the new value at once, so everything that reads it (hit tests,
// saving, undo) sees the final state. An animation's time starts at the
// first frame drawn after the change, however long the rest of the event
// takes. Changes made while a transaction with actions disabled is open
// show at the next frame instead. Main thread only, like the layers.

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/path.h"

namespace tavrik {

// What tells a layer tree's animations the time, in seconds.
class AnimationClock {
public:
    virtual ~AnimationClock() = default;
    virtual double now() const = 0;
};

// The running program's clock: seconds since some moment, never going back.
class SteadyClock : public AnimationClock {
public:
    double now() const override;
};

enum class AnimatedProperty : uint8_t { path, transform, position, opacity, fillColor, strokeColor, shadowColor };
inline constexpr int kAnimatedPropertyCount = 7;

// How progress follows time: evenly (the explicit animations), or the
// desktop's usual ease, cubic-bezier(0.25, 0.1, 0.25, 1) (implicit changes).
enum class Timing : uint8_t { linear, ease };
// The progress, 0 to 1, at a fraction of the duration (clamped to 0 … 1).
double timingProgress(Timing timing, double fraction);

// A group of layer changes, open while the object lives. With actions
// disabled, changes of the animated properties show at once; otherwise each
// eases from what is shown to its new value over the animation duration
// (0.25 s unless set). A nested transaction starts from the settings of the
// one around it and gives them back when it ends.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void setDisableActions(bool disable);
    void setAnimationDuration(double seconds);

    // The settings of the innermost open transaction, or the defaults.
    static bool disableActions();
    static double animationDuration();

    static constexpr double kDefaultDuration = 0.25;

private:
    bool disableActions_;
    double duration_;
    Transaction* outer_;
};

// One value of an animated property.
using AnimatedValue = std::variant<Path, AffineTransform, Point, float, std::optional<Color>>;

// The value a fraction `t` of the way from `from` to `to`. Paths move point
// by point when they have the same elements, and otherwise show `to`; a
// missing colour is the other one made see-through; transforms move entry
// by entry, which keeps every in-between area within the two ends' areas.
AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double t);
Path interpolate(const Path& from, const Path& to, double t);
// Whether a path can move point by point to the other (the same elements).
bool interpolable(const Path& from, const Path& to);
AffineTransform interpolate(const AffineTransform& from, const AffineTransform& to, double t);
std::optional<Color> interpolate(const std::optional<Color>& from, const std::optional<Color>& to, double t);

}  // namespace tavrik
