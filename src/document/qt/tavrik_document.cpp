/*
 * Joins a Document to the file and window handling of DocumentBase. Changes travel up through two
 * observations that call the base's hooks, while the overrides pass the base's requests down to
 * the Document and its undo manager.
 */
#include "document/qt/tavrik_document.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include "platform/qt/undo_event_grouping.h"

namespace tavrik {

TavrikDocument::TavrikDocument(QObject* parent) : DocumentBase(parent), document_(std::make_unique<Document>()) {
    // Without an event dispatcher on this thread there are no user events to group by, and
    // grouping_ stays null. It is declared after document_, so it is destroyed while the undo
    // manager still exists.
    if (QAbstractEventDispatcher::instance(QThread::currentThread()))
        grouping_ = std::make_unique<UndoEventGrouping>(*document_->undoManager());
    editedObservation_ = document_->observe("edited", [this] { documentChanged(); });
    busyObservation_ = document_->observe("gestureInProgress", [this] { busyChanged(); });
}

TavrikDocument::~TavrikDocument() {
    // The window's canvas and controller hold the document: they go first.
    deleteWindow();
    // The callbacks capture this, so they must end before the members are torn down.
    editedObservation_.reset();
    busyObservation_.reset();
}

void TavrikDocument::makeWindowControllers() {
    if (window() || document_->windowController() || !windowFactory_) return;
    windowFactory_(*this);
}

bool TavrikDocument::readFromData(const QByteArray& data, QString* reason) {
    // The view borrows the bytes of data and carries their size, so zero bytes do not cut it
    // short.
    const ReadRefusal refusal = document_->read(std::string_view(data.constData(), size_t(data.size())));
    if (refusal == ReadRefusal::none) return true;
    if (reason) *reason = QString::fromStdString(refusalReason(refusal));
    return false;
}

std::optional<QByteArray> TavrikDocument::dataOfType(QString*) {
    return QByteArray::fromStdString(document_->makeData());
}

bool TavrikDocument::isEdited() const { return document_->isEdited(); }

void TavrikDocument::markSaved() { document_->markSaved(); }

void TavrikDocument::markEdited() { document_->noteChangeWithoutUndo(); }

void TavrikDocument::clearUndo() { document_->undoManager()->removeAllActions(); }

bool TavrikDocument::isBusy() const { return document_->gestureInProgress(); }

void TavrikDocument::finishPendingChanges() { document_->undoManager()->closeEventGroup(); }

}  // namespace tavrik
