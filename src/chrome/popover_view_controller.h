#pragma once

// The base of the toolbar's popover controllers. While a popover is shown its
// controller's represented object is the window's document (as a
// RepresentedDocument); closed, it has none, and every refresh and action of
// the controller then leaves the document alone. Pointer moves over the
// popover reach the document, so that the canvas keeps its hover test
// running under a popover.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "chrome/popover.h"
#include "platform/geometry.h"

namespace tavrik {
class Document;
}

namespace tavrik::chrome {

// The document as a popover's represented object. It asks its window each
// time, so it never holds on to a document that has gone.
class RepresentedDocument : public QObject {
    Q_OBJECT
public:
    using Lookup = std::function<Document*()>;
    // `toCanvasWindow` gives a global point in the canvas window's
    // coordinates (y up), or none when the canvas has no window.
    RepresentedDocument(Lookup document, std::function<std::optional<Point>(QPoint)> toCanvasWindow,
                        QObject* parent = nullptr);

    Document* document() const { return document_ ? document_() : nullptr; }
    std::optional<Point> canvasWindowPoint(QPoint global) const;

private:
    Lookup document_;
    std::function<std::optional<Point>(QPoint)> toCanvasWindow_;
};

// The document a controller represents now, or none.
Document* representedDocument(const ContentController& controller);

// A plain view for popover content; nothing of its own.
class PopOverView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class PopOverViewController : public ContentController {
    Q_OBJECT
public:
    explicit PopOverViewController(QObject* parent = nullptr);

    Document* document() const { return representedDocument(*this); }

    // A pointer move over the view: hands it to the document, with whether
    // it lies in the view. Nothing without a represented document.
    void mouseMoved(QPoint global);

    void viewDidAppear() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget);
};

}  // namespace tavrik::chrome
