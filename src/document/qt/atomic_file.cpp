/*
 * Replaces a file's contents in one step. The final target is resolved first, and the names of the
 * temporary file, the folder and the leftovers all derive from it. The order is create, set
 * permissions, write, sync, close, rename; a failure after the create removes the temporary file
 * and returns the system's reason. The temporary file must be in the target's own folder, because
 * a rename cannot cross file systems. Leftovers are cleared last, and only after a successful
 * write.
 */
#include "document/qt/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace tavrik {

namespace {

// Shared by the name maker, the leftover test and temporaryNamePattern. If they disagreed,
// leftovers would no longer be recognised.
constexpr int kRandomLength = 6;
// A leftover this young may be another program's write still going on.
constexpr time_t kLeftoverAge = 60;

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The file the bytes end up in: a link's final target, else the path itself.
QString finalTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty()) return canonical;
    }
    return info.absoluteFilePath();
}

// For the target "plan.tavrik" this gives ".plan.tavrik.tmp-"; the leading dot hides the file.
QString prefixFor(const QString& target) {
    return QStringLiteral(".") + QFileInfo(target).fileName() + QStringLiteral(".tmp-");
}

QString randomPart() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    // sizeof counts the closing zero, so the bound is 63 - 1 = 62 and the index runs from 0 to 61.
    for (int i = 0; i < kRandomLength; ++i)
        out += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return out;
}

bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // write may take fewer bytes than it was given, so the loop goes on from where it stopped.
        // A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Our own temporary files for this target that a killed program left behind.
void removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QString prefix = prefixFor(target);
    const QDir folder = info.absoluteDir();
    const time_t now = std::time(nullptr);
    for (const QString& name : folder.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        // For the target "a" the prefix ".a.tmp-" has 7 characters, so only names of 13 characters
        // go on to the next test.
        if (name.size() != prefix.size() + kRandomLength) continue;
        bool ours = true;
        for (qsizetype i = prefix.size(); i < name.size(); ++i)
            ours = ours && name[i].isLetterOrNumber() && name[i].unicode() < 128;
        if (!ours) continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat st;
        // lstat does not follow links, so a link of that name is passed over, as is a file of
        // another user.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // A file changed 59 seconds ago stays, one of 60 seconds goes. A time in the future gives
        // a negative age and stays too.
        if (now - st.st_mtim.tv_sec < kLeftoverAge) continue;
        ::unlink(path.constData());
    }
}

}  // namespace

QString temporaryNamePattern(const QString& path) {
    const QString target = finalTarget(path);
    return QFileInfo(target).absoluteDir().filePath(prefixFor(target) + QString(kRandomLength, QLatin1Char('X')));
}

AtomicWrite writeFileAtomically(const QString& path, const QByteArray& data) {
    AtomicWrite out;
    const QString target = finalTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    const auto fail = [&](int error) {
        out.reason = systemReason(error);
        return out;
    };

    struct stat existing;
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    // A file its owner made read-only is not replaced behind their back.
    if (exists && ::access(targetName.constData(), W_OK) != 0) return fail(errno);

    const QDir folder = QFileInfo(target).absoluteDir();
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(folder.filePath(prefixFor(target) + randomPart()));
        // O_EXCL makes the open fail when the name is taken, so no existing file is overwritten.
        // Only that failure leads to another random name; any other ends the write.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errno);
    }
    if (fd < 0) return fail(EEXIST);
    // The caller reads errno into `error` before this runs, so the close and unlink here cannot
    // change the reason reported.
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(error);
    };
    if (exists) (void)::fchmod(fd, existing.st_mode & 07777);  // not the owner: the default stays
    errno = 0;
    if (!writeAll(fd, data)) return abandon(errno);
    // On the disk before the rename, so that a crash leaves the old file or the new one.
    if (::fsync(fd) != 0) return abandon(errno);
    // Does not go through abandon, which would close the same descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(error);
    }
    if (::rename(temporary.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(error);
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(QFile::encodeName(folder.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    // The new file is in place once the rename has succeeded, so a folder that cannot be synced
    // does not turn the result into a failure.
    out.written = true;
    // Taken from the target after the rename, so that a later comparison can tell this write from
    // another program's.
    out.stamp = fileStamp(targetName.toStdString());
    removeLeftovers(target);
    return out;
}

}  // namespace tavrik
