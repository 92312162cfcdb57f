#include "chrome/window_controller.h"

#include <QCloseEvent>

#include "canvas/qt/view.h"
#include "canvas/view_controller.h"

namespace tavrik {

WindowController::WindowController(std::unique_ptr<NeighborScheduler> scheduler, QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose, false);  // the document owns its window
    view_ = new qt::View(this);
    view_->setWindowController(this);
    view_->makeController(std::move(scheduler));
    setCentralWidget(view_);
    resize(1000, 720);
}

WindowController::~WindowController() { windowWillClose(); }

ViewController* WindowController::canvas() const { return view_->controller().get(); }

void WindowController::setSelectedTools(const std::vector<Shapes>& tools) {
    selectedTools_ = tools;
    selectedToolsDidChange();
}

void WindowController::selectedToolsDidChange() { emit selectedToolsChanged(); }

void WindowController::setPatternMode(PatternMode mode) {
    patternMode_ = mode;
    patternModeDidChange();
}

void WindowController::patternModeDidChange() {
    // The toolbar's pattern and lines images follow the signal; the canvas
    // redraws its pattern layers for the mode.
    if (ViewController* c = canvas()) c->setPatternMode(patternMode_);
    emit patternModeChanged();
}

void WindowController::setPatternAngle(double degrees) {
    patternAngle_ = degrees;
    patternAngleDidChange();
}

void WindowController::patternAngleDidChange() { emit patternAngleChanged(); }

void WindowController::setPatternAngle2(double degrees) {
    patternAngle2_ = degrees;
    patternAngle2DidChange();
}

void WindowController::patternAngle2DidChange() { emit patternAngle2Changed(); }

void WindowController::setShapeMode(ShapeMode mode) {
    shapeMode_ = mode;
    emit shapeModeChanged();
}

void WindowController::updateShapePopover() { emit shapePopoverNeedsUpdate(); }

void WindowController::anglePatternDidChange(const Pattern& pattern) {
    // The toolbar holds the same pattern object, so it sees the new lines.
    if (&pattern != anglePattern_.get()) *anglePattern_ = pattern;
    emit anglePatternChanged();
}

void WindowController::setCountTitle(const std::string& title) { emit countTitleChanged(QString::fromStdString(title)); }

void WindowController::setToolbarItemLabel(Shapes kind, const std::string& label) {
    emit toolbarItemLabelChanged(shapes::rawValue(kind), QString::fromStdString(label));
}

void WindowController::updatePalette() { emit paletteNeedsUpdate(); }

void WindowController::setScaleToolLabel(const std::string& label) {
    emit scaleToolLabelChanged(QString::fromStdString(label));
}

void WindowController::setRotateToolLabel(const std::string& label) {
    emit rotateToolLabelChanged(QString::fromStdString(label));
}

void WindowController::setToolCategory(int64_t category) {
    if (category == toolCategory_) return;
    toolCategory_ = category;
    emit toolCategoryChanged();
}

void WindowController::windowWillClose() {
    if (closed_) return;
    closed_ = true;
    if (ViewController* c = canvas()) c->windowWillClose();
    emit windowClosing();
}

void WindowController::closeEvent(QCloseEvent* event) {
    if (closeHandler_ && !closeHandler_()) {
        event->ignore();
        return;
    }
    event->accept();
    windowWillClose();
}

}  // namespace tavrik
