/*
 * Exports a small page of a red square and a blue triangle to a temporary folder, then reads the
 * files back and checks bytes, pixels, reported status and revealed paths. The fixture prepares an
 * export source and an in-memory defaults store, which each test changes before it calls the
 * exporters. PNG and JPEG results are read by Qt, while JPEG 2000 goes through a small OpenJPEG
 * decoder that works from memory. Two tests at the end need no fixture: one answers the failure
 * dialog from a timer, the other round-trips images through the JPEG 2000 encoder.
 */
#include "document/qt/exports.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <openjpeg.h>

#include "document/qt/bitmap_encoding.h"
#include "page_fixtures.h"
#include "platform/user_defaults.h"
#include "support/document_fakes.h"

namespace tavrik {
namespace {

using namespace testing_support;
using qt::ExportResult;
using qt::ExportSource;

// Gives an empty array when the file can't be opened, so a missing file and an empty one look the
// same here. Callers compare against expected content, which makes either case fail.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// WriteOnly truncates an existing file. The QFile destructor closes it, so the bytes are on disk
// when the caller goes on. A failed ASSERT_TRUE leaves just this function, not the test that
// called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A JP2 file decoded with OpenJPEG: 8-bit components as RGBA pixels.
struct Decoded {
    int width = 0, height = 0, components = 0, precision = 0;
    QImage image;
};

// Cursor over a byte array it doesn't own; the array must outlive the stream that reads through
// it.
struct ReadStream {
    const QByteArray* data;
    qint64 position = 0;
};

// Feeds OpenJPEG from memory through three callbacks that share one ReadStream, then copies the
// planar components into packed pixels. On failure the result keeps its zero sizes and null image,
// which the callers' size and component checks catch.
Decoded decodeJpeg2000(const QByteArray& bytes) {
    Decoded out;
    ReadStream source{&bytes};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    // No free function is given because source lives on this stack frame; destroying the stream
    // must not release it.
    opj_stream_set_user_data(stream, &source, nullptr);
    // OpenJPEG can't learn the total size from the callbacks, and it uses this length to work out
    // how many bytes are left.
    opj_stream_set_user_data_length(stream, OPJ_UINT64(bytes.size()));
    opj_stream_set_read_function(stream, [](void* buffer, OPJ_SIZE_T n, void* user) -> OPJ_SIZE_T {
        auto* s = static_cast<ReadStream*>(user);
        const qint64 left = s->data->size() - s->position;
        // OpenJPEG takes -1, not 0, as the end of the stream. The last read before it may be
        // short: with 100 bytes, position 90 and n 64, count is 10.
        if (left <= 0) return OPJ_SIZE_T(-1);
        const qint64 count = std::min<qint64>(left, qint64(n));
        std::memcpy(buffer, s->data->constData() + s->position, size_t(count));
        s->position += count;
        return OPJ_SIZE_T(count);
    });
    // Skip and seek move the position without checking it against the size. A position past the
    // end shows up at the next read: skipping 20 from 90 in 100 bytes gives 110, left is -10, and
    // the read reports the end.
    opj_stream_set_skip_function(stream, [](OPJ_OFF_T n, void* user) -> OPJ_OFF_T {
        static_cast<ReadStream*>(user)->position += n;
        return n;
    });
    opj_stream_set_seek_function(stream, [](OPJ_OFF_T p, void* user) -> OPJ_BOOL {
        static_cast<ReadStream*>(user)->position = p;
        return OPJ_TRUE;
    });
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec, &parameters);
    opj_image_t* image = nullptr;
    // Each step depends on the one before, so the chain stops at the first failure. The image can
    // already exist when decoding fails, which is why it is destroyed below outside this block.
    if (opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image) && opj_end_decompress(codec, stream)) {
        out.components = int(image->numcomps);
        out.width = int(image->comps[0].w);
        out.height = int(image->comps[0].h);
        out.precision = int(image->comps[0].prec);
        // ARGB32 holds colour not multiplied by alpha, so component values go in unchanged. It is
        // also the format of the encoder test's input, and QImage equality compares formats too.
        out.image = QImage(out.width, out.height, QImage::Format_ARGB32);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                // Every component is a separate row-major plane, indexed here by the width of
                // component 0: in an image 3 wide, x 2 and y 1 give 5.
                const size_t i = size_t(y) * size_t(out.width) + size_t(x);
                // Without a fourth component the pixel counts as opaque.
                const int a = out.components > 3 ? image->comps[3].data[i] : 255;
                out.image.setPixel(x, y, qRgba(image->comps[0].data[i], image->comps[1].data[i], image->comps[2].data[i], a));
            }
    }
    if (image) opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    return out;
}

