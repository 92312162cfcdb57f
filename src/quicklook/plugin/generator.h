#pragma once

// The working half of the preview plug-in: one thumbnail or preview request
// drawn from a document file through the model's SVG and the SVG view.

#include <string>
#include <string_view>

#include "quicklook/platform/ql_platform.h"

namespace tavrik {
class Tavrik;
}

namespace tavrik::ql {

// The longer side of a preview, in points.
inline constexpr double kPreviewLongerSide = 960;
// A thumbnail reads at most this many tiles of a document.
inline constexpr size_t kThumbnailTileLimit = 10000;
// The preview of a document of more tiles than a thumbnail reads is drawn as
// a picture of this many pixels per point: such a drawing's tiles are a pixel
// or two each.
inline constexpr double kPicturePixelsPerPoint = 2;
// A thumbnail given a vector context (it asks for a bitmap) is drawn as a
// picture too, of one pixel per point: its size is asked in pixels and it is
// shown at that size.
inline constexpr double kThumbnailPixelsPerPoint = 1;

// The preview's size for a drawing of the given size: the longer side 960,
// the aspect ratio kept; a value that is not a number takes the second branch.
Size previewSize(double width, double height);

// Document text with at most `limit` tile lines: after the header line,
// lines holding ": " are settings and always kept, the others are tiles.
std::string limitTiles(std::string_view text, size_t limit);

// Reads document text into a fresh model as a request does: a thumbnail
// takes at most kThumbnailTileLimit tiles; the outer line gets the width the
// SVG export gives it.
void readDocument(Tavrik& model, std::string_view text, RequestKind kind);

// Runs one request; `maxSize` is used for a thumbnail only. Always answers 0.
int32_t generate(RequestKind kind, Request& request, const char* url, Size maxSize);

}  // namespace tavrik::ql
