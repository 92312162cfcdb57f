/*
 * Checks how an icon turns a y-up drawing function into pixels and how named colors resolve
 * against a palette. Each icon test wraps a function with makeDrawnIcon, paints the icon into an
 * image or pixmap and reads single pixels back. The palette reaches the drawing as its third
 * argument, and the last test replaces the application's palette to show that it comes from there.
 */
#include "chrome/drawn_icon.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

namespace tavrik::chrome {
namespace {

// Rows with nullopt are colors that follow no palette role; these two are checked against fixed
// values after the loop. The five roles get five different colors, so a mix-up between them cannot
// pass by chance.
TEST(NamedColors, FollowThePalette) {
    const std::pair<NamedColor, std::optional<QPalette::ColorRole>> rows[] = {
        {NamedColor::selectedMenuItem, QPalette::Highlight},
        {NamedColor::keyboardFocusIndicator, QPalette::Highlight},
        {NamedColor::alternateSelectedControl, QPalette::Highlight},
        {NamedColor::controlBackground, QPalette::Base},
        {NamedColor::controlLightHighlight, QPalette::Light},
        {NamedColor::control, QPalette::Button},
        {NamedColor::grid, QPalette::Mid},
        {NamedColor::darkGray, std::nullopt},
        {NamedColor::clear, std::nullopt},
    };
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(10, 20, 30));
    palette.setColor(QPalette::Base, QColor(40, 50, 60));
    palette.setColor(QPalette::Light, QColor(70, 80, 90));
    palette.setColor(QPalette::Button, QColor(100, 110, 120));
    palette.setColor(QPalette::Mid, QColor(130, 140, 150));
    for (const auto& [named, role] : rows) {
        EXPECT_EQ(paletteRole(named), role) << int(named);
        // Without a role there is no palette color to compare with, and reading *role would be
        // undefined.
        if (!role) continue;
        const Color c = resolve(named, palette);
        EXPECT_EQ(QColor::fromRgbF(c.red, c.green, c.blue, c.alpha), palette.color(*role)) << int(named);
    }
    EXPECT_EQ(resolve(NamedColor::clear, palette).alpha, 0.f);
    EXPECT_NEAR(resolve(NamedColor::darkGray, palette).red, 1.0 / 3, 1e-6);
}

// A drawing that fills the top quarter (y up) of its rectangle.
void topBand(DrawingContext& context, const Rect& rect, const QPalette&) {
    PathBuilder b;
    // With y up, maxY is the top edge. In a rectangle 16 high starting at 0 the band runs from y =
    // 12 to 16, which is pixel rows 0 to 3 of the image.
    b.moveTo({rect.minX(), rect.maxY() - rect.size.height / 4})
        .lineTo({rect.maxX(), rect.maxY() - rect.size.height / 4})
        .lineTo({rect.maxX(), rect.maxY()})
        .lineTo({rect.minX(), rect.maxY()})
        .close();
    context.fillPath(b.build(), Color::black());
}

TEST(DrawnIcon, YUpLandsAtTheTopAtEverySize) {
    const QIcon icon = makeDrawnIcon({32, 32}, topBand);
    for (int size : {16, 32, 64}) {
        const QImage image = renderIcon(icon, QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(size / 2, 1)), 255) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size - 2)), 0) << size;
    }
    // A pixmap for a high-density screen is drawn at its pixel size.
    const QPixmap sharp = icon.pixmap(QSize(32, 32), 2.0);
    EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(sharp.size(), QSize(64, 64));
}

TEST(DrawnIcon, NeverPaintsOutsideItsPlace) {
    // A drawing that covers far more than its rectangle.
    const QIcon icon = makeDrawnIcon({8, 8}, [](DrawingContext& c, const Rect& r, const QPalette&) {
        // The path overshoots by 100 on every side, so only clipping to the icon's rectangle keeps
        // the neighbouring pixels clear.
        PathBuilder b;
        b.moveTo({r.minX() - 100, r.minY() - 100}).lineTo({r.maxX() + 100, r.minY() - 100});
        b.lineTo({r.maxX() + 100, r.maxY() + 100}).lineTo({r.minX() - 100, r.maxY() + 100});
        c.fillPath(b.close().build(), Color::black());
    });
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter p(&canvas);
        icon.paint(&p, QRect(16, 16, 8, 8));
    }
    EXPECT_EQ(qAlpha(canvas.pixel(20, 20)), 255);
    // The icon covers pixels 16 to 23 both ways, so 15 and 24 are the nearest ones outside it.
    for (QPoint outside : {QPoint(15, 20), QPoint(24, 20), QPoint(20, 15), QPoint(20, 24), QPoint(0, 0)})
        EXPECT_EQ(qAlpha(canvas.pixel(outside)), 0) << outside.x() << "," << outside.y();
}

TEST(DrawnIcon, PaintsAtEveryRequest) {
    auto state = std::make_shared<int>(0);
    const QIcon icon = makeDrawnIcon({8, 8}, [state](DrawingContext& c, const Rect& r, const QPalette&) {
        // Odd calls draw nothing and even calls draw the band, so neighbouring requests differ
        // only if each runs the function again: calls 1 and 2 for the images, 3 and 4 for the
        // pixmaps.
        ++*state;
        if (*state % 2 == 0) topBand(c, r, {});
    });
    const qint64 key = icon.cacheKey();
    const QImage first = renderIcon(icon, QSize(8, 8));
    const QImage second = renderIcon(icon, QSize(8, 8));
    EXPECT_EQ(*state, 2);
    EXPECT_EQ(qAlpha(first.pixel(4, 0)), 0);
    EXPECT_EQ(qAlpha(second.pixel(4, 0)), 255);
    // Pixmaps are not cached either.
    const QPixmap p1 = icon.pixmap(8, 8);
    const QPixmap p2 = icon.pixmap(8, 8);
    EXPECT_EQ(*state, 4);
    EXPECT_NE(p1.toImage(), p2.toImage());
    EXPECT_EQ(icon.cacheKey(), key);
}

TEST(DrawnIcon, DrawsWithTheApplicationPalette) {
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Highlight, QColor(0, 200, 0));
    QApplication::setPalette(p);
    const QIcon icon = makeDrawnIcon({4, 4}, [](DrawingContext& c, const Rect& r, const QPalette& palette) {
        PathBuilder b;
        b.moveTo({r.minX(), r.minY()}).lineTo({r.maxX(), r.minY()}).lineTo({r.maxX(), r.maxY()}).lineTo({r.minX(), r.maxY()});
        c.fillPath(b.close().build(), resolve(NamedColor::selectedMenuItem, palette));
    });
    EXPECT_EQ(renderIcon(icon, QSize(4, 4)).pixel(2, 2), qRgb(0, 200, 0));
    // A failed EXPECT does not leave the test, so the saved palette comes back even when the pixel
    // is wrong.
    QApplication::setPalette(saved);
}

}  // namespace
}  // namespace tavrik::chrome
