#pragma once

// What the exports beside a document compute without pixels: the sibling
// file's name, the file type a user default asks for, the window of the page
// that a bitmap shows and its size in pixels, and the square of a shared
// picture.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace tavrik {

// The user default "ExportFileFormat": 1 is JPEG, anything else PNG.
enum class ExportFileFormat { png = 0, jpeg = 1 };
ExportFileFormat exportFileFormat(int64_t userDefault);
std::string_view exportExtension(ExportFileFormat format);  // "png" or "jpg"

// What a bitmap export encodes: JPEG asked for with transparency kept is
// JPEG 2000 (in the "jpg" file), since plain JPEG has no alpha.
enum class BitmapType { png, jpeg, jpeg2000 };
BitmapType bitmapType(ExportFileFormat format, bool exportAlpha);

// The document's path with its last extension replaced by `extension`, in the
// same folder ("a.b.tavrik" → "a.b.png"). Nothing for an untitled document
// (empty path), and nothing when the sibling would be the document itself
// (a document "x.svg" exported as SVG).
std::optional<std::string> siblingPath(std::string_view documentPath, std::string_view extension);

// The most pixels a bitmap export or share picture may have.
inline constexpr double kMaxBitmapPixels = 268435456;  // 2^28

// A bitmap export: the rectangle of the scaled drawing it shows (y up), the
// drawing scale and the bitmap's size in pixels.
struct ExportFrame {
    Rect frame;
    double scale = 1;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// The window of `width` by `height` pixels centred on the page bounds scaled
// by `scale`. Nothing for a page or a size that is empty, negative or not
// finite, or a scale that is not positive and finite. A size above 2^28
// pixels is shrunk, with the scale, to fit, so the bitmap shows the same
// picture at a lower resolution.
std::optional<ExportFrame> exportFrame(const Rect& pageBounds, double scale, double width, double height);

// The export size for a scale: the page's width and height times the scale,
// rounded up, each at least 1, and clamped to 2^28 pixels together. Nothing
// for an empty or non-finite page or a scale that is not positive and finite.
struct PixelSize {
    int64_t width = 0;
    int64_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
std::optional<PixelSize> exportSizeForScale(const Size& page, double scale);

// The export scale that gives `pixels` along a page side of `pageLength`
// points; nothing when the side is empty or either value is not finite.
std::optional<double> exportScaleFor(double pixels, double pageLength);

// The shared picture: a square of 1024 points showing the tiling's rotated
// extent with a margin of 20 on every side, centred.
struct ShareFrame {
    double scale = 1;
    Rect frame;
};
inline constexpr double kSharePictureSize = 1024;
ShareFrame shareFrame(const Rect& rotatedExtent);

// The line of text shared beside the picture.
inline constexpr std::string_view kShareText = "I just created this using the Tavrik App.\n#Tavrik";

}  // namespace tavrik
