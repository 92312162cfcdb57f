/*
 * Keeps the state that host and plug-in share: UUID constants and the number of created UUIDs
 * still alive, instance counts per factory, and a queue of sources for each thread. A request
 * makes its context through its factory, drawing goes through that context's painter, often inside
 * a GraphicsContext, and flushContext ends the painter and stores the outcome in the request. UUID
 * counts are atomic, and the constants and the registry are locked. Requests, contexts and run
 * loops have no lock of their own, so two threads must not use one at once.
 */
#include "quicklook/platform/ql_platform.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace tavrik::ql {

// ---- UUIDs ------------------------------------------------------------------

namespace {

// Constants are left out, since they are never freed and would look like leaks.
std::atomic<long> liveUUIDs{0};

bool lessBytes(const UUIDBytes& a, const UUIDBytes& b) { return std::memcmp(a.byte, b.byte, 16) < 0; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

UUIDRef uuidGetConstantUUIDWithBytes(const UUIDBytes& bytes) {
    struct Less {
        bool operator()(const UUIDBytes& a, const UUIDBytes& b) const { return lessBytes(a, b); }
    };
    static std::mutex mutex;
    static auto* constants = new std::map<UUIDBytes, UUID*, Less>;  // lives for the whole process
    std::lock_guard lock(mutex);
    // A new key gets a null pointer here, which tells the first call from a repeat. Equal bytes
    // therefore give the same pointer every time.
    auto& slot = (*constants)[bytes];
    if (!slot) {
        slot = new UUID;
        slot->bytes = bytes;
        slot->constant = true;
    }
    return slot;
}

UUIDRef uuidCreateFromBytes(const UUIDBytes& bytes) {
    auto* uuid = new UUID;
    uuid->bytes = bytes;
    liveUUIDs.fetch_add(1, std::memory_order_relaxed);
    return uuid;
}

UUIDRef uuidCreateFromString(std::string_view text) {
    // 8-4-4-4-12 hexadecimal digits.
    static constexpr size_t kDashes[] = {8, 13, 18, 23};
    if (text.size() != 36) return nullptr;
    UUIDBytes bytes{};
    size_t out = 0;
    for (size_t i = 0; i < text.size();) {
        if (i == kDashes[0] || i == kDashes[1] || i == kDashes[2] || i == kDashes[3]) {
            if (text[i] != '-') return nullptr;
            ++i;
            continue;
        }
        // Digits are taken in whole pairs: i goes 0, 2, 4, 6, meets the dash at 8 and goes on at
        // 9. The last pair is 34 and 35, so with the length checked above i + 1 stays inside the
        // text.
        const int high = hexValue(text[i]), low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return nullptr;
        bytes.byte[out++] = uint8_t(high << 4 | low);
        i += 2;
    }
    return uuidCreateFromBytes(bytes);
}

std::string uuidString(UUIDRef uuid) {
    if (!uuid) return {};
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // Groups of 4, 2, 2, 2 and 6 bytes give the 8-4-4-4-12 digits that uuidCreateFromString
        // reads back.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += kDigits[uuid->bytes.byte[i] >> 4];
        s += kDigits[uuid->bytes.byte[i] & 15];
    }
    return s;
}

bool uuidEqual(UUIDRef a, UUIDRef b) { return a && b && std::memcmp(a->bytes.byte, b->bytes.byte, 16) == 0; }

UUIDRef retain(UUIDRef uuid) {
    // Relaxed order is enough, because the caller already holds a reference that keeps the UUID
    // alive.
    if (uuid && !uuid->constant) uuid->references.fetch_add(1, std::memory_order_relaxed);
    return uuid;
}

void release(UUIDRef uuid) {
    if (!uuid || uuid->constant) return;
    // fetch_sub returns the count before the subtraction, so 1 means the last reference went. The
    // acquire-release order puts other threads' use of the UUID before the delete.
    if (uuid->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        liveUUIDs.fetch_sub(1, std::memory_order_relaxed);
        delete uuid;
    }
}

long liveUUIDCount() { return liveUUIDs.load(std::memory_order_relaxed); }

// ---- the instance registry --------------------------------------------------

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<UUIDBytes, long>> counts;  // few factories: a list is enough

    // The caller must hold the mutex for as long as it uses the pointer, which a growing vector
    // would also invalidate.
    long* find(const UUIDBytes& bytes) {
        for (auto& [key, count] : counts)
            if (std::memcmp(key.byte, bytes.byte, 16) == 0) return &count;
        return nullptr;
    }
};

Registry& registry() {
    static auto* r = new Registry;  // lives for the whole process
    return *r;
}

}  // namespace

void plugInAddInstanceForFactory(UUIDRef factory) {
    if (!factory) return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (long* count = r.find(factory->bytes))
        ++*count;
    else
        r.counts.emplace_back(factory->bytes, 1);
}

void plugInRemoveInstanceForFactory(UUIDRef factory) {
    if (!factory) return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // An entry that falls to 0 stays in the list, and a factory that was never added is ignored.
    if (long* count = r.find(factory->bytes)) --*count;
}

