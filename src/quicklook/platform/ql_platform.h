#pragma once

// Our stand-ins for the services a preview plug-in is loaded into: UUIDs,
// the registry of plug-in instances per factory, a run loop per thread,
// thumbnail and preview requests with their drawing contexts, and a graphics
// context that a view draws into. They live in a shared library of their own
// that both the host and the plug-in link, as a platform framework would, so
// the plug-in never binds a symbol of its host.

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#define TAVRIK_QL_PLATFORM_API __attribute__((visibility("default")))

namespace tavrik::ql {

// ---- UUIDs ------------------------------------------------------------------

// The sixteen bytes of a UUID, passed by value across the plug-in interface.
struct UUIDBytes {
    uint8_t byte[16];
};

// A reference-counted UUID. Constants made from bytes are uniqued and never
// freed; created ones start with a count of 1.
struct UUID {
    UUIDBytes bytes;
    bool constant = false;
    mutable std::atomic<int32_t> references{1};
};
using UUIDRef = const UUID*;

TAVRIK_QL_PLATFORM_API UUIDRef uuidGetConstantUUIDWithBytes(const UUIDBytes& bytes);
TAVRIK_QL_PLATFORM_API UUIDRef uuidCreateFromBytes(const UUIDBytes& bytes);
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in either case; null for any other text.
TAVRIK_QL_PLATFORM_API UUIDRef uuidCreateFromString(std::string_view text);
TAVRIK_QL_PLATFORM_API std::string uuidString(UUIDRef uuid);  // upper case
TAVRIK_QL_PLATFORM_API bool uuidEqual(UUIDRef a, UUIDRef b);  // by bytes; false when either is null
TAVRIK_QL_PLATFORM_API UUIDRef retain(UUIDRef uuid);
TAVRIK_QL_PLATFORM_API void release(UUIDRef uuid);
// UUIDs made by uuidCreate… and not yet released (for leak checks).
TAVRIK_QL_PLATFORM_API long liveUUIDCount();

// ---- the instance registry --------------------------------------------------

TAVRIK_QL_PLATFORM_API void plugInAddInstanceForFactory(UUIDRef factory);
TAVRIK_QL_PLATFORM_API void plugInRemoveInstanceForFactory(UUIDRef factory);
// Registered instances of one factory, or of all factories with null.
TAVRIK_QL_PLATFORM_API long plugInInstanceCount(UUIDRef factory = nullptr);

// ---- the run loop -----------------------------------------------------------

enum class RunLoopResult { finished, handledSource, timedOut };

// One per thread; sources are functions run once, in the order they were added.
class TAVRIK_QL_PLATFORM_API RunLoop {
public:
    static RunLoop& current();
    void addSource(std::function<void()> source);
    // Runs pending sources until `seconds` have passed; with
    // `returnAfterSourceHandled`, returns after the first. `finished` when
    // nothing was pending.
    RunLoopResult runInMode(double seconds, bool returnAfterSourceHandled);
    size_t pendingSources() const { return sources_.size(); }

private:
    std::deque<std::function<void()>> sources_;
};

// ---- drawing contexts -------------------------------------------------------

struct Size {
    double width, height;
};

// A vector context records into a picture; a bitmap context draws into an
// image of its size rounded up to whole pixels, transparent to begin with,
// its points stretched over them. Its coordinates have their origin at the
// bottom left, y up, in points.
class TAVRIK_QL_PLATFORM_API Context {
public:
    Context(Size size, bool isBitmap);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    Size size() const { return size_; }
    bool isBitmap() const { return isBitmap_; }
    QPainter& painter() { return painter_; }
    // Ends drawing and hands over what was drawn: the picture of a vector
    // context, the image of a bitmap one.
    QPicture finish();
    QImage finishBitmap();

private:
    Size size_;
    bool isBitmap_;
    QPicture picture_;
    QImage bitmap_;
    QPainter painter_;
};

// A graphics context made around a request's context: `flipped` says that
// whoever draws into it expects y down with the origin at the top left.
class TAVRIK_QL_PLATFORM_API GraphicsContext {
public:
    GraphicsContext(Context& context, bool flipped);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;
    bool isFlipped() const { return flipped_; }
    bool isBitmap() const { return context_.isBitmap(); }
    QPainter& painter() { return context_.painter(); }

private:
    Context& context_;
    bool flipped_;
};

// ---- requests ---------------------------------------------------------------

// What a request answers with: what was drawn (the picture of a vector
// context, the image of a bitmap one) and the context it was drawn in.
struct FlushedResult {
    QPicture picture;
    Size size;
    bool isBitmap;
    QImage bitmap;  // premultiplied, of `size` rounded up to whole pixels
};

enum class RequestKind { thumbnail, preview };

// One thumbnail or preview request. The host says when it has given up
// (a cancellation callback) and how contexts are made (a context factory,
// by default a vector context of the asked size); the plug-in creates a
// context, draws, and flushes it back.
class TAVRIK_QL_PLATFORM_API Request {
public:
    using CancellationCallback = std::function<bool()>;
    using ContextFactory = std::function<std::unique_ptr<Context>(Size size, bool isBitmap)>;

    Request(RequestKind kind, std::string fileURL, Size maxSize = {0, 0});
    RequestKind kind() const { return kind_; }
    const std::string& fileURL() const { return fileURL_; }
    Size maxSize() const { return maxSize_; }

    void setCancellationCallback(CancellationCallback callback) { cancelled_ = std::move(callback); }
    void setContextFactory(ContextFactory factory) { factory_ = std::move(factory); }

    bool isCancelled();
    std::unique_ptr<Context> createContext(Size size, bool isBitmap, const void* properties);
    void flushContext(Context& context);

    const std::optional<FlushedResult>& result() const { return result_; }
    int cancellationChecks() const { return checks_; }
    int contextsCreated() const { return contexts_; }

private:
    RequestKind kind_;
    std::string fileURL_;
    Size maxSize_;
    CancellationCallback cancelled_;
    ContextFactory factory_;
    std::optional<FlushedResult> result_;
    int checks_ = 0;
    int contexts_ = 0;
};

using ThumbnailRequestRef = Request*;
using PreviewRequestRef = Request*;

}  // namespace tavrik::ql
