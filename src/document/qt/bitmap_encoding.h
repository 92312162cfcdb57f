#pragma once

// The bytes of a bitmap export: PNG and JPEG through Qt's image writers,
// JPEG 2000 (the JP2 file format, lossless) through OpenJPEG. 8 bits per
// sample; alpha is kept when the image has it.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "document/export_geometry.h"

namespace tavrik::qt {

// The encoded file, or an empty array with the reason in `error`.
QByteArray encodeBitmap(const QImage& image, BitmapType type, QString* error = nullptr);
QByteArray encodeJpeg2000(const QImage& image, QString* error = nullptr);

}  // namespace tavrik::qt
