#pragma once

// A document with its window controller and canvas, linked as the
// application links them, for the popover controllers' tests, and the
// document as the window hands it to a shown popover. The window's tool
// state comes back to whoever listens to selectedToolsChanged.

#include <memory>

#include "canvas/held_scheduler.h"
#include "canvas/view_controller.h"
#include "chrome/popover_view_controller.h"
#include "chrome/window_controller.h"
#include "document/qt/tavrik_document.h"

namespace tavrik::testing_support {

struct DocumentWindow {
    TavrikDocument document;
    WindowController* window = new WindowController(std::make_unique<HeldScheduler>());
    chrome::RepresentedDocument* represented = nullptr;  // owned by the window

    DocumentWindow() {
        document.setWindow(window);
        Document& model = document.document();
        model.setWindowController(window);
        window->canvas()->setUndoManager(model.undoManager());
        window->setDocument(&model);
        document.setUntitledName("Mosaic");
        represented = new chrome::RepresentedDocument([this] { return &document.document(); }, nullptr, window);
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
