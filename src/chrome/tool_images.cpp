/*
 * Draws the toolbar's pictures as vector paths, so no image files are loaded here. There are two
 * routes. Pattern pictures reduce a mode to flags, pick colours, and scale the sample figure and
 * the pattern's lines into the icon's rectangle. Named pictures look a name up in a table of
 * drawing functions, and each icon is kept after its first use. Both routes hand a drawing
 * callback to makeDrawnIcon, and both use the pentagon as the sample figure, so a pattern passed
 * in has to be in that figure's coordinates to line up with the outline.
 */
#include "chrome/tool_images.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "chrome/drawn_icon.h"
#include "platform/check.h"
#include "tiling/catalogue.h"

namespace tavrik::chrome {

namespace {

constexpr Color kGrey{68.f / 255, 68.f / 255, 68.f / 255, 1};
constexpr Color kLightFill{68.f / 255, 68.f / 255, 68.f / 255, 0.25f};

const Figure& sampleFigure() { return figures()[Shapes::pentagon]; }

StrokeStyle thinStroke(double width) { return {width, LineJoin::round, LineCap::butt, 10}; }

// Figure units to the rectangle: the figure's box centre on the rectangle's
// centre, `scale` points per unit.
AffineTransform fit(const Figure& figure, const Rect& rect, double scale) {
    const Vertex m = figure.middle();
    // The offset puts the figure's middle on the rectangle's centre: x = m.x gives m.x * scale +
    // midX - m.x * scale, which is midX. The two zeros mean no rotation or skew.
    return {scale, 0, 0, scale, rect.midX() - m.x * scale, rect.midY() - m.y * scale};
}

}  // namespace

// Lines depend on the mode alone, while the outline also depends on `withShape`. For
// shapeAndPattern the result is single lines plus outline with `withShape`, and single lines alone
// without it. For angle it is single lines in both cases, since that mode is not a shape mode.
ToolImageFlags toolImageFlags(PatternMode mode, bool withShape) {
    using M = PatternMode;
    ToolImageFlags flags;
    switch (mode) {
    case M::shapeAndPattern:
    case M::shapeAndStarPattern:
    case M::pattern:
    case M::starPattern:
    case M::shapeAndAngle:
    case M::angle: flags.singleLines = true; break;
    case M::shapeAndPattern2:
    case M::shapeAndStarPattern2:
    case M::pattern2:
    case M::starPattern2:
    case M::angle2:
    case M::shapeAndAngle2: flags.doubleLines = true; break;
    // These modes have no lines, so they get the outline below whatever `withShape` says;
    // otherwise their picture would be empty.
    case M::shape:
    case M::shapeNoStarPattern:
    case M::shapeNoAngle: break;
    }
    bool shapeMode = false;
    switch (mode) {
    case M::shapeAndPattern:
    case M::shapeAndStarPattern:
    case M::shape:
    case M::shapeNoStarPattern:
    case M::shapeAndPattern2:
    case M::shapeAndStarPattern2:
    case M::shapeNoAngle:
    case M::shapeAndAngle:
    case M::shapeAndAngle2: shapeMode = true; break;
    default: break;
    }
    flags.outline = (!flags.singleLines && !flags.doubleLines) || (withShape && shapeMode);
    return flags;
}

ToolImageColors toolImageColors(bool selected, bool highlighted, const QPalette& palette) {
    if (highlighted) return {Color::white(), Color::black()};
    if (selected) return {resolve(NamedColor::selectedMenuItem, palette), Color::white()};
    return {kGrey, Color::white()};
}

void drawToolImage(DrawingContext& context, const Pattern& pattern, ToolImageFlags flags, bool selected,
                   bool highlighted, const Rect& rect, const QPalette& palette) {
    const Figure& sample = sampleFigure();
    const double r = sample.radius();
    const double h = rect.size.height;
    const ToolImageColors colors = toolImageColors(selected, highlighted, palette);
    // Keeps 1.5 points free around the figure. At a height of 32 the radius becomes 16 - 1.5 =
    // 14.5 points, and the 1.6-point stroke reaches 0.8 further, still inside the rectangle.
    const AffineTransform a = fit(sample, rect, (h / 2 - 1.5) / r);

    if (flags.outline) context.strokePath(sample.bezierPath().transformed(a), colors.line, thinStroke(0.05 * h));
    // An outline-only picture ends here, before a path is built from the pattern's elements.
    if (!flags.singleLines && !flags.doubleLines) return;
    const Path lines = makePath(pattern.pathElements);
    if (flags.singleLines) context.strokePath(lines.transformed(a), colors.line, thinStroke(0.05 * h));
    if (flags.doubleLines) {
        // Double lines are drawn wider, so they are scaled to leave 2.5 points free instead of
        // 1.5.
        const Path smaller = lines.transformed(fit(sample, rect, (h / 2 - 2.5) / r));
        context.strokePath(smaller, colors.line, thinStroke(0.15 * h));
        // The narrow inner stroke over the wide one splits it in two. At a height of 32, a
        // 4.8-point band with 1.6 points painted over its middle leaves two lines of 1.6 points
        // each. Swapping the two strokes would hide the inner one.
        context.strokePath(smaller, colors.inner, thinStroke(0.05 * h));
    }
}

// The flags are worked out now, but the colours only when the icon is drawn, from the palette of
// that moment. The callback shares ownership of the pattern, so it outlives the caller's pointer.
// A null pattern gives a picture with nothing drawn in it, not even the outline.
QIcon makeToolImage(std::shared_ptr<const Pattern> pattern, PatternMode mode, bool withShape, bool selected,
                    bool highlighted) {
    const ToolImageFlags flags = toolImageFlags(mode, withShape);
    return makeDrawnIcon({kToolImageSize, kToolImageSize},
                         [pattern = std::move(pattern), flags, selected, highlighted](
                             DrawingContext& context, const Rect& rect, const QPalette& palette) {
                             if (pattern) drawToolImage(context, *pattern, flags, selected, highlighted, rect, palette);
                         });
}

// Each name returned here has to be a key of assetDrawers(), because the result is passed to
// namedImage(), which checks for it.
std::string_view shapeModeImageName(ShapeMode mode) {
    switch (mode) {
    case ShapeMode::polygon: return "NoPattern";
    case ShapeMode::balls: return "Balls";
    case ShapeMode::ballsPolygon: return "BallsPolygon";
    case ShapeMode::ballsLinePolygon: return "BallsPolygon2";
    case ShapeMode::smallerBallsLinePolygon: return "BallsPolygon4";
    }
    return "NoPattern";
}

namespace {

// Regular polygon outline around a centre, y up, first corner at `start`.
Path regularPolygon(Point centre, double radius, int corners, double start) {
    PathBuilder b;
    for (int i = 0; i < corners; ++i) {
        // Corners are evenly spaced and run counterclockwise. Three corners from pi / 2 lie at 90,
        // 210 and 330 degrees, a triangle pointing up; close() adds the last side.
        const double t = start + 2 * std::numbers::pi * i / corners;
        const Point p{centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
        if (i == 0)
            b.moveTo(p);
        else
            b.lineTo(p);
    }
    return b.close().build();
}

Path circle(Point centre, double radius) {
    PathBuilder b;
    b.addEllipse({{centre.x - radius, centre.y - radius}, {2 * radius, 2 * radius}});
    return b.build();
}

// The sample kind with balls on its corners, for the shape modes.
void drawShapeMode(DrawingContext& c, const Rect& rect, ShapeMode mode) {
    const Figure& sample = sampleFigure();
    const double h = rect.size.height;
    // The ball size in figure units that the scale below makes room for; it does not size the
    // balls, whose paths come from the figure.
    const double diameter = mode == ShapeMode::smallerBallsLinePolygon ? 0.25
                            : mode == ShapeMode::ballsLinePolygon      ? 0.5
                            : mode == ShapeMode::polygon               ? 0
                                                                       : 1;
    // A ball centred on a corner sticks out by half its diameter, so that half joins the radius.
    // With diameter 1 the outermost ball edge lands h / 2 - 1.5 points from the centre, just where
    // the bare polygon's corners would be.
    const double scale = (h / 2 - 1.5) / (sample.radius() + diameter / 2);
    const AffineTransform a = fit(sample, rect, scale);
    const Path outline = sample.bezierPath().transformed(a);
    if (mode == ShapeMode::polygon || mode == ShapeMode::ballsPolygon) c.fillPath(outline, kLightFill);
    if (mode != ShapeMode::balls) c.strokePath(outline, kGrey, thinStroke(0.05 * h));
    if (mode == ShapeMode::polygon) return;
    const Path& balls = mode == ShapeMode::smallerBallsLinePolygon ? sample.ballsPath3()
                        : mode == ShapeMode::ballsLinePolygon      ? sample.ballsPath2()
                                                                   : sample.ballsPath();
    const Path placed = balls.transformed(a);
    // Balls without a polygon are filled solid; next to an outline they get the light fill, so the
    // outline drawn before them shows through.
    c.fillPath(placed, mode == ShapeMode::balls ? kGrey : kLightFill);
    c.strokePath(placed, kGrey, thinStroke(0.03 * h));
}

void drawTools(DrawingContext& c, const Rect& r) {
    // Four small tiles: the palette of kinds.
    const double q = r.size.width / 4;
    const StrokeStyle s = thinStroke(1.4);
    const std::array<std::pair<int, double>, 4> tiles{{{3, std::numbers::pi / 2}, {4, std::numbers::pi / 4},
                                                       {5, std::numbers::pi / 2}, {6, 0}}};
    for (int i = 0; i < 4; ++i) {
        // Even tiles go left and odd ones right, and since y points up the first two form the
        // upper row. At a width of 32, q is 8 and the centres are (8, 24), (24, 24), (8, 8) and
        // (24, 8).
        const Point centre{r.minX() + q * (i % 2 == 0 ? 1 : 3), r.minY() + q * (i < 2 ? 3 : 1)};
        // The radius of 0.85 q leaves room for the stroke: at q = 8 it is 6.8, plus 0.7 for half
        // the stroke, so 7.5 stays within the tile's 8.
        const Path p = regularPolygon(centre, q * 0.85, tiles[size_t(i)].first, tiles[size_t(i)].second);
        c.fillPath(p, kLightFill);
        c.strokePath(p, kGrey, s);
    }
}

void drawScale(DrawingContext& c, const Rect& r) {
    // A magnifying glass.
    const double w = r.size.width;
    const Point centre{r.minX() + w * 0.42, r.minY() + w * 0.58};
    c.strokePath(circle(centre, w * 0.28), kGrey, thinStroke(w * 0.08));
    PathBuilder handle;
    // The handle starts on the ring: 0.2 w along both axes is about 0.283 w from the centre,
    // against a ring radius of 0.28 w.
    handle.moveTo({centre.x + w * 0.2, centre.y - w * 0.2}).lineTo({r.minX() + w * 0.9, r.minY() + w * 0.1});
    c.strokePath(handle.build(), kGrey, thinStroke(w * 0.12));
}

void drawRotate(DrawingContext& c, const Rect& r) {
    // Three quarters of a circle with an arrow head at its end.
    const double w = r.size.width;
    const Point centre{r.midX(), r.midY()};
    const double radius = w * 0.32;
    PathBuilder arc;
    const int steps = 24;
    const double from = std::numbers::pi / 2, to = from + 1.5 * std::numbers::pi;
    // Both ends are included, so 24 steps give 25 points, each 11.25 degrees after the last.
    for (int i = 0; i <= steps; ++i) {
        const double t = from + (to - from) * i / steps;
        const Point p{centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
        if (i == 0)
            arc.moveTo(p);
        else
            arc.lineTo(p);
    }
    c.strokePath(arc.build(), kGrey, thinStroke(w * 0.08));
    const Point tip{centre.x + radius * std::cos(to), centre.y + radius * std::sin(to)};
    PathBuilder head;
    head.moveTo({tip.x - w * 0.14, tip.y + w * 0.12}).lineTo({tip.x + w * 0.12, tip.y}).lineTo(
        {tip.x - w * 0.14, tip.y - w * 0.12});
    c.fillPath(head.close().build(), kGrey);
}

void drawShare(DrawingContext& c, const Rect& r) {
    // An open box with an arrow leaving it upwards.
    const double w = r.size.width;
    const StrokeStyle s = thinStroke(w * 0.06);
    PathBuilder box;
    box.moveTo({r.minX() + w * 0.35, r.minY() + w * 0.6})
        .lineTo({r.minX() + w * 0.2, r.minY() + w * 0.6})
        .lineTo({r.minX() + w * 0.2, r.minY() + w * 0.1})
        .lineTo({r.minX() + w * 0.8, r.minY() + w * 0.1})
        .lineTo({r.minX() + w * 0.8, r.minY() + w * 0.6})
        .lineTo({r.minX() + w * 0.65, r.minY() + w * 0.6});
    c.strokePath(box.build(), kGrey, s);
    PathBuilder arrow;
    arrow.moveTo({r.midX(), r.minY() + w * 0.35}).lineTo({r.midX(), r.minY() + w * 0.92});
    // A second moveTo starts a separate stroke in the same path; the head's middle point is the
    // shaft's upper end at 0.92 w, so both heights have to change together.
    arrow.moveTo({r.midX() - w * 0.15, r.minY() + w * 0.77})
        .lineTo({r.midX(), r.minY() + w * 0.92})
        .lineTo({r.midX() + w * 0.15, r.minY() + w * 0.77});
    c.strokePath(arrow.build(), kGrey, s);
}

using AssetDrawer = void (*)(DrawingContext&, const Rect&);

// std::less<> lets a string_view be looked up without making a string. The lambdas capture
// nothing, which is what allows them to convert to plain function pointers.
const std::map<std::string, AssetDrawer, std::less<>>& assetDrawers() {
    static const std::map<std::string, AssetDrawer, std::less<>> drawers{
        {"Tools", drawTools},
        {"Scale", drawScale},
        {"Rotate", drawRotate},
        {"Share", drawShare},
        {"NoPattern", [](DrawingContext& c, const Rect& r) { drawShapeMode(c, r, ShapeMode::polygon); }},
        {"Balls", [](DrawingContext& c, const Rect& r) { drawShapeMode(c, r, ShapeMode::balls); }},
        {"BallsPolygon", [](DrawingContext& c, const Rect& r) { drawShapeMode(c, r, ShapeMode::ballsPolygon); }},
        {"BallsPolygon2", [](DrawingContext& c, const Rect& r) { drawShapeMode(c, r, ShapeMode::ballsLinePolygon); }},
        {"BallsPolygon4",
         [](DrawingContext& c, const Rect& r) { drawShapeMode(c, r, ShapeMode::smallerBallsLinePolygon); }},
    };
    return drawers;
}

}  // namespace

bool hasNamedImage(std::string_view name) { return assetDrawers().contains(name); }

QIcon namedImage(std::string_view name) {
    static std::map<std::string, QIcon, std::less<>> icons;
    if (const auto found = icons.find(name); found != icons.end()) return found->second;
    const auto drawer = assetDrawers().find(name);
    // This has to come before the entry is read, as an unknown name leaves the end iterator here.
    TAVRIK_CHECK(drawer != assetDrawers().end(), "the application has no picture of this name");
    const AssetDrawer draw = drawer->second;
    QIcon icon = makeDrawnIcon({kToolImageSize, kToolImageSize},
                               [draw](DrawingContext& c, const Rect& r, const QPalette&) { draw(c, r); });
    // Copies of a QIcon share their data and cache key, so the copy kept here and the one returned
    // count as the same icon.
    icons.emplace(std::string(name), icon);
    return icon;
}

}  // namespace tavrik::chrome