// Holds what an export needs, with real files but replaced user defaults. Tests alter source, doc
// or defaults and then export.
class Exports : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_shared<MemoryStore>();
        // Installed before any export, so the exporters read this store and not the settings of
        // whoever runs the tests. The fixture keeps its own pointer to change values later.
        user_defaults::setStandard(defaults);
        documentPath = dir.filePath("Star.tavrik");
        writeFile(documentPath, "Tavrik 1\n");
        source.documentPath = documentPath;
        // The page is shared with doc, not a snapshot: settings changed through doc after this
        // line, here and in the SVG test, are expected in the export.
        source.page = doc.page;
        source.borderEdges = doc.borderEdges();
        source.counts.fill(0);
        // Counts are indexed by a shape's raw value and match the page's contents, one square and
        // one triangle.
        source.counts[size_t(shapes::rawValue(Shapes::square))] = 1;
        source.counts[size_t(shapes::rawValue(Shapes::triangle))] = 1;
        // The page around the square and triangle, at 2 pixels per point.
        source.snappedPageBounds = {{-20, -20}, {60, 80}};
        source.exportScale = 2;
        // Pixel size is the page size times the scale: 60 * 2 = 120 and 80 * 2 = 160. Tests that
        // change one value must keep the others in step or expect a failure.
        source.exportWidth = 120;
        source.exportHeight = 160;
        // Half-transparent green makes an export with alpha differ visibly from an opaque one.
        doc.settings().backgroundColor = {0, 1, 0, 0.5f};
    }
    void TearDown() override {
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor is gone after every export";
        // A fresh store replaces this test's one, so its settings don't reach the next test.
        user_defaults::setStandard(std::make_shared<MemoryStore>());
    }

    // Records paths in place of showing files. The callback captures the fixture, so it must not
    // be called after the test ends.
    qt::Revealer counting() {
        return [this](const QString& path) { revealed.push_back(path); };
    }
    // The bitmap's pixel showing canvas point p.
    QColor at(const QImage& image, Point p) const {
        // The rectangle is SetUp's page bounds times the scale of 2: -20 becomes -40, 60 becomes
        // 120 and 80 becomes 160. It is right just for images exported with those values.
        return pixelAt(image, {{-40, -40}, {120, 160}}, 2, p);
    }

    QTemporaryDir dir;
    std::shared_ptr<MemoryStore> defaults;
    SmallDocument doc;
    QString documentPath;
    ExportSource source;
    std::vector<QString> revealed;
};

TEST_F(Exports, BitmapFormatsFollowTheUserDefaultAndDecodeAgain) {
    struct Row {
        std::optional<int64_t> format;
        bool alpha;
        const char* file;
        const char* signature;
    };
    const char png[] = "\x89PNG", jp2[] = "\0\0\0\x0CjP  \r\n\x87\n", jpeg[] = "\xFF\xD8\xFF";
    // Unset, 0 and 2 all give PNG. Format 1 gives a .jpg name in both rows, but with alpha the
    // content is JPEG 2000, since plain JPEG can't hold transparency.
    const Row rows[] = {
        {std::nullopt, true, "Star.png", png}, {0, false, "Star.png", png}, {2, true, "Star.png", png},
        {1, true, "Star.jpg", jp2},            {1, false, "Star.jpg", jpeg},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + (r.alpha ? " with alpha" : " opaque") + " format " +
                     (r.format ? std::to_string(*r.format) : "unset"));
        // Unset has to mean an absent key, not a stored 0, so the key is removed.
        if (r.format) defaults->setInteger("ExportFileFormat", *r.format);
        else defaults->remove("ExportFileFormat");
        source.exportAlpha = r.alpha;
        const ExportResult result = qt::exportBitmap(source, counting());
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.path, dir.filePath(r.file));
        const QByteArray bytes = readAll(result.path);
        // The JP2 signature begins with zero bytes, for which strlen would return 0 and the
        // comparison would pass on anything. Its 12 bytes are therefore counted by hand. Comparing
        // pointers works because the rows point at these very arrays.
        const size_t signatureLength = r.signature == jp2 ? 12 : std::strlen(r.signature);
        ASSERT_GE(size_t(bytes.size()), signatureLength);
        EXPECT_EQ(std::memcmp(bytes.constData(), r.signature, signatureLength), 0);

        QImage image;
        if (r.signature == jp2) {
            const Decoded d = decodeJpeg2000(bytes);
            EXPECT_EQ(d.components, 4) << "alpha kept";
            EXPECT_EQ(d.precision, 8);
            image = d.image;
        } else {
            // The file itself has an alpha channel exactly when one was asked for; JPEG has none.
            const QImage decoded = QImage::fromData(bytes);
            EXPECT_EQ(decoded.hasAlphaChannel(), r.alpha && r.signature != jpeg);
            image = decoded.convertToFormat(QImage::Format_ARGB32);
        }
        ASSERT_EQ(image.size(), QSize(120, 160));
        // JPEG is lossy and needs a wide margin; the other formats need only allow for rounding.
        const int tolerance = r.signature == jpeg ? 24 : 2;
        EXPECT_TRUE(near(at(image, {10, 10}), q(kRed), tolerance)) << "the square";
        EXPECT_TRUE(near(at(image, {10, 26}), q(kBlue), tolerance)) << "the triangle above it";
        // With alpha, 0.5 * 255 rounds to 128 and the green stays pure. Opaque output blends it
        // over white, so red and blue become 0.5 * 0 + 0.5 * 255, about 128.
        const QColor page = r.alpha ? QColor(0, 255, 0, 128) : QColor(128, 255, 128);
        // This point lies 5 points inside the page's corner at (-20, -20), clear of both shapes.
        EXPECT_TRUE(near(at(image, {-15, -15}), page, tolerance)) << at(image, {-15, -15}).name(QColor::HexArgb).toStdString();
    }
    // Five exports write only two different names, so replacing an existing file counts as a new
    // reveal.
    EXPECT_EQ(revealed.size(), 5u) << "each written file shown once";
}

