#pragma once

// Small documents for the renderer's tests: a red square with a blue
// triangle glued on its top edge, on an opaque green page, and helpers that
// read a bitmap's pixel at a canvas point.

#include <QColor>
#include <QImage>
#include <cmath>
#include <memory>

#include "document/qt/print_view.h"
#include "tiling/catalogue.h"
#include "tiling/shape.h"

namespace tavrik::testing_support {

inline const Color kRed{1, 0, 0, 1};
inline const Color kBlue{0, 0, 1, 1};
inline const Color kGreen{0, 1, 0, 1};

struct SmallDocument {
    std::shared_ptr<qt::PageContent> page = std::make_shared<qt::PageContent>();
    std::shared_ptr<Shape> square;
    std::shared_ptr<Shape> triangle;

    explicit SmallDocument(bool withTriangle = true) {
        square = shapes::makeShape(Shapes::square);
        square->transformation = AffineTransform::scaling(20, 20);  // canvas (0, 0) to (20, 20)
        square->setShapeColor(kRed);
        page->shapes.push_back(square);
        if (withTriangle) {
            triangle = shapes::makeShape(Shapes::triangle);
            square->edges()[2]->joinChild(triangle->edges()[0]);  // on the top edge: above it, y up
            triangle->updateTransformation();
            triangle->setShapeColor(kBlue);
            page->shapes.push_back(triangle);
        }
        page->settings.backgroundColor = kGreen;
        page->settings.borderColor = Color::black();
    }
    DocumentSettings& settings() { return page->settings; }

    // The edges glued to no other tile.
    std::vector<std::shared_ptr<Edge>> borderEdges() const {
        std::vector<std::shared_ptr<Edge>> out;
        for (const auto& tile : page->shapes)
            for (const auto& e : tile->edges())
                if (!e->join.lock()) out.push_back(e);
        return out;
    }
};

// A bitmap of the view's frame, as the export draws it.
inline QImage renderFrame(const qt::PrintView& view, bool alpha = true) {
    const int w = int(std::ceil(view.frame.size.width)), h = int(std::ceil(view.frame.size.height));
    return qt::renderBitmap(view, w, h, alpha).convertToFormat(QImage::Format_ARGB32);
}

// The pixel showing canvas point p in a bitmap of `frame` drawn at `scale`
// and turned by `rotationDegrees`.
inline QColor pixelAt(const QImage& image, const Rect& frame, double scale, Point p, double rotationDegrees = 0) {
    const double r = rotationDegrees * 3.141592653589793 / 180;
    const Point turned{p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r)};
    const double x = turned.x * scale - frame.origin.x;
    const double y = turned.y * scale - frame.origin.y;  // y up from the bottom row
    return image.pixelColor(int(std::floor(x)), int(std::floor(image.height() - y)));
}

// Whether two colours agree within `tolerance` per 8-bit component.
inline bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline QColor q(const Color& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

}  // namespace tavrik::testing_support
