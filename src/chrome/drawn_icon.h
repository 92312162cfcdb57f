#pragma once

// Icons drawn in code at the size and resolution they are shown at. The
// engine keeps only its drawing function and paints afresh at every request,
// so an icon whose drawing reads shared state (a pattern changed after the
// icon was made) shows that state at the next repaint.

#include <QIcon>
#include <QIconEngine>
#include <QPalette>
#include <functional>
#include <optional>

#include "platform/color.h"
#include "platform/drawing_context.h"

namespace tavrik::chrome {

// The platform's named colours that the chrome draws with, resolved from the
// application palette when drawn.
enum class NamedColor {
    selectedMenuItem,
    keyboardFocusIndicator,
    controlBackground,
    controlLightHighlight,
    alternateSelectedControl,
    control,
    grid,
    darkGray,
    clear,
};

// The palette role a named colour follows; none for the fixed colours.
std::optional<QPalette::ColorRole> paletteRole(NamedColor color);
Color resolve(NamedColor color, const QPalette& palette);
// The way back from a Qt colour; the way there is qt::toQColor.
Color fromQColor(const QColor& color);
// The palette drawn icons and chrome colours read: the application's.
QPalette chromePalette();

// Draws into `rect` (points, y up: the bottom left corner is the origin).
using IconDrawer = std::function<void(DrawingContext& context, const Rect& rect, const QPalette& palette)>;

class DrawnIcon : public QIconEngine {
public:
    DrawnIcon(Size pointSize, IconDrawer drawer);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override { return QStringLiteral("tavrik.drawn"); }

    // Draws at `rect` of a painter in device coordinates (y down).
    static void draw(QPainter& painter, const QRectF& rect, Size pointSize, const IconDrawer& drawer, QIcon::Mode mode);

private:
    Size pointSize_;
    IconDrawer drawer_;
};

QIcon makeDrawnIcon(Size pointSize, IconDrawer drawer);
// A deferred image of the core (figure icons) as an icon.
QIcon makeDrawnIcon(const DeferredImage& image);

// The icon rendered at `scale` pixels per point, for tests and tools.
QImage renderIcon(const QIcon& icon, QSize pointSize, qreal scale = 1);

}  // namespace tavrik::chrome
