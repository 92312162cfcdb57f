#include "quicklook/plugin/generator.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "document/document.h"
#include "document/document_file.h"
#include "document/line_widths.h"
#include "document/tavrik.h"
#include "quicklook/plugin/svg_view.h"
#include "tiling/catalogue.h"

namespace tavrik::ql {

namespace {

// Requests share the figures' lazily filled caches, so they run one at a
// time; the table itself is built once, before the first.
std::once_flag tableBuilt;
std::mutex requestMutex;

bool validUTF8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = uint8_t(s[i]);
        size_t length;
        uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto d = uint8_t(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = code << 6 | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

// The file's text, or the reason it cannot be read.
std::optional<std::string> readText(const char* path, std::string& error) {
    if (!path) {
        error = "no file given";
        return std::nullopt;
    }
    const auto failed = [&](const std::string& reason) {
        error = std::string("“") + path + "”: " + reason;
        return std::nullopt;
    };
    // As the program opens a document: only a regular file, without waiting on a pipe.
    DocumentFile file = readDocumentFile(path);
    if (file.outcome != DocumentFile::Outcome::read) return failed(file.reason);
    if (!validUTF8(file.data)) return failed("not UTF-8 text");
    return std::move(file.data);
}

bool drawable(Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}

}  // namespace

Size previewSize(double w, double h) {
    if (w > h) return {kPreviewLongerSide, h * kPreviewLongerSide / w};
    return {w * kPreviewLongerSide / h, kPreviewLongerSide};
}

std::string limitTiles(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit * 64 + 4096));
    bool header = true;
    size_t tiles = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        text.remove_prefix(line.size());
        bool keep = true;
        if (header) {
            header = line.substr(0, 6) != "Tavrik";
        } else if (line.find(": ") == std::string_view::npos) {
            keep = tiles < limit;
            ++tiles;
        }
        if (keep) out += line;
    }
    return out;
}

void readDocument(Tavrik& model, std::string_view text, RequestKind kind) {
    if (kind == RequestKind::thumbnail)
        model.read(limitTiles(text, kThumbnailTileLimit));
    else
        model.read(text);
    // The outer line as the SVG export draws it in the double-line modes.
    model.outerLineWidth = totalLineWidth(model.settings);
}

namespace {

int32_t draw(RequestKind kind, Request& request, const char* url, Size maxSize) {
    const bool thumbnail = kind == RequestKind::thumbnail;
    std::string error;
    const std::optional<std::string> text = readText(url, error);
    if (!text) {
        std::fprintf(stderr, "Error opening the file: %s\n", error.c_str());
        return 0;
    }
    // What the program refuses to open gets no picture either: a blank one
    // would stand for the file in a file manager as if it were a drawing.
    if (const ReadRefusal refusal = checkDocumentData(*text); refusal != ReadRefusal::none) {
        std::fprintf(stderr, "Error opening the file: “%s”: %s\n", url, refusalReason(refusal).c_str());
        return 0;
    }
    std::call_once(tableBuilt, [] { figures(); });
    std::lock_guard lock(requestMutex);

    // Each test for cancellation ends the request at once, so a host that
    // reports it only once still gets nothing drawn.
    auto model = std::make_unique<Tavrik>();
    if (request.isCancelled()) return 0;
    readDocument(*model, *text, kind);
    if (request.isCancelled()) return 0;
    const std::string svg = model->svg();
    const Rect drawing = model->bounds;
    const bool asPicture = thumbnail || model->shapes.size() > kThumbnailTileLimit;
    // Everything drawn is in the SVG now. A thumbnail's model (a few
    // thousand tiles at most) is let go on a thread of its own while the SVG
    // is read and drawn, and is gone before the request ends; a preview's,
    // which can be a large document, goes first, so that the two are never
    // held together.
    std::jthread release;
    if (thumbnail) {
        try {
            release = std::jthread([doomed = std::move(model)]() mutable { doomed.reset(); });
        } catch (const std::system_error&) {
        }
    }
    model.reset();
    if (request.isCancelled()) return 0;

    const Size size = thumbnail ? maxSize : previewSize(drawing.size.width, drawing.size.height);
    // A size that is not a positive number (an "inf" rotation, a host asking
    // for nothing) has nothing to draw into.
    if (!drawable(size)) return 0;

    SvgView view(QRectF(0, 0, size.width, size.height));
    view.mainFrame().frameView().setAllowsScrolling(false);
    // The text is read where it is, not copied: it outlives the load.
    view.mainFrame().loadData(QByteArray::fromRawData(svg.data(), qsizetype(svg.size())), "image/svg+xml", "UTF-8", nullptr);
    while (view.isLoading()) {
        RunLoop::current().runInMode(0, true);
        if (request.isCancelled()) return 0;
    }

    // A vector context is asked for; the host may give a bitmap one instead
    // (ours does for thumbnails), which is then drawn into directly.
    std::unique_ptr<Context> context = request.createContext(size, false, nullptr);
    if (!context) return 0;
    {
        GraphicsContext graphics(*context, view.isFlipped());
        if (asPicture && !context->isBitmap())
            view.displayRectAsPicture(view.bounds(), graphics, thumbnail ? kThumbnailPixelsPerPoint : kPicturePixelsPerPoint);
        else
            view.displayRectIgnoringOpacity(view.bounds(), graphics);
    }
    request.flushContext(*context);
    return 0;
}

}  // namespace

int32_t generate(RequestKind kind, Request& request, const char* url, Size maxSize) {
    // Nothing may leave through the plug-in's C entry points: a document too
    // large for memory draws nothing and says so.
    try {
        return draw(kind, request, url, maxSize);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Error opening the file: “%s”: %s\n", url ? url : "", notEnoughMemoryReason());
        return 0;
    }
}

}  // namespace tavrik::ql