TEST_F(Exports, SvgBesideTheDocumentReplacesAnOldFileWhole) {
    const QString svgPath = dir.filePath("Star.svg");
    // A large old file exposes a write that doesn't truncate: a shorter SVG would be followed by
    // leftover x bytes.
    writeFile(svgPath, QByteArray(200000, 'x'));
    doc.settings().patternMode = PatternMode::shapeAndPattern2;
    doc.settings().lineWidth = 2;
    doc.settings().lineWidth2 = 0.75;
    const ExportResult result = qt::exportSVG(source, counting());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.path, svgPath);
    const QByteArray written = readAll(svgPath);
    EXPECT_EQ(written, QByteArray::fromStdString(qt::exportedSVG(source))) << "nothing of the old file left";
    EXPECT_TRUE(written.startsWith("<?xml"));
    // Here that is 2 + 2 * 0.75 = 3.5.
    EXPECT_TRUE(written.contains("stroke-width=\"3.5\"")) << "double lines: the outer width is lineWidth + 2 lineWidth2";
    EXPECT_EQ(readAll(documentPath), "Tavrik 1\n");
    EXPECT_EQ(revealed, std::vector<QString>{svgPath});
    // The two files are the document and its SVG.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}

TEST_F(Exports, NothingWrittenOrShownWithoutASavedDocumentOrAWritableFolder) {
    // An empty path stands for a document never saved. That is a status of its own with no error
    // text, unlike the real failure below.
    source.documentPath.clear();
    for (const auto& run : {qt::exportSVG, qt::exportBitmap}) {
        const ExportResult r = run(source, counting());
        EXPECT_EQ(r.status, ExportResult::Status::untitled);
        EXPECT_TRUE(r.error.isEmpty());
    }

    // The parent folder doesn't exist, so the file can't be created. The result still carries the
    // intended path, which the failure message can name.
    source.documentPath = dir.filePath("missing/Star.tavrik");
    for (const auto& run : {qt::exportSVG, qt::exportBitmap}) {
        const ExportResult r = run(source, counting());
        EXPECT_EQ(r.status, ExportResult::Status::failed);
        EXPECT_FALSE(r.error.isEmpty()) << "the reason, for the user";
        EXPECT_TRUE(r.path.endsWith("missing/Star.svg") || r.path.endsWith("missing/Star.png")) << r.path.toStdString();
    }
    EXPECT_TRUE(revealed.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Star.tavrik"});
}

TEST_F(Exports, NeverWritesOverItsOwnDocument) {
    // Swapping the extension of x.svg for svg gives the document's own path, so this export has to
    // be refused before anything is written.
    const QString svgDocument = dir.filePath("x.svg");
    writeFile(svgDocument, "Tavrik 1\n");
    source.documentPath = svgDocument;
    const ExportResult r = qt::exportSVG(source, counting());
    EXPECT_EQ(r.status, ExportResult::Status::failed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(readAll(svgDocument), "Tavrik 1\n");
    EXPECT_TRUE(revealed.empty());
    // Its bitmap export is another file and goes ahead.
    EXPECT_TRUE(qt::exportBitmap(source, counting()).ok());
    EXPECT_TRUE(QFile::exists(dir.filePath("x.png")));
}

TEST_F(Exports, AnEmptyPageOrSizeGivesNoBitmap) {
    struct Row {
        Rect page;
        int64_t width, height;
    };
    // One bad value per row: a page of zero width, a zero pixel width, a negative pixel height.
    const Row rows[] = {{{{0, 0}, {0, 80}}, 120, 160}, {{{0, 0}, {60, 80}}, 0, 160}, {{{0, 0}, {60, 80}}, 120, -1}};
    for (const Row& r : rows) {
        source.snappedPageBounds = r.page;
        source.exportWidth = r.width;
        source.exportHeight = r.height;
        const ExportResult result = qt::exportBitmap(source, counting());
        EXPECT_EQ(result.status, ExportResult::Status::failed);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("Star.png")));
}

TEST_F(Exports, RevealingCanBeTurnedOff) {
    // With the key unset the other tests expect a reveal, so only an explicit 0 turns it off.
    // Exports still succeed.
    defaults->setInteger("RevealExports", 0);
    EXPECT_TRUE(qt::exportSVG(source, counting()).ok());
    EXPECT_TRUE(qt::exportBitmap(source, counting()).ok());
    EXPECT_TRUE(revealed.empty());
    defaults->setInteger("RevealExports", 1);
    EXPECT_TRUE(qt::exportSVG(source, counting()).ok());
    EXPECT_EQ(revealed.size(), 1u);
}

// Checks that exportSource gathers shapes and page bounds from the attached canvas and settings
// from the document, then exports the result.
TEST_F(Exports, ADocumentInItsWindowExportsWhatItsCanvasShows) {
    Document document;
    testing_support::RecordingCanvas canvas(&document);
    document.setViewController(&canvas);
    for (const auto& tile : doc.page->shapes) canvas.addTile(tile);
    canvas.snappedPage = {{-20, -20}, {60, 80}};
    document.setBackgroundColor({1, 1, 0, 1});
    document.setExportAlpha(false);
    std::array<int64_t, kShapesCount> canvasCounts{};  // the canvas counts the real kinds only
    canvasCounts[size_t(shapes::rawValue(Shapes::square))] = 1;
    const ExportSource from = qt::exportSource(document, documentPath, doc.borderEdges(), canvasCounts);
    EXPECT_EQ(from.counts[size_t(shapes::rawValue(Shapes::square))], 1);
    EXPECT_EQ(from.counts[334], 0);
    EXPECT_EQ(from.page->shapes, canvas.shapes);
    EXPECT_EQ(from.page->settings.backgroundColor, (Color{1, 1, 0, 1}));
    EXPECT_EQ(from.snappedPageBounds, canvas.snappedPage);
    EXPECT_EQ(from.exportScale, document.exportScale());
    EXPECT_EQ(from.exportWidth, document.exportWidth());
    EXPECT_FALSE(from.exportAlpha);

    // A copy with SetUp's scale and pixel size, because at() assumes those numbers whatever the
    // document's own export size is.
    ExportSource sized = from;
    sized.exportScale = 2;
    sized.exportWidth = 120;
    sized.exportHeight = 160;
    const ExportResult result = qt::exportBitmap(sized, counting());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QImage image(result.path);
    EXPECT_TRUE(near(at(image, {10, 10}), q(kRed)));
    EXPECT_TRUE(near(at(image, {-15, -15}), QColor(255, 255, 0)));
    // The canvas is declared after the document and so destroyed first; detaching it keeps the
    // document from holding a dead pointer.
    document.setViewController(nullptr);
}

TEST(ExportFailure, IsShownWithTheFileNameAndTheReason) {
    QString title, text, reason;
    // Queued before the call because the dialog blocks until it is closed. Its event loop runs
    // this callback, which copies the texts while the box exists and then accepts it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        reason = box->informativeText();
        box->accept();
    });
    qt::showExportFailure(nullptr, {ExportResult::Status::failed, "/home/u/missing/Star.png", "No such file or directory"});
    EXPECT_EQ(title, "Export Failed");
    EXPECT_TRUE(text.contains("Star.png")) << text.toStdString();
    EXPECT_EQ(reason, "No such file or directory");
}

TEST(BitmapEncoding, Jpeg2000KeepsEveryPixelAndSmallSizes) {
    // JPEG 2000 halves the image at each resolution level, so a side of 1 or 3 leaves room for few
    // levels, and odd sides split unevenly.
    for (const QSize size : {QSize(1, 1), QSize(3, 70), QSize(65, 33)}) {
        QImage image(size, QImage::Format_ARGB32);
        // Alpha is 0 along the first row and column while colours there are not: pixel (1, 0) is
        // 7, 0, 1, 0. Multiplying by alpha on the way would wipe such colours and fail the
        // comparison.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x + y) % 256, (x * y) % 256));
        QString error;
        const QByteArray bytes = qt::encodeJpeg2000(image, &error);
        ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
        const Decoded d = decodeJpeg2000(bytes);
        ASSERT_EQ(QSize(d.width, d.height), size);
        EXPECT_EQ(d.image, image) << "lossless, alpha unmultiplied";
    }
    QString error;
    // A null image must give both signs of failure, empty bytes and a reason.
    EXPECT_TRUE(qt::encodeJpeg2000(QImage(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace tavrik
