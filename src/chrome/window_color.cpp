// The window's colour chooser for the canvas's tiles.

#include <QColorDialog>

#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "document/document.h"

namespace tavrik {

void WindowController::showColorPopover() {
    auto* dialog = static_cast<QColorDialog*>(colorChooser_);
    if (!dialog) {
        dialog = new QColorDialog(this);
        dialog->setOption(QColorDialog::ShowAlphaChannel);
        dialog->setOption(QColorDialog::NoButtons);
        dialog->setWindowTitle(tr("Tile Colour"));
        // Each colour chosen goes to the document, which paints the marked tiles with undo.
        connect(dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& chosen) {
            ViewController* c = canvas();
            if (!c || !c->document() || !chosen.isValid()) return;
            const QColor rgb = chosen.toRgb();
            const Color color{float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), float(rgb.alphaF())};
            if (color == c->document()->shapeColor()) return;
            c->document()->setShapeColor(color);
        });
        colorChooser_ = dialog;
    }
    if (dialog->isVisible()) return;
    if (ViewController* c = canvas(); c && c->document()) {
        const Color now = c->document()->shapeColor();
        const QSignalBlocker quiet(dialog);
        dialog->setCurrentColor(QColor::fromRgbF(now.red, now.green, now.blue, now.alpha));
    }
    dialog->show();
}

std::string WindowController::documentDisplayName() const {
    // The title is "Name[*] — Tavrik".
    QString title = windowTitle();
    const qsizetype mark = title.indexOf(QStringLiteral("[*]"));
    if (mark >= 0) title.truncate(mark);
    return title.trimmed().toStdString();
}

}  // namespace tavrik
