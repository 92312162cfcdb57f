#pragma once

// The program's own copies of its open documents, in the user's state
// folder ($XDG_STATE_HOME, else ~/.local/state, then the application's
// name). Each running program has one session folder there, locked while
// it runs; it holds, per document, the version of its file as it was opened
// or last saved with Save (what Revert to Saved goes back to) and the
// autosaved changes of an untitled document. A document's copies go when it
// closes, the session folder when the program ends. A program that did not
// quit leaves its session behind: the next one takes the untitled documents
// back from it and removes the rest, so the folder never grows without
// bound. Copies are written atomically. Main thread only.

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tavrik {

class DocumentCopies {
public:
    DocumentCopies();
    ~DocumentCopies();
    DocumentCopies(const DocumentCopies&) = delete;
    DocumentCopies& operator=(const DocumentCopies&) = delete;

    // The folder of this application's copies.
    static QString location();

    // A name for one document's copies, unique in this session, and the
    // names of its two copies.
    QString newName();
    static QString keptVersion(const QString& id) { return QStringLiteral("kept-") + id; }
    static QString untitledChanges(const QString& id) { return QStringLiteral("untitled-") + id; }
    // Writes a copy; false with the reason when the folder or the copy
    // cannot be written. The session folder is made on the first write.
    bool write(const QString& name, const QByteArray& data, QString* reason);
    std::optional<QByteArray> read(const QString& name, QString* reason) const;
    void remove(const QString& name);
    bool exists(const QString& name) const;
    // Where this session keeps its copies ("" before the first write).
    QString sessionPath() const { return session_; }

    // An untitled document that a program which did not quit had autosaved.
    struct LeftBehind {
        QString path;  // of the copy, removed once the document is taken over
        QByteArray data;
        QString failure;  // why it could not be read, when it could not
    };
    // Locks the sessions whose program has ended and answers their untitled
    // copies, oldest session first; everything else in them is removed.
    // finishRecovery() then removes what was taken over and unlocks them.
    std::vector<LeftBehind> leftBehind();
    // `taken` are the copies now held by documents of this session; the
    // others stay for the next start.
    void finishRecovery(const std::vector<QString>& taken);

private:
    bool ensureSession(QString* reason);
    QString pathOf(const QString& name) const;

    QString root_;     // location()/sessions
    QString id_;       // this session's folder and lock name
    QString session_;  // root_/id_, once made
    std::unique_ptr<QLockFile> lock_;
    int nextName_ = 0;
    struct Stale {
        QString folder;
        std::unique_ptr<QLockFile> lock;
    };
    std::vector<Stale> stale_;
};

}  // namespace tavrik
