/*
 * Passes colours picked in one shared dialog to the active well or, when none is active, to a
 * plain receiver. Wells report their activation to wellActiveChanged, which loads the dialog with
 * the well's colour; the dialog reports picks to colorChosen, which hands them on. An event filter
 * on the application supplies the rest: the start and end of a drag and the hiding of the dialog.
 * The drag numbers and gestureWell_ let colorChosen treat the later picks of a drag unlike its
 * first.
 */
#include "chrome/color_panel.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>

#include "chrome/color_well.h"
#include "chrome/popover.h"
#include "document/document.h"
#include "platform/undo_manager.h"

namespace tavrik::chrome {

// The panel is never destroyed, and its constructor uses qApp, so the QApplication has to exist
// before the first call.
ColorPanel& ColorPanel::shared() {
    static auto* panel = new ColorPanel;
    return *panel;
}

ColorPanel::ColorPanel() { qApp->installEventFilter(this); }

QColorDialog* ColorPanel::dialog() {
    if (!dialog_) {
        dialog_ = new QColorDialog;
        // Qt's own dialog is built from child widgets, so presses inside it pass through the event
        // filter. With no buttons to confirm, a colour applies as soon as it changes.
        dialog_->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        dialog_->setWindowTitle(QStringLiteral("Colors"));
        dialog_->setModal(false);
        dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
        // A panel of the documents' windows: it never keeps the program running without them.
        dialog_->setAttribute(Qt::WA_QuitOnClose, false);
        connect(dialog_, &QColorDialog::currentColorChanged, this, &ColorPanel::colorChosen);
        Popover::setSharedColorPanel(dialog_);
    }
    return dialog_;
}

bool ColorPanel::isShown() const { return dialog_ && dialog_->isVisible(); }

void ColorPanel::close() {
    if (dialog_) dialog_->hide();
}

void ColorPanel::attach(ColorWell* well, std::function<Document*()> document) {
    if (!well) return;
    documents_[well] = std::move(document);
    connect(well, &ColorWell::activeChanged, this, [this, well](bool active) { wellActiveChanged(well, active); });
    // A well goes with its window, and the window with its document: nothing to end there.
    connect(well, &QObject::destroyed, this, [this, well] { documents_.erase(well); });
    if (well->isActive()) wellActiveChanged(well, true);
}

Document* ColorPanel::documentOf(const ColorWell* well) const {
    const auto found = documents_.find(well);
    return found != documents_.end() && found->second ? found->second() : nullptr;
}

void ColorPanel::endGesture() {
    if (!gestureWell_) return;
    if (Document* document = documentOf(gestureWell_)) document->setColorDragInProgress(false);
    gestureWell_ = nullptr;
}

void ColorPanel::wellActiveChanged(ColorWell* well, bool active) {
    if (active) {
        if (active_ == well) return;
        ColorWell* previous = active_;
        // Set before the previous well is switched off: if B takes over from A, the notice from A
        // then finds active_ to be B and is ignored.
        active_ = well;
        receiver_ = nullptr;
        if (previous) previous->setActive(false);
        // setCurrentColor can make the dialog emit currentColorChanged; the flag keeps colorChosen
        // from taking the well's own colour for a pick.
        settingColor_ = true;
        dialog()->setCurrentColor(well->color());
        settingColor_ = false;
        dialog()->show();
        dialog()->raise();
    } else if (active_ == well) {
        active_ = nullptr;
        if (gestureWell_ == well) endGesture();
    }
}

void ColorPanel::edit(const QColor& color, std::function<void(const QColor&)> receiver) {
    // active_ still names the well here, so its notice also ends a gesture begun on it.
    if (active_) active_->setActive(false);
    active_ = nullptr;
    receiver_ = std::move(receiver);
    settingColor_ = true;
    dialog()->setCurrentColor(color);
    settingColor_ = false;
    dialog()->show();
    dialog()->raise();
}

void ColorPanel::setCurrentColor(const QColor& color) { dialog()->setCurrentColor(color); }

void ColorPanel::colorChosen(const QColor& color) {
    if (settingColor_) return;
    if (active_) {
        ColorWell* well = active_;
        // Within a drag only the first pick registers its undo.
        const bool coalesce = dragging_ && coalescedDrag_ == dragNumber_;
        // In drag 3 the first pick finds a smaller number in coalescedDrag_, leaves undo
        // registration on and stores 3; the next pick finds 3 and is coalesced. Picks outside a
        // drag are never coalesced.
        if (dragging_) coalescedDrag_ = dragNumber_;
        Document* document = documentOf(well);
        if (dragging_ && document && gestureWell_ != well) {
            endGesture();
            gestureWell_ = well;
            document->setColorDragInProgress(true);
        }
        // Registration stays off while picked is emitted as well, because a slot of that signal,
        // ColorViewController::wellPicked, is what changes the document.
        UndoManager* undo = coalesce && document ? document->undoManager() : nullptr;
        if (undo) undo->disableUndoRegistration();
        well->setColor(color);
        emit picked(well, color);
        if (undo) {
            undo->enableUndoRegistration();
            // No undo of its own, but the document changed all the same.
            document->noteChangeWithoutUndo();
        }
    } else if (receiver_) {
        receiver_(color);
    }
}

// A press that a child widget passes on to its parent reaches the filter more than once; the test
// counts it as one drag.
void ColorPanel::beginDrag() {
    if (dragging_) return;
    dragging_ = true;
    ++dragNumber_;
}

void ColorPanel::endDrag() {
    dragging_ = false;
    endGesture();
}

void ColorPanel::panelClosed() {
    // What the panel edited is no longer edited: a well left active would
    // keep the canvas painting tiles with no panel on the screen.
    receiver_ = nullptr;
    dragging_ = false;
    if (ColorWell* well = active_) {
        active_ = nullptr;
        well->setActive(false);
    }
}

bool ColorPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && dialog_ && watched == dialog_.data()) panelClosed();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && dialog_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWidgetType() && (widget == dialog_ || dialog_->isAncestorOf(widget))) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                if (type == QEvent::MouseButtonPress)
                    beginDrag();
                else
                    endDrag();
            }
        }
    }
    // The base class returns false, so the dialog still gets the events watched here.
    return QObject::eventFilter(watched, event);
}

}  // namespace tavrik::chrome
