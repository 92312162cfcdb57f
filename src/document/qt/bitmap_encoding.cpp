/*
 * Encodes a picture wholly in memory. PNG and JPEG go through a QBuffer; for JPEG 2000 the pixels
 * are split into one plane per channel, and OpenJPEG writes its output through callbacks into a
 * growing MemoryStream. A failure gives an empty array, and its reason goes to `error` if the
 * caller passed one. The OpenJPEG objects are held by unique_ptr, so the early returns release
 * them.
 */
#include "document/qt/bitmap_encoding.h"

#include <QBuffer>
#include <QImageWriter>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <memory>

#include <openjpeg.h>

namespace tavrik::qt {

namespace {

QByteArray writeWithQt(const QImage& image, const char* format, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        if (error) *error = writer.errorString();
        return {};
    }
    return bytes;
}

// OpenJPEG writes through callbacks; the JP2 box writer seeks back to fill in lengths.
struct MemoryStream {
    QByteArray data;
    qint64 position = 0;
};

// Writes over old bytes where there are some: with 100 bytes held and the position at 8, writing 4
// leaves the size at 100 and moves the position to 12.
OPJ_SIZE_T writeBytes(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    const qint64 end = s->position + qint64(count);
    if (end > s->data.size()) s->data.resize(end);
    std::memcpy(s->data.data() + s->position, buffer, count);
    s->position = end;
    return count;
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    // A move to before the start is refused with -1, the library's sign for a failed skip. A move
    // past the end lengthens the data instead.
    if (s->position + count < 0) return -1;
    s->position += count;
    if (s->position > s->data.size()) s->data.resize(s->position);
    return count;
}

OPJ_BOOL seekBytes(OPJ_OFF_T position, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    if (position < 0) return OPJ_FALSE;
    s->position = position;
    if (s->position > s->data.size()) s->data.resize(s->position);
    return OPJ_TRUE;
}

void noteError(const char* message, void* user) {
    auto* error = static_cast<QString*>(user);
    // Keeps the first message only, as later ones may be mere consequences of it.
    if (error->isEmpty()) *error = QString::fromUtf8(message).trimmed();
}

void ignoreMessage(const char*, void*) {}

// These deleters let unique_ptr release each object with the library's own function.
struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};

}  // namespace

QByteArray encodeBitmap(const QImage& image, BitmapType type, QString* error) {
    switch (type) {
    case BitmapType::png: return writeWithQt(image, "png", error);
    // JPEG has no alpha channel, so the picture is first brought to a format without one.
    case BitmapType::jpeg: return writeWithQt(image.convertToFormat(QImage::Format_RGB32), "jpeg", error);
    case BitmapType::jpeg2000: return encodeJpeg2000(image, error);
    }
    return {};
}

QByteArray encodeJpeg2000(const QImage& source, QString* error) {
    QString message;
    if (source.isNull()) {
        if (error) *error = QStringLiteral("There is no picture to encode.");
        return {};
    }
    const bool alpha = source.hasAlphaChannel();
    // Both formats hold 32-bit QRgb pixels, so one loop can read either. ARGB32 is not
    // premultiplied, so the colour samples are stored at full strength beside the alpha.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int w = image.width(), h = image.height(), n = alpha ? 4 : 3;

    opj_image_cmptparm_t components[4];
    std::memset(components, 0, sizeof components);
    for (int c = 0; c < n; ++c) {
        // A step of 1 in both directions: each component has a sample for each pixel.
        components[c].dx = components[c].dy = 1;
        components[c].w = OPJ_UINT32(w);
        components[c].h = OPJ_UINT32(h);
        components[c].prec = 8;
        components[c].sgnd = 0;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> jp(opj_image_create(OPJ_UINT32(n), components, OPJ_CLRSPC_SRGB));
    if (!jp) {
        if (error) *error = QStringLiteral("The picture is too large to encode.");
        return {};
    }
    jp->x0 = jp->y0 = 0;
    jp->x1 = OPJ_UINT32(w);
    jp->y1 = OPJ_UINT32(h);
    // Marks the fourth component as opacity; otherwise it would be just another channel.
    if (alpha) jp->comps[3].alpha = 1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Computed in size_t because the product can exceed an int: row 50000 of a picture 50000
        // wide starts at 2,500,000,000.
        const size_t base = size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            jp->comps[0].data[base + size_t(x)] = qRed(row[x]);
            jp->comps[1].data[base + size_t(x)] = qGreen(row[x]);
            jp->comps[2].data[base + size_t(x)] = qBlue(row[x]);
            if (alpha) jp->comps[3].data[base + size_t(x)] = qAlpha(row[x]);
        }
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // lossless
    parameters.cp_disto_alloc = 1;
    // Each resolution level halves the picture; small pictures have fewer.
    int levels = 1;
    while (levels < 6 && (std::min(w, h) >> levels) > 0) ++levels;
    // A smaller side of 1000 reaches the limit of 6. A side of 5 gives 3, since 5 >> 2 is 1 and 5
    // >> 3 is 0; a side of 1 gives 1.
    parameters.numresolution = levels;
    // The colour transform works on the first three components, which exist with and without
    // alpha.
    parameters.tcp_mct = n >= 3 ? 1 : 0;

    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_compress(OPJ_CODEC_JP2));
    // The codec keeps a pointer to `message`, which is declared before it and so outlives it.
    opj_set_error_handler(codec.get(), noteError, &message);
    opj_set_warning_handler(codec.get(), ignoreMessage, nullptr);
    opj_set_info_handler(codec.get(), ignoreMessage, nullptr);
    if (!opj_setup_encoder(codec.get(), &parameters, jp.get())) {
        if (error) *error = message.isEmpty() ? QStringLiteral("The JPEG 2000 encoder refused the picture.") : message;
        return {};
    }
    // At least one thread and at most four: a machine with 16 cores uses 4.
    opj_codec_set_threads(codec.get(), std::clamp(QThread::idealThreadCount(), 1, 4));

    MemoryStream memory;
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    opj_stream_set_write_function(stream.get(), writeBytes);
    opj_stream_set_skip_function(stream.get(), skipBytes);
    opj_stream_set_seek_function(stream.get(), seekBytes);
    // No free function is passed, because `memory` is a local variable and not the stream's to
    // release.
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    // The steps must run in this order, and `&&` stops at the first that fails.
    const bool ok = opj_start_compress(codec.get(), jp.get(), stream.get()) && opj_encode(codec.get(), stream.get()) &&
                    opj_end_compress(codec.get(), stream.get());
    stream.reset();  // flushes what is buffered
    if (!ok) {
        if (error) *error = message.isEmpty() ? QStringLiteral("The JPEG 2000 encoder failed.") : message;
        return {};
    }
    return memory.data;
}

}  // namespace tavrik::qt
