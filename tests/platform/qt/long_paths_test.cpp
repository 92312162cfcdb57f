// A long path of many pieces (the marks' outline of a whole tiling) drawn in
// part: whatever area is painted, its pixels are those of stroking and
// filling the whole path, though only the pieces near the area are drawn.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/qt/layer_painter.h"
#include "platform/qt/qt_drawing.h"

namespace tavrik::qt {
namespace {

constexpr int kWidth = 240, kHeight = 180;

// Squares a little apart, so that a stroke reaches out of its own square's
// box into areas no other piece's box meets, and one far thin piece whose
// miters reach far out of its box.
Path manyPieces() {
    PathBuilder b;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 16; ++column) {
            const double x = 10 + column * 13.5, y = 8 + row * 13.5;
            b.moveTo({x, y}).lineTo({x + 11, y}).lineTo({x + 11, y + 11}).lineTo({x, y + 11}).close();
        }
    b.moveTo({200, 170}).lineTo({236, 172}).lineTo({204, 174}).close();
    return b.build();
}

struct Look {
    const char* name;
    LineJoin join;
    LineCap cap;
    double width;
};

QImage blank() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(LongPaths, AnyAreaPaintsAsTheWholePathDoes) {
    const Path path = manyPieces();
    ASSERT_GT(toQPainterPath(path).elementCount(), LayerPainter::kPiecedElements);
    const Look looks[] = {{"round", LineJoin::round, LineCap::round, 3},
                          {"miter", LineJoin::miter, LineCap::square, 2.5},
                          {"bevel", LineJoin::bevel, LineCap::butt, 6}};
    // Turned and scaled, as the canvas draws at any zoom and rotation.
    const AffineTransform toDevice = AffineTransform::concat(
        AffineTransform::concat(AffineTransform::rotation(0.3), AffineTransform::scaling(0.9, -0.9)),
        AffineTransform::translation(40, 170));
    const QRect areas[] = {QRect(0, 0, kWidth, kHeight), QRect(100, 60, 9, 7),  QRect(0, 80, kWidth, 20),
                           QRect(60, 0, 1, kHeight),     QRect(200, 150, 40, 30), QRect(0, 0, 3, 3)};
    for (const Look& look : looks) {
        auto root = Layer::make();
        auto marks = ShapeLayer::make();
        marks->setPath(path);
        marks->setFillColor(Color{0.2f, 0.4f, 1, 0.3f});
        marks->setStrokeColor(Color{1, 0, 0, 0.8f});
        marks->setLineWidth(look.width);
        marks->setLineJoin(look.join);
        marks->setLineCap(look.cap);
        marks->setMiterLimit(10);
        root->addSublayer(marks);

        QImage whole = blank();
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(toQTransform(toDevice));
            const QPainterPath q = toQPainterPath(path);
            p.fillPath(q, toQColor(*marks->fillColor()));
            p.strokePath(q, penFor(*marks->strokeColor(), look.width, look.join, look.cap, 10));
        }
        LayerPainter painter;  // one painter for every area, as a view keeps it
        for (const QRect& area : areas) {
            QImage part = blank();
            QPainter p(&part);
            painter.paint(p, *root, toDevice, QRectF(area));
            p.end();
            int differing = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) differing += part.pixel(x, y) != whole.pixel(x, y);
            EXPECT_EQ(differing, 0) << look.name << " in " << area.x() << "," << area.y() << " " << area.width() << "×"
                                    << area.height();
        }
    }
}

}  // namespace
}  // namespace tavrik::qt
