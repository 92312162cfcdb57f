#pragma once

// Closes an undo manager's event group when the Qt event loop of the calling
// thread is about to wait for the next event, so that everything one user
// event registered undoes as one step.

#include <QMetaObject>

namespace tavrik {

class UndoManager;

class UndoEventGrouping {
public:
    // Needs the thread's event dispatcher (a QCoreApplication exists).
    explicit UndoEventGrouping(UndoManager& manager);
    ~UndoEventGrouping();
    UndoEventGrouping(const UndoEventGrouping&) = delete;
    UndoEventGrouping& operator=(const UndoEventGrouping&) = delete;

private:
    QMetaObject::Connection connection_;
};

}  // namespace tavrik
