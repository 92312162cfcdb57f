/*
 * Connects the aboutToBlock signal of the current thread's dispatcher to closeEventGroup() until
 * destruction; the manager is captured by reference and must outlive this object.
 */
#include "platform/qt/undo_event_grouping.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include "platform/undo_manager.h"

namespace tavrik {

UndoEventGrouping::UndoEventGrouping(UndoManager& manager) {
    // Without a dispatcher nothing is connected, and connection_ stays empty.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connection_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                       [&manager] { manager.closeEventGroup(); });
}

UndoEventGrouping::~UndoEventGrouping() { QObject::disconnect(connection_); }

}  // namespace tavrik
