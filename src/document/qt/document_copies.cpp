/*
 * Keeps copies of open documents in a session folder for each running program and takes back
 * untitled ones from sessions whose program has ended. A lock file beside the session folder
 * decides who owns it: ensureSession() takes this program's lock before making the folder, and
 * leftBehind() treats a session as abandoned only when it can take the lock itself. Locks won
 * there are held in stale_ until finishRecovery() or the destructor, so that a second instance
 * cannot collect the same documents meanwhile. session_ stays empty until the first write, which
 * the other methods read as having no copies.
 */
#include "document/qt/document_copies.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "document/document_file.h"
#include "document/qt/atomic_file.h"

namespace tavrik {

namespace {

// Must match the prefix that untitledChanges() puts on its names: leftBehind() deletes files in an
// abandoned session that lack it.
const QString kUntitledPrefix = QStringLiteral("untitled-");
const QString kSuffix = QStringLiteral(".tavrik");
const QString kLockSuffix = QStringLiteral(".lock");

std::unique_ptr<QLockFile> lockFor(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose program has ended is stale, however old it is.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

QString DocumentCopies::location() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rules call for an absolute path, so a relative value counts as unset.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::home().filePath(QStringLiteral(".local/state"));
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty()) name = QStringLiteral("Tavrik");
    return QDir(base).filePath(name);
}

// The id is the process id and eight hex digits: process 4711 with the random number 0x2a gives
// "4711-0000002a". The random part keeps a reused process id from meeting the folder of an earlier
// session.
DocumentCopies::DocumentCopies()
    : root_(QDir(location()).filePath(QStringLiteral("sessions"))),
      id_(QStringLiteral("%1-%2")
              .arg(QCoreApplication::applicationPid())
              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))) {}

DocumentCopies::~DocumentCopies() {
    // Sessions that finishRecovery() has not dealt with are only unlocked; their files stay for a
    // later start.
    for (auto& s : stale_) s.lock->unlock();
    if (session_.isEmpty()) return;
    // Removed while the lock is still held, or another instance could take the half-removed folder
    // for an abandoned one.
    QDir(session_).removeRecursively();
    lock_->unlock();
}

QString DocumentCopies::newName() { return QString::number(++nextName_); }

QString DocumentCopies::pathOf(const QString& name) const { return QDir(session_).filePath(name + kSuffix); }

bool DocumentCopies::ensureSession(QString* reason) {
    if (!session_.isEmpty()) return true;
    const auto failed = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (!QDir().mkpath(root_)) return failed(QObject::tr("The folder “%1” could not be made.").arg(root_));
    // The lock first: a folder without a held lock reads as left behind.
    auto lock = lockFor(QDir(root_).filePath(id_ + kLockSuffix));
    if (!lock->tryLock(0))
        return failed(QObject::tr("The folder “%1” could not be locked.").arg(root_));
    const QString folder = QDir(root_).filePath(id_);
    if (!QDir().mkpath(folder)) {
        lock->unlock();
        return failed(QObject::tr("The folder “%1” could not be made.").arg(folder));
    }
    // The copies are the user's documents: for their eyes only.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Set only once every step has succeeded, so after a failure session_ is still empty and the
    // next write tries again.
    lock_ = std::move(lock);
    session_ = folder;
    return true;
}

bool DocumentCopies::write(const QString& name, const QByteArray& data, QString* reason) {
    if (!ensureSession(reason)) return false;
    const AtomicWrite written = writeFileAtomically(pathOf(name), data);
    if (!written.written && reason) *reason = written.reason;
    return written.written;
}

std::optional<QByteArray> DocumentCopies::read(const QString& name, QString* reason) const {
    if (session_.isEmpty()) {
        if (reason) *reason = QObject::tr("There is no copy.");
        return std::nullopt;
    }
    DocumentFile file = readDocumentFile(QFile::encodeName(pathOf(name)).toStdString());
    if (file.outcome != DocumentFile::Outcome::read) {
        if (reason) *reason = QString::fromStdString(file.reason);
        return std::nullopt;
    }
    return QByteArray::fromStdString(file.data);
}

void DocumentCopies::remove(const QString& name) {
    if (!session_.isEmpty()) QFile::remove(pathOf(name));
}

bool DocumentCopies::exists(const QString& name) const { return !session_.isEmpty() && QFileInfo::exists(pathOf(name)); }

std::vector<DocumentCopies::LeftBehind> DocumentCopies::leftBehind() {
    std::vector<LeftBehind> out;
    const QDir root(root_);
    if (!root.exists()) return out;
    QStringList ids = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A program that ended between taking its lock and making its folder leaves a lock alone, so
    // ids are gathered from lock files as well.
    for (QString lock : root.entryList({QStringLiteral("*") + kLockSuffix}, QDir::Files | QDir::Hidden)) {
        lock.chop(kLockSuffix.size());
        if (!ids.contains(lock)) ids.append(lock);
    }
    std::stable_sort(ids.begin(), ids.end(), [&root](const QString& a, const QString& b) {
        return QFileInfo(root.filePath(a)).lastModified() < QFileInfo(root.filePath(b)).lastModified();
    });
    for (const QString& id : ids) {
        if (id == id_) continue;
        auto lock = lockFor(root.filePath(id + kLockSuffix));
        if (!lock->tryLock(0)) continue;  // its program is still running
        QDir folder(root.filePath(id));
        bool keeps = false;
        const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names) {
            const QString path = folder.filePath(name);
            if (!name.startsWith(kUntitledPrefix) || !name.endsWith(kSuffix)) {
                QFile::remove(path);  // a version kept for a file that stays where it is
                continue;
            }
            DocumentFile file = readDocumentFile(QFile::encodeName(path).toStdString());
            // One that cannot be read is left for the next start.
            if (file.outcome != DocumentFile::Outcome::read)
                out.push_back({path, {}, QString::fromStdString(file.reason)});
            else
                out.push_back({path, QByteArray::fromStdString(file.data), {}});
            // An unreadable copy counts too, so its folder survives.
            keeps = true;
        }
        // Entries that could not be deleted, and subfolders, keep the session. For a lock without
        // a folder the list is empty, and unlocking then deletes the lock file.
        if (!keeps && folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty()) {
            folder.removeRecursively();
            lock->unlock();
            continue;
        }
        stale_.push_back({folder.absolutePath(), std::move(lock)});
    }
    return out;
}

void DocumentCopies::finishRecovery(const std::vector<QString>& taken) {
    // The copies stay on disk until this point, so a crash during recovery does not lose them.
    for (const QString& path : taken) QFile::remove(path);
    for (auto& s : stale_) {
        QDir folder(s.folder);
        // One copy that was not taken is enough to keep the folder.
        if (folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
            folder.removeRecursively();
        s.lock->unlock();
    }
    stale_.clear();
}

}  // namespace tavrik
