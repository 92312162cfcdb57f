#pragma once

// Reading a document's file whole, as the program and its tools do. Only a
// regular file is read: a folder, a named pipe or a device is refused at
// once, without waiting on it or reading it forever. A file too large for
// memory fails with a reason instead of ending the process. Any thread.

#include <cstdint>
#include <optional>
#include <string>

namespace tavrik {

// What tells one version of a file from another: its modification time and size.
struct FileStamp {
    int64_t modifiedNs = 0;  // since the epoch
    int64_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct DocumentFile {
    enum class Outcome {
        read,
        refused,  // not a regular file: not a Tavrik document
        failed,   // it could not be read (missing, no permission, no memory)
    };
    Outcome outcome = Outcome::failed;
    std::string data;
    // Why it was refused or failed, as a sentence.
    std::string reason;
    // The version that was read.
    FileStamp stamp;
};

DocumentFile readDocumentFile(const std::string& path);

// The stamp of the file at `path` now, links followed; none when nothing is there.
std::optional<FileStamp> fileStamp(const std::string& path);

// The reason given when memory runs out while a document is read.
const char* notEnoughMemoryReason();

}  // namespace tavrik
