#pragma once

// What may lie at a document's path without being a file: a named pipe, a
// folder and a link to a device, each with the reason the program gives
// for refusing it.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <vector>

namespace tavrik::testing_support {

struct NonFile {
    QString path;
    const char* reason;
};

// Makes the three in `dir`, the named pipe first; none when one of them
// cannot be made.
inline std::vector<NonFile> makeNonFiles(const QDir& dir) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.tavrik")), folder = dir.filePath(QStringLiteral("folder.tavrik")),
                  zero = dir.filePath(QStringLiteral("zero.tavrik"));
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0 || !QDir().mkpath(folder) ||
        !QFile::link(QStringLiteral("/dev/zero"), zero))
        return {};
    return {
        {fifo, "It is a named pipe, not a file, so it is not a Tavrik document."},
        {folder, "It is a folder, not a file, so it is not a Tavrik document."},
        {zero, "It is a device, not a file, so it is not a Tavrik document."},
    };
}

}  // namespace tavrik::testing_support
