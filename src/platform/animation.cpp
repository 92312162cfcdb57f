/*
 * Computes the in-between values of animations: a timing curve turns the elapsed fraction into
 * progress, and the interpolate overloads mix two values at that progress. Transactions form a
 * stack on each thread, linked through their outer pointers, and the innermost one supplies the
 * current duration and whether actions are disabled.
 */
#include "platform/animation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace tavrik {

double SteadyClock::now() const {
    // The steady clock never runs backwards, but its starting point is arbitrary, so only
    // differences between two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// One coordinate of a cubic bezier from (0, 0) to (1, 1) with controls p1, p2.
double bezier(double p1, double p2, double s) {
    const double u = 1 - s;
    // The term for the start point is missing because that point is 0; the last term is the end
    // point, 1.
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

// The derivative of bezier with respect to s, which the Newton steps divide by.
double bezierSlope(double p1, double p2, double s) {
    const double u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

// y at x on cubic-bezier(x1, y1, x2, y2): x is solved for its parameter by
// Newton steps, then by halving where the slope gives out.
double cubicTiming(double x1, double y1, double x2, double y2, double x) {
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double err = bezier(x1, x2, s) - x;
        if (std::abs(err) < 1e-12) return bezier(y1, y2, s);
        const double slope = bezierSlope(x1, x2, s);
        // Dividing by a nearly flat slope would throw s far off, so the search moves on to
        // halving.
        if (std::abs(slope) < 1e-9) break;
        s -= err / slope;
    }
    // Halving relies on x rising with s, which holds while x1 and x2 lie within 0 to 1. Sixty
    // halvings narrow the range to about the precision of a double.
    double lo = 0, hi = 1;
    s = x;
    for (int i = 0; i < 60; ++i) {
        const double v = bezier(x1, x2, s);
        if (std::abs(v - x) < 1e-12) break;
        (v < x ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return bezier(y1, y2, s);
}

thread_local Transaction* innermost = nullptr;

}  // namespace

double timingProgress(Timing timing, double fraction) {
    // Written as a negation so that NaN also yields 0.
    if (!(fraction > 0)) return 0;
    if (fraction >= 1) return 1;
    switch (timing) {
    case Timing::linear: return fraction;
    // Starts quickly and settles slowly: a fraction of 0.5 already gives about 0.80.
    case Timing::ease: return cubicTiming(0.25, 0.1, 0.25, 1, fraction);
    }
    return fraction;
}

// Settings are copied from the enclosing transaction before this one becomes innermost, so later
// changes here leave the outer one as it was.
Transaction::Transaction()
    : disableActions_(disableActions()), duration_(animationDuration()), outer_(innermost) {
    innermost = this;
}

// Transactions must end in reverse order of creation and on the thread that made them, or the
// stack would point at the wrong one.
Transaction::~Transaction() { innermost = outer_; }

void Transaction::setDisableActions(bool disable) { disableActions_ = disable; }
void Transaction::setAnimationDuration(double seconds) { duration_ = seconds; }

bool Transaction::disableActions() { return innermost ? innermost->disableActions_ : false; }
double Transaction::animationDuration() { return innermost ? innermost->duration_ : kDefaultDuration; }

bool interpolable(const Path& from, const Path& to) { return !from.isEmpty() && from.sameKinds(to); }

Path interpolate(const Path& from, const Path& to, double t) {
    // This test precedes the one for t <= 0, so paths of unlike structure jump to the target even
    // at t = 0. Past it, the elements pair up index by index.
    if (t >= 1 || from.sameAs(to) || !interpolable(from, to)) return to;
    const auto a = from.elements(), b = to.elements();
    if (t <= 0) return from;
    using Kind = PathElementData::Kind;
    PathBuilder out;
    out.reserve(a.size());
    const auto mix = [t](Point p, Point q) { return Point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; };
    for (size_t i = 0; i < a.size(); ++i) {
        switch (a[i].kind) {
        case Kind::moveTo: out.moveTo(mix(a[i].points[0], b[i].points[0])); break;
        case Kind::lineTo: out.lineTo(mix(a[i].points[0], b[i].points[0])); break;
        case Kind::cubicTo:
            out.cubicTo(mix(a[i].points[0], b[i].points[0]), mix(a[i].points[1], b[i].points[1]),
                        mix(a[i].points[2], b[i].points[2]));
            break;
        case Kind::close: out.close(); break;
        }
    }
    return std::move(out).build();
}

AffineTransform interpolate(const AffineTransform& from, const AffineTransform& to, double t) {
    if (t >= 1) return to;
    if (t <= 0) return from;
    // Each of the six entries is mixed on its own; no rotation or scale is separated out.
    const auto mix = [t](double p, double q) { return p + (q - p) * t; };
    return {mix(from.a, to.a), mix(from.b, to.b), mix(from.c, to.c), mix(from.d, to.d), mix(from.tx, to.tx), mix(from.ty, to.ty)};
}

std::optional<Color> interpolate(const std::optional<Color>& from, const std::optional<Color>& to, double t) {
    if (t >= 1) return to;
    if (t <= 0) return from;
    if (!from && !to) return to;
    // A missing colour stands in as the other one at alpha 0, so a fade keeps its hue: from none
    // to opaque red at t = 0.25 is red at alpha 0.25.
    const Color a = from ? *from : Color{to->red, to->green, to->blue, 0};
    const Color b = to ? *to : Color{from->red, from->green, from->blue, 0};
    const auto mix = [t](float p, float q) { return float(p + (q - p) * t); };
    return Color{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
}

AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double t) {
    // Values of different types have nothing between them, so the target applies at once; this
    // also guarantees that the std::get below finds its type.
    if (from.index() != to.index()) return to;
    return std::visit(
        [&](const auto& a) -> AnimatedValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(to);
            if constexpr (std::is_same_v<T, Point>) {
                // Returning the target itself avoids a rounding remainder at the end.
                if (t >= 1) return b;
                return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            } else if constexpr (std::is_same_v<T, float>) {
                if (t >= 1) return b;
                return float(a + (b - a) * t);
            } else {
                // The remaining types go to the overloads above, which handle both ends
                // themselves.
                return interpolate(a, b, t);
            }
        },
        from);
}

}  // namespace tavrik
