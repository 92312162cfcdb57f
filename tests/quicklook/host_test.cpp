/*
 * These tests drive the Quick Look plug-in from outside, at two levels. The Host tests load its
 * module once through the manifest, send preview and thumbnail requests, and check the pictures
 * that come back pixel by pixel, some against rsvg-convert and pdftoppm. The HostTool tests start
 * the built command-line programs as child processes and look at exit status, error text and
 * output files. Paths of fixtures, tools and external renderers are compiled in as macros, and a
 * comparison whose renderer was not found is skipped.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

#include "quicklook/host/plugin_host.h"
#include "quicklook/plugin/entry_points.h"
#include "support/non_files.h"

namespace tavrik::ql {
namespace {

std::string fixture(const char* name) { return std::string(TAVRIK_QL_FIXTURES) + "/" + name; }

// The loaded module is shared by the tests of this suite, so an instance left behind by one
// request would carry over into later tests. For that reason run() checks the count after each
// request instead of leaving it to the end.
struct Host : ::testing::Test {
    static std::unique_ptr<PlugInHost> host;
    static void SetUpTestSuite() {
        QString error;
        host = PlugInHost::load(QStringLiteral(TAVRIK_QL_MANIFEST), error);
        ASSERT_TRUE(host) << error.toStdString();
    }
    // Resetting here unloads the host while the test program is still running, not during static
    // destruction after main().
    static void TearDownTestSuite() { host.reset(); }

    // One request through the loaded module; every instance must be gone after it.
    static std::optional<FlushedResult> run(RequestKind kind, const std::string& path, double side = 0) {
        // The side gives a square box. Previews leave it at its default of 0 and thumbnails pass
        // the wanted size in.
        Request request(kind, path, {side, side});
        const HostResult result = host->run(request, path, request.maxSize());
        // ASSERT_ macros only work in functions returning void, so a failure here is recorded and
        // run() still returns. Callers must therefore test the optional themselves before using
        // the picture.
        EXPECT_EQ(result.status, kStatusOK);
        EXPECT_EQ(result.instancesLeft, 0);
        return result.picture;
    }
};
std::unique_ptr<PlugInHost> Host::host;

TEST_F(Host, ReadsItsManifest) {
    const Manifest& m = host->manifest();
    // The UUID is written down twice, in the manifest and in the plug-in's own constant. Changing
    // one without the other fails here.
    EXPECT_EQ(m.factoryUUID, QString::fromLatin1(kTavrikFactoryUUID));
    EXPECT_EQ(m.factoryFunction, QStringLiteral("QuickLookGeneratorPluginFactory"));
    EXPECT_EQ(m.contentTypes, QStringList{QStringLiteral("application/x-tavrik")});
    // TwoRequestsAtOnce relies on this value: it is what makes the host run requests one after the
    // other.
    EXPECT_FALSE(m.supportsConcurrentRequests);
}

TEST(HostManifest, RefusesManifestsItCannotUse) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* text;
    };
    // These range from text that does not parse to a manifest that is well formed but useless: the
    // last case names a library and a factory, yet its empty "types" leads to no factory.
    const Case cases[] = {
        {"not JSON", "library: TavrikQuickLook.so"},
        {"no library", R"({"factories": {}})"},
        {"library elsewhere", R"({"library": "../x/TavrikQuickLook.so"})"},
        {"no factory for the type", R"({"library": "TavrikQuickLook.so", "factories": {"8C1D4E0A-6B7F-4F23-9A51-2E7C3B9D0F64": "F"}, "types": {}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(QStringLiteral("m.json")));
        // The cases share one file name. Truncate keeps the tail of a longer earlier text from
        // surviving behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        QString error;
        EXPECT_FALSE(readManifest(file.fileName(), error));
        EXPECT_FALSE(error.isEmpty());
    }
    // This file was never written, so load() has to fail on opening it, and the message must say
    // which file it was.
    QString error;
    EXPECT_FALSE(PlugInHost::load(dir.filePath(QStringLiteral("missing.json")), error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.json")));
}

TEST(HostImages, PixelSizesAreRoundedUpAndCapped) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Size size;
        double scale;
        QSize pixels;
    };
    // Each side is multiplied by the scale and rounded up: 100.1 at scale 2 is 200.2, hence 201.
    // If the longer side then exceeds 4096, both shrink by the same factor, so 20000 by 10000
    // becomes 4096 by 2048. A zero or infinite side or a negative scale gives exactly 0 by 0,
    // which differs from a default QSize of -1 by -1.
    const Case cases[] = {
        {{48, 48}, 2, {96, 96}},
        {{960, 480.2}, 1, {960, 481}},
        {{100.1, 10}, 2, {201, 20}},
        {{20000, 10000}, 1, {4096, 2048}},
        {{960, 960}, 100, {4096, 4096}},
        {{0, 10}, 1, {0, 0}},
        {{inf, 10}, 1, {0, 0}},
        {{10, 10}, -1, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " by " << c.size.height << " at " << c.scale);
        EXPECT_EQ(pixelSize(c.size, c.scale), c.pixels);
    }
}

// ---- pixels ---------------------------------------------------------------

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST_F(Host, BackgroundReachesEveryCornerOfAWidePicture) {
    // 186 by 46 units: wider than the 100 units a percentage would otherwise be read as.
    const auto picture = run(RequestKind::preview, fixture("wide.tavrik"));
    ASSERT_TRUE(picture);
    const QImage image = renderImage(*picture, 1);
    // The long side of a preview is 960, so the height is 960 * 46 / 186 = 237.4, rounded up to
    // 238.
    ASSERT_EQ(image.size(), QSize(960, 238));
    const QColor background(0x20, 0x40, 0x80);
    // The corner points lie one pixel inside the edge, because the last row is only partly covered
    // by the picture (237.4 of 238) and would not have the pure colour. At 960 / 186 = 5.16 pixels
    // a unit, 100 units end near x = 516, so the points at 900 and 958 show whether the background
    // goes on past that.
    for (const QPoint p : {QPoint(1, 1), QPoint(958, 1), QPoint(1, 236), QPoint(958, 236), QPoint(900, 120)}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        EXPECT_EQ(at(image, p.x(), p.y()).rgba(), background.rgba());
    }
}

TEST_F(Host, WideThumbnailHasLetterboxBands) {
    const auto picture = run(RequestKind::thumbnail, fixture("wide.tavrik"), 128);
    ASSERT_TRUE(picture);
    const QImage image = renderImage(*picture, 1);
    ASSERT_EQ(image.size(), QSize(128, 128));
    // 186 by 46 fitted into 128: a band of 31.7 pixels in the middle.
    const double band = 128.0 * 46 / 186, top = (128 - band) / 2;
    const QColor background(0x20, 0x40, 0x80);
    for (int x : {0, 64, 127}) {
        SCOPED_TRACE(x);
        // The band runs from about 48.2 to 79.8, so the rows tested are 46 and 81. The two pixels
        // of distance keep the blended edge rows out of the check, which wants full transparency.
        EXPECT_EQ(at(image, x, int(top) - 2).alpha(), 0);
        EXPECT_EQ(at(image, x, int(top + band) + 2).alpha(), 0);
        EXPECT_EQ(at(image, x, 0).alpha(), 0);
        EXPECT_EQ(at(image, x, 127).alpha(), 0);
    }
    // Row 64 is the middle of the band. Columns 1 and 126 show that the picture fills the whole
    // width, leaving bands only above and below.
    EXPECT_EQ(at(image, 1, 64).rgba(), background.rgba());
    EXPECT_EQ(at(image, 126, 64).rgba(), background.rgba());
}

// CMake passes "<name>-NOTFOUND" for a program it did not find.
bool notInstalled(std::string_view program) { return program.empty() || program.ends_with("-NOTFOUND"); }

// The same SVG drawn by another renderer, to compare with.
QImage rsvgImage(const std::string& document, QSize size, const QString& dir) {
    // Both files have fixed names in the given directory, so a second call overwrites those of the
    // first.
    const QString svg = dir + "/drawing.svg", png = dir + "/drawing.png";
    // The file tool writes the SVG to standard output, which the shell redirects. The && keeps the
    // converter from running on the output of a failed first step. Width and height are both given
    // so that the result has exactly the size of the image it is compared with.
    const std::string command = std::string(TAVRIK_FILE_TOOL) + " --svg '" + document + "' > '" + svg.toStdString() +
                                "' && '" TAVRIK_RSVG_CONVERT "' -w " + std::to_string(size.width()) + " -h " + std::to_string(size.height()) + " '" +
                                svg.toStdString() + "' -o '" + png.toStdString() + "'";
    // A failure of either program gives a null image, which the caller has to check before
    // comparing.
    if (std::system(command.c_str()) != 0) return {};
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

// The result is the mean absolute difference per channel on the 0 to 255 scale, with alpha counted
// as a fourth channel. If all pixels differed by 12 in red alone, it would be 12 / 4 = 3. The
// loops run over the size of the first image, so the second must be at least as large, and neither
// may be empty since the sum is divided by the area.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) +
                   std::abs(p.alpha() - q.alpha());
        }
    return sum / (4.0 * a.width() * a.height());
}

TEST_F(Host, PreviewMatchesAnotherRendererOfTheSameSvg) {
    if (notInstalled(TAVRIK_RSVG_CONVERT)) GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup.sh)";
    QTemporaryDir dir;
    // A tiling that is not the same upside down, and one in a double-line mode.
    for (const char* name : {"asymmetric.tavrik", "double_line.tavrik"}) {
        SCOPED_TRACE(name);
        const auto picture = run(RequestKind::preview, fixture(name));
        ASSERT_TRUE(picture);
        // This makes the longer side 300 pixels, whatever the proportions of the pattern.
        const double scale = 300 / std::max(picture->size.width, picture->size.height);
        const QImage ours = renderImage(*picture, scale).convertToFormat(QImage::Format_ARGB32);
        const QImage theirs = rsvgImage(fixture(name), ours.size(), dir.path());
        ASSERT_FALSE(theirs.isNull());
        ASSERT_EQ(theirs.size(), ours.size());
        // Two renderers smooth edges differently, so a small mean is allowed. The flipped
        // comparison after it shows that the limit is tight enough to tell a wrong picture from a
        // right one.
        EXPECT_LT(meanDifference(ours, theirs), 3.0);
        // Turned upside down it would not match.
        EXPECT_GT(meanDifference(ours.mirrored(false, true), theirs), 10.0);
    }
}

TEST_F(Host, PdfPageHoldsThePictureAtOnePointPerUnit) {
    if (notInstalled(TAVRIK_PDFTOPPM)) GTEST_SKIP() << "pdftoppm is not installed (scripts/setup.sh)";
    QTemporaryDir dir;
    const auto picture = run(RequestKind::preview, fixture("double_line.tavrik"));
    ASSERT_TRUE(picture);
    QString error;
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    ASSERT_TRUE(writePdf(*picture, pdf, error)) << error.toStdString();
    // At 72 dots per inch one point becomes one pixel, so the page can be compared with the
    // picture drawn at scale 1. With -singlefile no page number is added to the name, and the
    // output is exactly page.png.
    const std::string command = "'" TAVRIK_PDFTOPPM "' -r 72 -png -singlefile '" + pdf.toStdString() + "' '" +
                                dir.filePath(QStringLiteral("page")).toStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage page = QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_ARGB32);
    const QImage ours = renderImage(*picture, 1).convertToFormat(QImage::Format_ARGB32);
    // The page is the picture's size in whole points, and shows all of it.
    ASSERT_LE(std::abs(page.width() - ours.width()), 1);
    ASSERT_LE(std::abs(page.height() - ours.height()), 1);
    // The sizes may differ by one pixel through rounding. Both images are cut to the smaller width
    // and height, since meanDifference() needs matching sizes.
    const QSize common = page.size().boundedTo(ours.size());
    EXPECT_LT(meanDifference(page.copy(QRect(QPoint(), common)), ours.copy(QRect(QPoint(), common))), 3.0);
}

// A thumbnail comes back as a bitmap: written at its own size it is those
// pixels, at another size it is scaled, and a PDF page shows it too.
TEST_F(Host, ThumbnailBitmapIsWrittenAsItWasDrawn) {
    const auto picture = run(RequestKind::thumbnail, fixture("asymmetric.tavrik"), 96);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->isBitmap);
    ASSERT_EQ(picture->bitmap.size(), QSize(96, 96));
    // At scale 1 the comparison is exact: no resampling or blending may touch the bitmap.
    EXPECT_TRUE(renderImage(*picture, 1) == picture->bitmap);
    const QImage ours = picture->bitmap.convertToFormat(QImage::Format_ARGB32);
    for (const double scale : {2.0, 0.5}) {
        SCOPED_TRACE(scale);
        const QImage scaled = renderImage(*picture, scale).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(scaled.size(), QSize(int(96 * scale), int(96 * scale)));
        // The scaled image, 192 or 48 pixels wide, is brought back to 96 so that it can be
        // compared at all. Going through 48 loses detail for good, hence a looser limit than for
        // the renderers, with the flipped image required to stay well above it.
        const QImage back = scaled.scaled(ours.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(back, ours), 12.0);
        EXPECT_GT(meanDifference(back.mirrored(false, true), ours), 20.0);
    }
    // The skip comes this late because the checks above need no external program and should run
    // everywhere.
    if (notInstalled(TAVRIK_PDFTOPPM)) GTEST_SKIP() << "pdftoppm is not installed (scripts/setup.sh)";
    QTemporaryDir dir;
    QString error;
    const QString pdf = dir.filePath(QStringLiteral("thumbnail.pdf"));
    ASSERT_TRUE(writePdf(*picture, pdf, error)) << error.toStdString();
    const std::string command = "'" TAVRIK_PDFTOPPM "' -r 72 -png -singlefile '" + pdf.toStdString() + "' '" +
                                dir.filePath(QStringLiteral("page")).toStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage page = QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(page.size(), ours.size());
    // The page is white where the thumbnail is see-through.
    QImage onWhite(ours.size(), QImage::Format_ARGB32);
    onWhite.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is complete before
    // the image is read.
    QPainter(&onWhite).drawImage(0, 0, ours);
    EXPECT_LT(meanDifference(page, onWhite), 6.0);
}

// Two threads asking at once: the host runs them one after the other, as
// the manifest asks; called directly, the plug-in itself keeps them apart.
TEST_F(Host, TwoRequestsAtOnce) {
    // Each optional is written by one thread and read only after both joins, so no lock is needed.
    std::optional<FlushedResult> a, b;
    std::thread first([&] { a = run(RequestKind::preview, fixture("asymmetric.tavrik")); });
    std::thread second([&] { b = run(RequestKind::thumbnail, fixture("wide.tavrik"), 64); });
    first.join();
    second.join();
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(renderImage(*b, 1).size(), QSize(64, 64));
    EXPECT_EQ(plugInInstanceCount(), 0);

    Request preview(RequestKind::preview, fixture("double_line.tavrik"));
    Request thumbnail(RequestKind::thumbnail, fixture("asymmetric.tavrik"), {32, 32});
    // These calls go to the plug-in's entry points directly, past the host and its queueing. The
    // requests are captured by reference and must outlive the threads, which the joins below
    // ensure. The returned status is not looked at; a result in each request is the proof that it
    // was served.
    std::thread third([&] { GeneratePreviewForURL(nullptr, &preview, preview.fileURL().c_str(), nullptr, nullptr); });
    std::thread fourth([&] {
        GenerateThumbnailForURL(nullptr, &thumbnail, thumbnail.fileURL().c_str(), nullptr, nullptr, thumbnail.maxSize());
    });
    third.join();
    fourth.join();
    EXPECT_TRUE(preview.result());
    EXPECT_TRUE(thumbnail.result());
}

// ---- the tool -------------------------------------------------------------

TEST(HostTool, WritesImagesAndAnswersWithItsStatus) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png")), pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString asymmetric = QString::fromStdString(fixture("asymmetric.tavrik"));
    struct Case {
        QStringList arguments;
        int status;
        QString written;
        QSize size;  // of a PNG
    };
    // Status 0 means the output was written, 1 that the document could not be read or the output
    // not written, and 2 that the arguments were wrong: both modes or none, a size that is not a
    // positive number, or no output path. Without -s a thumbnail is 128 pixels and a preview 960
    // on its long side. With -s 96 the preview is 864.3 * 96 / 960 = 86.4 wide, rounded up to 87,
    // and 100000 is capped at 4096.
    const Case cases[] = {
        {{"-t", "-s", "256", asymmetric, png}, 0, png, {256, 256}},
        {{"-t", asymmetric, png}, 0, png, {128, 128}},
        {{"-p", asymmetric, png}, 0, png, {865, 960}},  // 864.3 rounded up
        {{"-p", "-s", "96", asymmetric, png}, 0, png, {87, 96}},
        {{"-t", "-s", "100000", asymmetric, png}, 0, png, {4096, 4096}},
        {{"-p", asymmetric, pdf}, 0, pdf, {}},
        {{"-t", QString::fromStdString(fixture("not_utf8.tavrik")), png}, 1, {}, {}},
        {{"-t", QString::fromStdString(fixture("missing.tavrik")), png}, 1, {}, {}},
        {{"-t", QString::fromStdString(fixture("not_tavrik.tavrik")), png}, 1, {}, {}},
        {{"-p", QString::fromStdString(fixture("not_tavrik.tavrik")), pdf}, 1, {}, {}},
        {{"-t", asymmetric, dir.filePath(QStringLiteral("no/such/dir.png"))}, 1, {}, {}},
        {{"-t", "-p", asymmetric, png}, 2, {}, {}},
        {{asymmetric, png}, 2, {}, {}},
        {{"-t", "-s", "0", asymmetric, png}, 2, {}, {}},
        {{"-t", "-s", "big", asymmetric, png}, 2, {}, {}},
        {{"-t", "-s", "64", asymmetric, dir.filePath(QStringLiteral("thumbnail"))}, 0, dir.filePath(QStringLiteral("thumbnail")), {64, 64}},
        {{"-t", asymmetric}, 2, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Outputs of the previous case are removed first, otherwise the existence checks below
        // could be answered by an old file.
        QFile::remove(png);
        QFile::remove(pdf);
        QProcess tool;
        tool.start(QStringLiteral(TAVRIK_QL_TOOL), c.arguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        // An exit code means something only after a normal exit, so a crash is told apart first.
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), c.status) << tool.readAllStandardError().toStdString();
        // A refused request must leave no output behind, in either format.
        if (c.written.isEmpty()) {
            EXPECT_FALSE(QFile::exists(png));
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        QFile out(c.written);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        if (c.written == pdf) {
            EXPECT_TRUE(out.read(5) == "%PDF-");
        } else {
            // An unreadable file loads as a null image of size 0 by 0, so this checks the format
            // as well as the size.
            EXPECT_EQ(QImage(c.written).size(), c.size);
        }
    }
}

// What the document refuses to open, both tools refuse at once, by name and reason.
TEST(HostTool, BothToolsRefuseWhatIsNotAFileWithoutWaiting) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const auto files = testing_support::makeNonFiles(QDir(dir.path()));
    // Without this check an empty list would let the loops below pass without starting a single
    // tool.
    ASSERT_EQ(files.size(), 3u);
    // The two programs answer the same refusal with different codes, 2 from the file tool and 1
    // from the Quick Look tool, so the expected status is part of the table.
    const struct {
        QString tool;
        QStringList arguments;  // the file goes last but for an output
        bool output;
        int status;
    } tools[] = {
        {QStringLiteral(TAVRIK_FILE_TOOL), {QStringLiteral("--text")}, false, 2},
        {QStringLiteral(TAVRIK_FILE_TOOL), {QStringLiteral("--svg")}, false, 2},
        {QStringLiteral(TAVRIK_QL_TOOL), {QStringLiteral("-t")}, true, 1},
        {QStringLiteral(TAVRIK_QL_TOOL), {QStringLiteral("-p")}, true, 1},
    };
    for (const auto& t : tools)
        for (const auto& f : files) {
            QStringList arguments = t.arguments;
            arguments << f.path;
            if (t.output) arguments << png;
            SCOPED_TRACE((QFileInfo(t.tool).fileName() + u' ' + arguments.join(u' ')).toStdString());
            QProcess tool;
            QElapsedTimer clock;
            clock.start();
            tool.start(t.tool, arguments);
            const bool finished = tool.waitForFinished(10000);
            // A tool that is still blocked has to be killed and waited for before the assertion
            // leaves the test, as the QProcess would otherwise be destroyed with its child
            // running.
            if (!finished) tool.kill(), tool.waitForFinished();
            ASSERT_TRUE(finished) << "the tool waits on it";
            // The longer wait above only bounds a hang. This limit is the real demand, and it
            // includes the time to start the process.
            EXPECT_LT(clock.elapsed(), 3000);
            EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(tool.exitCode(), t.status);
            const QString error = QString::fromUtf8(tool.readAllStandardError());
            EXPECT_TRUE(error.contains(f.path)) << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(f.reason))) << error.toStdString();
            EXPECT_FALSE(QFile::exists(png));
        }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers reserve large ranges of address space for their shadow memory, which the limit set in
// the next test counts in full.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(HostTool, BothToolsSayWhenADocumentDoesNotFitInMemory) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer's tool needs more address space than the limit gives";
    QTemporaryDir dir;
    // A million squares in a row: some 40 MB of text, far more as tiles.
    const QString huge = dir.filePath(QStringLiteral("huge.tavrik"));
    {
        // The inner scope closes the file, and so flushes it, before a tool reads it.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray text = "Tavrik 0.4\n12,FF0000FF,FFFFFFE5,00AAAA00\n";
        // The first square is already in the header text, so 999,999 more lines make a million. At
        // roughly 41 bytes a line that is about 41 MB.
        for (int i = 0; i < 999'999; ++i) text += QByteArray::number(i) + ",2,12,0,FF0000FF,FFFFFFE5,00AAAA00\n";
        f.write(text + "patternMode: 5\n");
    }
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const struct {
        QString tool;
        QStringList arguments;
    } tools[] = {
        {QStringLiteral(TAVRIK_FILE_TOOL), {QStringLiteral("--text"), huge}},
        {QStringLiteral(TAVRIK_FILE_TOOL), {QStringLiteral("--svg"), huge}},
        {QStringLiteral(TAVRIK_QL_TOOL), {QStringLiteral("-p"), huge, png}},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE((QFileInfo(t.tool).fileName() + u' ' + t.arguments.join(u' ')).toStdString());
        QProcess tool;
        // The modifier runs in the child between fork and exec, so it may do little more than a
        // plain system call. The limit survives the exec and applies to the tool alone; the test
        // process keeps its own.
        tool.setChildProcessModifier([] {
            rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};  // 1 GiB of address space
            ::setrlimit(RLIMIT_AS, &limit);
        });
        tool.start(t.tool, t.arguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        // An allocation failure that nobody catches would abort the tool and show up here as a
        // crash. It has to be caught and turned into an ordinary exit.
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << "ended by the failed allocation";
        // Here both programs answer 1, unlike the refusal of non-files, where the file tool
        // answers 2.
        EXPECT_EQ(tool.exitCode(), 1);
        const QString error = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_TRUE(error.contains(huge) && error.contains(QStringLiteral("There is not enough memory to open it.")))
            << error.toStdString();
        EXPECT_FALSE(QFile::exists(png));
    }
}

}  // namespace
}  // namespace tavrik::ql
