#pragma once

// A document with its window controller and canvas, linked as the
// application links them, for the popover controllers' tests. The window's
// tool state comes back to whoever listens to selectedToolsChanged.

#include <memory>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "chrome/window_controller.h"
#include "document/qt/tavrik_document.h"

namespace tavrik::testing_support {

struct DocumentWindow {
    TavrikDocument document;
    WindowController* window = new WindowController(std::make_unique<HeldScheduler>());

    DocumentWindow() {
        document.setWindow(window);
        Document& model = document.document();
        model.setWindowController(window);
        ViewController* canvas = window->canvas();
        canvas->setUndoManager(model.undoManager());
        canvas->setDocument(&model);
        canvas->syncFromDocument();
        document.setUntitledName("Mosaic");
        undo().removeAllActions();
    }
    ~DocumentWindow() {
        document.document().setWindowController(nullptr);
        window->canvas()->setDocument(nullptr);
        window->windowWillClose();
    }
    Document& model() { return document.document(); }
    ViewController& canvas() { return *window->canvas(); }
    UndoManager& undo() { return *model().undoManager(); }
};

}  // namespace tavrik::testing_support
