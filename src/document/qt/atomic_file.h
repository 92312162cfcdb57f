#pragma once

// Writing a file so that a crash never leaves half of it: the bytes go to a
// hidden temporary file beside the target (".name.tmp-XXXXXX"), flushed to
// the disk, then renamed over the target. A link is followed, so the link
// stays and its target gets the new bytes; a file that is there keeps its
// permissions, and one that may not be written is not replaced. After a
// write, temporary files of that naming that a killed program left for the
// same target are removed.

#include <QByteArray>
#include <QString>

#include <optional>

#include "document/document_file.h"

namespace tavrik {

struct AtomicWrite {
    bool written = false;
    QString reason;  // why not, when not
    std::optional<FileStamp> stamp;  // of the file written
};

AtomicWrite writeFileAtomically(const QString& path, const QByteArray& data);

// The name a write to `path` gives its temporary file, with "XXXXXX" for the
// random part; for tests that look for leftovers.
QString temporaryNamePattern(const QString& path);

}  // namespace tavrik
