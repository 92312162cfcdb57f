#pragma once

// The page renderer: draws the tiling of one document as a picture with
// two-dimensional drawing on a QPainter, independent of the canvas's layers.
// Printing, the bitmap export beside the document and the shared picture all
// draw through it.

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <vector>

#include "document/document.h"
#include "document/tavrik.h"
#include "platform/geometry.h"
#include "tiling/pattern.h"
#include "tiling/shape.h"

class QPrinter;
class QWidget;

namespace tavrik::qt {

// What the renderer reads of a document and its canvas.
struct PageContent {
    std::vector<std::shared_ptr<Shape>> shapes;  // the canvas's tiles, in order
    // One angle pattern per tile kind, at the kind's case index; read only in
    // the angle modes, and made from the settings' angles when left empty.
    std::vector<std::shared_ptr<Pattern>> anglePatterns;
    DocumentSettings settings;
};

// Asked at every draw, so that a picture drawn later shows the tiling of
// that moment. May give nothing (the document is gone): nothing is drawn.
using PageSource = std::function<std::shared_ptr<PageContent>()>;

// What a document and its canvas show now: the canvas's tiles (the tiles
// waiting in `model` while there is no canvas) and the document's settings.
std::shared_ptr<PageContent> pageContent(const Document& document);

// A source that always gives the same content.
PageSource fixedPage(std::shared_ptr<PageContent> content);

// One angle pattern per tile kind for the settings' pattern angles.
std::vector<std::shared_ptr<Pattern>> makeAnglePatterns(const DocumentSettings& settings);

class PrintView {
public:
    explicit PrintView(const Rect& viewFrame = {}) : frame(viewFrame) {}

    Rect frame;          // in its superview's coordinates; the bounds are (0, 0) by the frame's size
    PageSource document;  // held for the view's lifetime
    bool printing = false;  // no background; the drawing centred on the bounds and fitted to them
    bool exportAlpha = true;  // false: the background flattened on white
    double scale = 1;         // page points per canvas point
    // Called every few hundred tiles while a page is drawn, so that the
    // caller can keep its window painted during a long draw.
    std::function<void()> progress;

    Rect bounds() const { return {{0, 0}, frame.size}; }

    // Draws the rectangle `rect` of the view. The painter's user space must be
    // y up, one unit per point, with (0, 0) where the rectangle's origin goes
    // (see beginYUp). The shadow is measured in the painter's device pixels.
    void drawRect(QPainter& painter, const Rect& rect) const;

    // Printing's pagination hook: the frame becomes the printable area of the
    // printer's page (the paper less its margins, in points).
    void adjustPageHeight(const QPrinter& printer);
};

// Makes the painter's user space y up with the origin at the bottom left of
// a device `deviceHeight` pixels high, `pixelsPerPoint` device pixels per unit.
void beginYUp(QPainter& painter, double deviceHeight, double pixelsPerPoint);

// The view's frame drawn into a new bitmap of the given size: ARGB with
// alpha when `alpha` is on, else RGB (three samples, 32 bits per pixel), at
// `pixelsPerPoint` pixels per unit of the frame. A null image when the
// bitmap cannot be made.
QImage renderBitmap(const PrintView& view, int pixelWidth, int pixelHeight, bool alpha, double pixelsPerPoint = 1);

// A document's print job: the printer in landscape and a printing view whose
// frame is the page area (the paper less its margins, taken before the
// orientation changes; the pagination hook refits it when printing starts).
class PrintOperation {
public:
    PrintOperation(QPrinter& printer, PageSource document);

    QPrinter& printer() { return printer_; }
    PrintView& view() { return view_; }

    // Prints the page on the printer as it is set up now; false, with the
    // reason, when the printer cannot be painted on.
    bool run(QString* error = nullptr);
    // The print dialog (paper size and orientation among its options), then
    // `starting` once it is accepted, then printing; false when cancelled or failed.
    bool runModal(QWidget* parent, QString* error = nullptr, const std::function<void()>& starting = {});

private:
    QPrinter& printer_;
    PrintView view_;
};

}  // namespace tavrik::qt
