/*
 * Builds one tile for each catalogue kind, fits it into its grid cell by a transform, gathers the
 * layers of all tiles into four shared groups and paints that tree through Qt into an image; the
 * captions are then drawn straight onto the image. Each grid position is worked out twice from the
 * same index, in canvas points with y up for the tiles and in pixels with y down for the text, so
 * the two formulas must change together. The figure builders must be registered before the call.
 */
#include "catalogue_png.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/qt/layer_painter.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/catalogue.h"
#include "tiling/shape.h"

namespace tavrik::tools {

bool writeContactSheetPng(const std::string& file) {
    constexpr int columns = 12, cell = 150, label = 22, box = 110;  // canvas points; one pixel per point
    // Rounds up, so a part-filled last row gets its room: 25 kinds would give (25 + 11) / 12 = 3
    // rows.
    const int rows = (kCatalogueCount + columns - 1) / columns;
    const Rect visible{{0, 0}, {double(columns * cell), double(rows * (cell + label))}};

    const auto root = Layer::make();
    const auto faces = Layer::make(), borders = Layer::make(), lines = Layer::make(), inner = Layer::make();
    // Stacking goes by sort of layer across the sheet, in this order, and not tile by tile.
    for (const auto& l : {faces, borders, lines, inner}) root->addSublayer(l);
    std::vector<std::shared_ptr<Shape>> tiles;
    for (int i = 0; i < kCatalogueCount; ++i) {
        const Shapes kind = Shapes(i);
        const Figure& f = figures()[kind];
        auto tile = shapes::makeShape(kind);
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const Vertex& v : f.vertices) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        // The longer side of the bounding box becomes 110 points: a figure 2 wide and 1 high gets
        // s = 55. The floor of 1e-9 keeps the division finite when all vertices coincide.
        const double s = box / std::max({x1 - x0, y1 - y0, 1e-9});
        const double cx = (i % columns) * cell + cell / 2.0;
        const double cy = visible.maxY() - (i / columns) * (cell + label) - cell / 2.0;  // rows from the top, y up
        // The box centre goes to the origin before the scaling; otherwise the scale would multiply
        // the offset too and the tile would miss its cell.
        tile->transformation = AffineTransform::concat(AffineTransform::translation(-(x0 + x1) / 2, -(y0 + y1) / 2),
                                                       AffineTransform::concat(AffineTransform::scaling(s, s),
                                                                               AffineTransform::translation(cx, cy)));
        tile->borderWidth = 1;
        tile->updateLayer();
        tile->updatePatternLayers(3, 1);
        tile->applyFillColor2();
        faces->addSublayer(tile->layer());
        lines->addSublayer(tile->patternLayer3());
        lines->addSublayer(tile->patternLayer());
        inner->addSublayer(tile->patternLayer2());
        borders->addSublayer(tile->borderLayer());
        tiles.push_back(std::move(tile));
    }

    QImage image(int(visible.size.width), int(visible.size.height), QImage::Format_ARGB32);
    image.fill(QColor(225, 228, 232));
    QPainter painter(&image);
    qt::paintLayerTree(painter, *root, qt::flipInto(visible, 1), QRectF(image.rect()));
    // Captions are placed in image pixels, so a transform left over from the layers must not apply
    // to them.
    painter.resetTransform();
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int i = 0; i < kCatalogueCount; ++i) {
        const Shapes kind = Shapes(i);
        // The caption of row 0 runs from y = 144 to 166, below the tile's box, which ends at 75 +
        // 55 = 130.
        const QRectF where((i % columns) * cell, (i / columns) * (cell + label) + cell - 6, cell, label);
        painter.setPen(QColor(30, 30, 30));
        const QString text = QString::number(i) + " " + QString::fromStdString(figures()[kind].name);
        painter.drawText(where, Qt::AlignHCenter | Qt::AlignTop, text);
    }
    // Painting ends before the image is saved, so no painter is still active on it.
    painter.end();
    return image.save(QString::fromStdString(file), "PNG");
}

}  // namespace tavrik::tools
