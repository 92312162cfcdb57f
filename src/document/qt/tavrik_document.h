#pragma once

// A Tavrik document on Qt: the Qt-free Document with its file, window and
// undo grouping per user event.

#include <functional>
#include <memory>

#include "document/document.h"
#include "document/qt/document_base.h"

namespace tavrik {

class UndoEventGrouping;

class TavrikDocument final : public DocumentBase {
    Q_OBJECT
public:
    // Makes a document's window, its window controller and canvas; the
    // shell fills it. It calls setWindow and links the window controller
    // and canvas to document().
    using WindowFactory = std::function<void(TavrikDocument&)>;

    explicit TavrikDocument(QObject* parent = nullptr);
    ~TavrikDocument() override;

    Document& document() { return *document_; }
    const Document& document() const { return *document_; }

    void setWindowFactory(WindowFactory factory) { windowFactory_ = std::move(factory); }
    // Makes the window through the factory, unless the document already has one.
    void makeWindowControllers();

    bool readFromData(const QByteArray& data, QString* reason) override;
    std::optional<QByteArray> dataOfType(QString* reason) override;
    bool isEdited() const override;
    void markSaved() override;
    void markEdited() override;
    void clearUndo() override;
    bool isBusy() const override;
    void finishPendingChanges() override;

private:
    std::unique_ptr<Document> document_;
    std::unique_ptr<UndoEventGrouping> grouping_;
    Observation editedObservation_;
    Observation busyObservation_;
    WindowFactory windowFactory_;
};

}  // namespace tavrik
