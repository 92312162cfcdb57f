/*
 * Works out names, types and sizes for exported pictures by plain arithmetic on its arguments,
 * with no state kept between calls. The bitmap sizing functions first turn away unusable numbers
 * with an empty optional, then scale down by shrinkFactor, round up to whole pixels and trim what
 * rounding added. A scale from exportScaleFor can go into exportSizeForScale, and both sizing
 * functions keep to the same pixel limit.
 */
#include "document/export_geometry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tavrik {

namespace {

bool finite(double v) { return std::isfinite(v); }
bool usableSide(double v) { return finite(v) && v > 0; }

// The factor that brings w by h down to the pixel limit; taken side by side
// so that a product too large for a double does not overflow.
double shrinkFactor(double w, double h) { return std::sqrt(kMaxBitmapPixels / w) * std::sqrt(1 / h); }

}  // namespace

ExportFileFormat exportFileFormat(int64_t userDefault) {
    return userDefault == 1 ? ExportFileFormat::jpeg : ExportFileFormat::png;
}

std::string_view exportExtension(ExportFileFormat format) { return format == ExportFileFormat::jpeg ? "jpg" : "png"; }

BitmapType bitmapType(ExportFileFormat format, bool exportAlpha) {
    if (format != ExportFileFormat::jpeg) return BitmapType::png;
    return exportAlpha ? BitmapType::jpeg2000 : BitmapType::jpeg;
}

std::optional<std::string> siblingPath(std::string_view documentPath, std::string_view extension) {
    if (documentPath.empty()) return std::nullopt;
    std::filesystem::path path{std::string(documentPath)};
    // A path ending in a separator has no filename part, and replacing its extension would make a
    // file named by the extension alone.
    if (!path.has_filename()) return std::nullopt;  // a folder, not a document
    path.replace_extension(std::string(extension));
    std::string sibling = path.string();
    if (sibling == documentPath) return std::nullopt;
    return sibling;
}

std::optional<ExportFrame> exportFrame(const Rect& pageBounds, double scale, double width, double height) {
    if (!finite(pageBounds.origin.x) || !finite(pageBounds.origin.y)) return std::nullopt;
    if (!usableSide(pageBounds.size.width) || !usableSide(pageBounds.size.height)) return std::nullopt;
    if (!usableSide(scale) || !usableSide(width) || !usableSide(height)) return std::nullopt;
    // Shrink window and scale together when the bitmap would be too large.
    if (std::ceil(width) * std::ceil(height) > kMaxBitmapPixels) {
        const double k = shrinkFactor(width, height);
        width *= k;
        height *= k;
        scale *= k;
    }
    ExportFrame out;
    out.scale = scale;
    // Half the difference between scaled page and window goes to each side. A page 100 wide at x =
    // 0, scale 2 and width 300 give (200 - 300) / 2 = -50, so the window runs from -50 to 250.
    out.frame = {{pageBounds.origin.x * scale + (pageBounds.size.width * scale - width) * 0.5,
                  pageBounds.origin.y * scale + (pageBounds.size.height * scale - height) * 0.5},
                 {width, height}};
    // Finite inputs can still overflow when multiplied by the scale.
    if (!finite(out.frame.origin.x) || !finite(out.frame.origin.y)) return std::nullopt;
    out.pixelWidth = int(std::max(1.0, std::ceil(width)));
    out.pixelHeight = int(std::max(1.0, std::ceil(height)));
    // The product is taken in double because two ints could overflow. Asked for 30000 by 10000,
    // the shrunk size rounds up to 28378 by 9460, and three steps bring the width to 28375. Taking
    // from the longer side loses the fewest pixels per step.
    while (double(out.pixelWidth) * out.pixelHeight > kMaxBitmapPixels) {
        // Rounding up may still cross the limit by a row or column.
        if (out.pixelWidth >= out.pixelHeight) --out.pixelWidth;
        else --out.pixelHeight;
    }
    return out;
}

std::optional<PixelSize> exportSizeForScale(const Size& page, double scale) {
    if (!usableSide(page.width) || !usableSide(page.height) || !usableSide(scale)) return std::nullopt;
    double w = page.width * scale, h = page.height * scale;
    if (!finite(w) || !finite(h) || std::ceil(w) * std::ceil(h) > kMaxBitmapPixels) {
        // The scale at which the page has exactly the most pixels allowed.
        const double k = shrinkFactor(page.width, page.height);
        // Starts again from the page, since w or h may already be infinite; k replaces the scale
        // here.
        w = page.width * k;
        h = page.height * k;
    }
    PixelSize out{int64_t(std::max(1.0, std::ceil(w))), int64_t(std::max(1.0, std::ceil(h)))};
    while (double(out.width) * double(out.height) > kMaxBitmapPixels) {
        if (out.width >= out.height) --out.width;
        else --out.height;
    }
    return out;
}

// Zero or negative pixels pass through as a zero or negative scale, which exportSizeForScale then
// refuses.
std::optional<double> exportScaleFor(double pixels, double pageLength) {
    if (!finite(pixels) || !usableSide(pageLength)) return std::nullopt;
    const double s = pixels / pageLength;
    if (!finite(s)) return std::nullopt;
    return s;
}

ShareFrame shareFrame(const Rect& r) {
    const double margin = 20;
    const double w = r.size.width + 2 * margin, h = r.size.height + 2 * margin;
    ShareFrame out;
    // The tighter side decides, so the proportions stay. An extent of 472 by 216 at the origin
    // becomes 512 by 256 with margins: the scale is min(2, 4) = 2 and the frame starts at (-40,
    // -296).
    out.scale = std::min(kSharePictureSize / w, kSharePictureSize / h);
    const double s = out.scale;
    out.frame = {{s * (r.origin.x - margin) + (s * w - kSharePictureSize) / 2,
                  s * (r.origin.y - margin) + (s * h - kSharePictureSize) / 2},
                 {kSharePictureSize, kSharePictureSize}};
    return out;
}

}  // namespace tavrik
