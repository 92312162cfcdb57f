/*
 * Builds the canvas's touch bar and joins it to the window's selection, colour controls and View
 * menu. The constructor does nearly all the work: it moves the old central widget into a new one
 * with the strip below it, and leaves connections and callbacks behind. Afterwards selection
 * changes flow from the window to the bar's item, while the strip gets its providers from a
 * callback that puts the colour controller first while its popover is shown.
 */
#include "chrome/palette_chrome.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QVBoxLayout>

#include "canvas/view_controller.h"
#include "canvas/qt/view.h"
#include "document/document.h"
#include "chrome/color_panel.h"
#include "chrome/color_view_controller.h"
#include "chrome/icon_menu_view_controller.h"
#include "chrome/popover.h"
#include "chrome/tile_scrubber.h"
#include "chrome/toolbar.h"
#include "chrome/touch_bar_strip.h"
#include "chrome/window_controller.h"

namespace tavrik::chrome {

namespace {
ModifierFlags keyboardModifiers() {
    // Asks the system for the keys held now, where keyboardModifiers() would give the state as of
    // the last event received. Shift and Alt together yield modifier::shift | modifier::option.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    ModifierFlags flags = 0;
    if (held & Qt::ShiftModifier) flags |= modifier::shift;
    if (held & Qt::ControlModifier) flags |= modifier::control;
    if (held & Qt::AltModifier) flags |= modifier::option;
    return flags;
}
}  // namespace

PaletteChrome* PaletteChrome::install(WindowController& window, QMenu* viewMenu) {
    return new PaletteChrome(window, viewMenu);
}

PaletteChrome::PaletteChrome(WindowController& window, QMenu* viewMenu) : QObject(&window), window_(window) {
    std::weak_ptr<ViewController> canvas;
    // Without a canvas the weak pointer stays empty, and the bar is built all the same.
    if (ViewController* c = window.canvas()) canvas = c->shared_from_this();
    canvasBar_ = std::make_unique<CanvasTouchBar>(canvas, keyboardModifiers);
    canvasBar_->made = [this](const std::shared_ptr<TouchBarItem>& item) { window_.setTouchBarItem(item); };

    connect(&window, &WindowController::selectedToolsChanged, this, &PaletteChrome::selectedToolsChanged);
    connect(&window, &WindowController::paletteNeedsUpdate, this, [this] {
        if (auto* palette = qobject_cast<IconMenuViewController*>(window_.iconMenuViewController())) palette->refresh();
    });
    if (ToolbarDelegate* toolbar = window.toolbarDelegate())
        if (toolbar->colorWell)
            ColorPanel::shared().attach(toolbar->colorWell, [this] { return window_.document(); });

    // The strip goes under the canvas; the canvas stays the window's content view.
    QWidget* content = window.takeCentralWidget();
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (content) column->addWidget(content, 1);
    strip_ = new TouchBarStrip(holder);
    strip_->setVisible(false);
    column->addWidget(strip_);
    // The old central widget has to be taken out before this call, since setCentralWidget deletes
    // the widget it replaces. The window now owns holder and, through it, the strip.
    window.setCentralWidget(holder);

    auto* colors = qobject_cast<ColorViewController*>(window.colorViewController());
    QPointer<Popover> colorPopover = window.colorPopOver();
    strip_->setResponders([this, colors, colorPopover] {
        std::vector<touch::TouchBarProvider*> chain;
        // A shown colour popover's controller comes first, then the canvas.
        if (colors && colorPopover && colorPopover->isShown()) chain.push_back(colors);
        chain.push_back(canvasBar_.get());
        return chain;
    });
    // The popover updates isShown() before it emits either signal, so a responder chain built
    // during these refreshes already includes or omits the colour controller correctly.
    if (colorPopover) {
        connect(colorPopover, &Popover::didShow, strip_, &TouchBarStrip::refresh);
        connect(colorPopover, &Popover::didClose, strip_, &TouchBarStrip::refresh);
    }

    if (viewMenu) {
        viewMenu->addSeparator();
        showTouchBar_ = viewMenu->addAction(tr("Show Touch Bar"));
        showTouchBar_->setCheckable(true);
        showTouchBar_->setChecked(false);
        connect(showTouchBar_, &QAction::toggled, strip_, [this](bool on) {
            strip_->setVisible(on);
            if (on) strip_->refresh();
        });
    }
}

PaletteChrome::~PaletteChrome() = default;

void PaletteChrome::selectedToolsChanged() {
    // The window controller has given the palette the selection already.
    const std::vector<Shapes> selected = window_.selectedTools();
    // A selection change that arrives while the bar has no item is dropped here.
    if (const auto& item = canvasBar_->item()) item->selectedToolsChanged(selected);
}

}  // namespace tavrik::chrome