long plugInInstanceCount(UUIDRef factory) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (factory) {
        const long* count = r.find(factory->bytes);
        return count ? *count : 0;
    }
    long total = 0;
    for (const auto& entry : r.counts) total += entry.second;
    return total;
}

// ---- the run loop -----------------------------------------------------------

RunLoop& RunLoop::current() {
    thread_local RunLoop loop;
    return loop;
}

void RunLoop::addSource(std::function<void()> source) { sources_.push_back(std::move(source)); }

RunLoopResult RunLoop::runInMode(double seconds, bool returnAfterSourceHandled) {
    if (sources_.empty()) return RunLoopResult::finished;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The deadline is looked at only between sources, so one source runs even when `seconds` is 0,
    // and a slow one can overrun. With three pending, 0 seconds and no early return, the first
    // runs and the result is timedOut.
    do {
        // Taken off the queue before it runs, so that a source may add others to this loop while
        // running.
        auto source = std::move(sources_.front());
        sources_.pop_front();
        source();
        if (returnAfterSourceHandled) return RunLoopResult::handledSource;
    } while (!sources_.empty() && std::chrono::steady_clock::now() < deadline);
    return sources_.empty() ? RunLoopResult::finished : RunLoopResult::timedOut;
}

// ---- drawing contexts -------------------------------------------------------

Context::Context(Size size, bool isBitmap) : size_(size), isBitmap_(isBitmap) {
    // A size that is no positive number of pixels has no pixels: a bitmap
    // context then gets no image, and so a painter that draws nothing.
    const auto whole = [](double side) {
        // The range is tested before the cast to int, and NaN fails it too: 100.2 gives 101, while
        // -5 and infinity give 0.
        return side > 0 && side <= double(std::numeric_limits<int>::max()) ? int(std::ceil(side)) : 0;
    };
    const QSize pixels(whole(size.width), whole(size.height));
    if (isBitmap) {
        if (!pixels.isEmpty()) {
            bitmap_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            bitmap_.fill(Qt::transparent);
        }
        // Also null when QImage could not allocate the pixels. The painter then stays inactive,
        // which the GraphicsContext checks for.
        if (bitmap_.isNull()) return;
        painter_.begin(&bitmap_);
        // A width of 50.5 points gets 51 pixels and a scale of 51 / 50.5, so the drawing reaches
        // the image's edge.
        painter_.scale(pixels.width() / size.width, pixels.height() / size.height);
    } else {
        picture_.setBoundingRect(QRect(QPoint(0, 0), pixels));
        painter_.begin(&picture_);
    }
    painter_.setRenderHint(QPainter::Antialiasing);
    // Origin at the bottom left, y up.
    painter_.translate(0, size.height);
    // The call made last applies first, so y becomes height - y: at height 100, y = 0 lands on
    // 100, the bottom edge.
    painter_.scale(1, -1);
}

Context::~Context() {
    if (painter_.isActive()) painter_.end();
}

QPicture Context::finish() {
    // The painter has to end before the picture is handed over, as the recording is complete only
    // then.
    if (painter_.isActive()) painter_.end();
    return picture_;
}

QImage Context::finishBitmap() {
    if (painter_.isActive()) painter_.end();
    return bitmap_;
}

GraphicsContext::GraphicsContext(Context& context, bool flipped) : context_(context), flipped_(flipped) {
    QPainter& p = context_.painter();
    if (!p.isActive()) return;  // a context with nothing to draw into
    p.save();
    // Undoes the context's own flip: at height 100, y = 0 becomes 100 here and 0 again in the
    // context, the top edge.
    if (flipped_) {
        p.translate(0, context_.size().height);
        p.scale(1, -1);
    }
}

GraphicsContext::~GraphicsContext() {
    // Pairs with the save in the constructor, so this object should go before the context is
    // flushed; once the painter has ended, nothing is restored.
    if (context_.painter().isActive()) context_.painter().restore();
}

// ---- requests ---------------------------------------------------------------

Request::Request(RequestKind kind, std::string fileURL, Size maxSize)
    : kind_(kind), fileURL_(std::move(fileURL)), maxSize_(maxSize) {
    // The host shows a thumbnail as pixels: its context is a bitmap whatever
    // kind is asked, so that nothing is recorded only to be drawn again.
    factory_ = [thumbnail = kind == RequestKind::thumbnail](Size size, bool isBitmap) {
        return std::make_unique<Context>(size, isBitmap || thumbnail);
    };
}

bool Request::isCancelled() {
    ++checks_;
    return cancelled_ && cancelled_();
}

std::unique_ptr<Context> Request::createContext(Size size, bool isBitmap, const void* /*properties*/) {
    ++contexts_;
    return factory_ ? factory_(size, isBitmap) : nullptr;
}

void Request::flushContext(Context& context) {
    // Braced initialisers run left to right: finish() ends the painter, and finishBitmap() then
    // only returns the image. A vector context leaves the image null, a bitmap one the picture
    // empty. A second flush replaces the first result.
    result_ = FlushedResult{context.finish(), context.size(), context.isBitmap(), context.finishBitmap()};
}

}  // namespace tavrik::ql
