#include <gtest/gtest.h>

#include <QImage>
#include <QPicture>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "document/document.h"
#include "document/line_widths.h"
#include "document/tavrik.h"
#include "quicklook/plugin/entry_points.h"
#include "quicklook/plugin/generator.h"
#include "quicklook/plugin/svg_view.h"
#include "quicklook/plugin/written_svg.h"

namespace tavrik::ql {
namespace {

std::string fixture(const char* name) { return std::string(TAVRIK_QL_FIXTURES) + "/" + name; }

TEST(PreviewSize, LongerSideIs960) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double w, h, width, height;
    };
    const Case cases[] = {
        {400, 200, 960, 480},
        {200, 400, 480, 960},
        {300, 300, 960, 960},
        {26, 26, 960, 960},  // a document without tiles: the margins alone
        {1000, 1, 960, 0.96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " by " << c.h);
        const Size s = previewSize(c.w, c.h);
        EXPECT_DOUBLE_EQ(s.width, c.width);
        EXPECT_DOUBLE_EQ(s.height, c.height);
    }
    // A value that is not a number takes the second branch.
    EXPECT_TRUE(std::isnan(previewSize(nan, 10).width));
    EXPECT_DOUBLE_EQ(previewSize(nan, 10).height, 960);
}

// A request cancelled at the n-th check stops there: no more checks, nothing drawn.
TEST(Generator, CancellationAtEachCheckStopsAtThatStage) {
    for (int kind = 0; kind < 2; ++kind) {
        const RequestKind k = kind ? RequestKind::preview : RequestKind::thumbnail;
        for (int cancelAt = 1; cancelAt <= 4; ++cancelAt) {
            SCOPED_TRACE(testing::Message() << (kind ? "preview" : "thumbnail") << ", check " << cancelAt);
            Request request(k, fixture("asymmetric.tavrik"), {128, 128});
            int calls = 0;
            // Reported at that check only: the request must not go on after it.
            request.setCancellationCallback([&] { return ++calls == cancelAt; });
            EXPECT_EQ(generate(k, request, request.fileURL().c_str(), request.maxSize()), 0);
            EXPECT_EQ(request.cancellationChecks(), cancelAt);
            EXPECT_EQ(request.contextsCreated(), 0);
            EXPECT_FALSE(request.result());
            EXPECT_EQ(RunLoop::current().pendingSources(), 0u);
        }
        // Not cancelled: three checks and one after the turn that finished loading.
        Request request(k, fixture("asymmetric.tavrik"), {128, 128});
        EXPECT_EQ(generate(k, request, request.fileURL().c_str(), request.maxSize()), 0);
        EXPECT_EQ(request.cancellationChecks(), 4);
        EXPECT_EQ(request.contextsCreated(), 1);
        ASSERT_TRUE(request.result());
        // The host makes a thumbnail pixels and keeps a preview vector.
        EXPECT_EQ(request.result()->isBitmap, k == RequestKind::thumbnail);
        // Whichever it is, the generator asks for a vector context.
        Request asked(k, fixture("asymmetric.tavrik"), {128, 128});
        std::vector<bool> kinds;
        asked.setContextFactory([&](Size size, bool isBitmap) {
            kinds.push_back(isBitmap);
            return std::make_unique<Context>(size, isBitmap);
        });
        generate(k, asked, asked.fileURL().c_str(), asked.maxSize());
        EXPECT_EQ(kinds, std::vector<bool>{false});
    }
}

TEST(Generator, ThumbnailTakesTheHostsSizeAndPreviewTheDrawingsAspect) {
    Request thumbnail(RequestKind::thumbnail, fixture("wide.tavrik"), {128, 128});
    generate(RequestKind::thumbnail, thumbnail, thumbnail.fileURL().c_str(), thumbnail.maxSize());
    ASSERT_TRUE(thumbnail.result());
    EXPECT_DOUBLE_EQ(thumbnail.result()->size.width, 128);
    EXPECT_DOUBLE_EQ(thumbnail.result()->size.height, 128);

    Request preview(RequestKind::preview, "");
    const std::string path = fixture("wide.tavrik");
    generate(RequestKind::preview, preview, path.c_str(), {0, 0});
    ASSERT_TRUE(preview.result());
    EXPECT_DOUBLE_EQ(preview.result()->size.width, 960);
    EXPECT_NEAR(preview.result()->size.height, 960.0 * 46 / 186, 1e-9);
}

// Unreadable files, and text that is no document (the program refuses to
// open it): one log line, nothing drawn, so no picture stands for the file.
TEST(Generator, UnreadableFilesLogOneLineAndDrawNothing) {
    const std::string notUTF8 = fixture("not_utf8.tavrik"), missing = fixture("no_such_file.tavrik");
    const std::string directory = TAVRIK_QL_FIXTURES, notTavrik = fixture("not_tavrik.tavrik");
    for (const std::string& path : {notUTF8, missing, directory, notTavrik}) {
        SCOPED_TRACE(path);
        Request request(RequestKind::preview, path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(generate(RequestKind::preview, request, path.c_str(), {0, 0}), 0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.rfind("Error opening the file: ", 0), 0u) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_EQ(request.cancellationChecks(), 0);
        EXPECT_EQ(request.contextsCreated(), 0);
    }
}

TEST(Generator, SizesThatAreNotPositiveNumbersDrawNothingAndSucceed) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const Size sizes[] = {{0, 0}, {128, 0}, {-1, 128}, {inf, 128}, {128, nan}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << " by " << s.height);
        Request request(RequestKind::thumbnail, fixture("asymmetric.tavrik"), s);
        EXPECT_EQ(GenerateThumbnailForURL(nullptr, &request, request.fileURL().c_str(), nullptr, nullptr, s), 0);
        EXPECT_EQ(request.contextsCreated(), 0);
        EXPECT_FALSE(request.result());
    }
    // An "inf" rotation in a file is read and drawn without a fault.
    for (RequestKind k : {RequestKind::thumbnail, RequestKind::preview}) {
        Request request(k, fixture("inf_rotation.tavrik"), {64, 64});
        EXPECT_EQ(generate(k, request, request.fileURL().c_str(), request.maxSize()), 0);
        if (request.result()) {
            EXPECT_TRUE(std::isfinite(request.result()->size.width));
            EXPECT_GT(request.result()->size.width, 0);
        }
    }
}

TEST(Generator, NoContextFromTheHostDrawsNothing) {
    Request request(RequestKind::thumbnail, fixture("asymmetric.tavrik"), {64, 64});
    request.setContextFactory([](Size, bool) { return nullptr; });
    EXPECT_EQ(generate(RequestKind::thumbnail, request, request.fileURL().c_str(), request.maxSize()), 0);
    EXPECT_EQ(request.contextsCreated(), 1);
    EXPECT_FALSE(request.result());
}

TEST(Generator, ThumbnailReadsABoundedNumberOfTiles) {
    std::string text = "Tavrik 0.4\n12\n0,1,12,0\n";
    for (size_t i = 1; i < kThumbnailTileLimit + 500; ++i) text += std::to_string(i) + ",2,12,0\n";
    text += "patternMode: 3\nbackgroundColor: FF0000FF\n";
    Tavrik thumbnail, preview;
    readDocument(thumbnail, text, RequestKind::thumbnail);
    readDocument(preview, text, RequestKind::preview);
    EXPECT_EQ(thumbnail.shapes.size(), kThumbnailTileLimit);
    EXPECT_EQ(preview.shapes.size(), kThumbnailTileLimit + 501);
    // The settings after the tiles are still read.
    EXPECT_EQ(thumbnail.settings.patternMode, PatternMode::pattern);
    EXPECT_EQ(thumbnail.settings.backgroundColor.alpha, 1.f);
    // Lines before the header are not tiles.
    EXPECT_EQ(limitTiles("junk\nTavrik 0.4\n12\n0,1,12,0\nlineWidth: 3\n", 1), "junk\nTavrik 0.4\n12\nlineWidth: 3\n");
}

// What the request drew in pixels of its own size, on transparency.
QImage rendered(const FlushedResult& result) {
    if (result.isBitmap) return result.bitmap.convertToFormat(QImage::Format_ARGB32);
    QImage image(int(std::ceil(result.size.width)), int(std::ceil(result.size.height)), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPicture(0, 0, result.picture);
    painter.end();
    return image;
}

// A pixel of the given colour; every see-through colour is one.
bool shows(QRgb pixel, const Color& colour) {
    if (colour.alpha == 0) return qAlpha(pixel) == 0;
    const QColor want = QColor::fromRgbF(colour.red, colour.green, colour.blue, colour.alpha);
    return std::abs(qRed(pixel) - want.red()) <= 2 && std::abs(qGreen(pixel) - want.green()) <= 2 &&
           std::abs(qBlue(pixel) - want.blue()) <= 2 && std::abs(qAlpha(pixel) - want.alpha()) <= 2;
}

// Damaged documents: characters of the format put in at random places, lines
// cut short. What the program would still open is drawn, without a fault and
// without a word in the log: what the reader could keep over the background it
// read, or the background alone when no tile was left. What it would refuse
// (its "Tavrik" line broken) gets one line in the log and no picture at all.
TEST(Generator, DamagedDocumentsNeverFault) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("damaged.tavrik")).toStdString();
    static constexpr char kAlphabet[] = "0123456789,,,-.:: \n\neEinfa";
    uint32_t seed = 20261231;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int bare = 0, tiled = 0, refused = 0;
    for (const char* name : {"asymmetric.tavrik", "wide.tavrik", "double_line.tavrik"}) {
        std::ifstream in(fixture(name), std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (int round = 0; round < 40; ++round) {
            std::string text = original;
            for (int k = 0, n = 1 + int(next() % 6); k < n; ++k)
                text[next() % text.size()] = kAlphabet[next() % (sizeof kAlphabet - 1)];
            if (round % 5 == 0) text.resize(next() % text.size());
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            SCOPED_TRACE(text);
            for (RequestKind k : {RequestKind::thumbnail, RequestKind::preview}) {
                SCOPED_TRACE(k == RequestKind::thumbnail ? "thumbnail" : "preview");
                Tavrik model;
                readDocument(model, text, k);
                const Color background = model.settings.backgroundColor;

                Request request(k, path, {32, 32});
                testing::internal::CaptureStderr();
                EXPECT_EQ(generate(k, request, path.c_str(), request.maxSize()), 0);
                const std::string log = testing::internal::GetCapturedStderr();
                if (checkDocumentData(text) != ReadRefusal::none) {
                    ++refused;
                    EXPECT_EQ(log.rfind("Error opening the file: ", 0), 0u) << log;
                    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
                    EXPECT_EQ(request.contextsCreated(), 0) << "nothing drawn for a refused file";
                    continue;
                }
                EXPECT_EQ(log, "");
                EXPECT_EQ(request.contextsCreated(), 1);
                ASSERT_TRUE(request.result());
                const Size size = request.result()->size;
                if (k == RequestKind::thumbnail)
                    EXPECT_TRUE(size.width == 32 && size.height == 32) << size.width << " by " << size.height;
                else
                    EXPECT_DOUBLE_EQ(std::max(size.width, size.height), kPreviewLongerSide);

                const QImage image = rendered(*request.result());
                int otherThanBackground = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) otherThanBackground += !shows(image.pixel(x, y), background);
                if (model.shapes.empty()) {
                    ++bare;
                    EXPECT_EQ(otherThanBackground, 0) << "no tile was read: the background alone";
                } else {
                    ++tiled;
                    EXPECT_GT(otherThanBackground, 0) << "the tiles read are drawn";
                    // A preview has the drawing's shape: its corner is the page's margin.
                    if (k == RequestKind::preview) {
                        EXPECT_TRUE(shows(image.pixel(0, 0), background));
                    }
                }
            }
        }
    }
    // Every outcome is met, so every branch above is exercised.
    EXPECT_GT(bare, 0);
    EXPECT_GT(tiled, 0);
    EXPECT_GT(refused, 0);
}

// The document's SVG drawn by Qt's renderer straight into an image of `size`
// pixels, scaled to fit and centred, as a thumbnail shows it.
QImage svgDrawnAt(Tavrik& model, Size size) {
    const std::string svg = model.svg();
    QSvgRenderer renderer(resolvePercentLengths(QByteArray::fromStdString(svg)));
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(int(std::ceil(size.width)), int(std::ceil(size.height)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size.width, size.height));
    painter.end();
    return image;
}

// A random document: tiles of random kinds glued at random edges (or, with
// `squares`, a few rows of squares, whose line patterns overlap themselves),
// in the pattern mode given and a random shape mode, turned, with a
// background or (every fourth) without.
std::string randomDocument(std::mt19937& random, int patternMode, bool squares = false) {
    auto next = [&] { return uint32_t(random()); };
    auto colour = [&] {
        char text[9];
        std::snprintf(text, sizeof text, "%08X", unsigned(next()));
        return std::string(text);
    };
    // Each tile's line fill, shape colour and rosette fill (or "1": the line fill again).
    auto colours = [&] { return colour() + "," + colour() + "," + (next() % 3 ? colour() : std::string("1")); };
    std::string text;
    if (squares) {
        // As the benchmark's grid: each row glued to the top of the one below.
        text = "Tavrik 0.4\n12," + colours() + "\n";
        for (int y = 0, index = 0; y < 4; ++y) {
            const int rowStart = index;
            for (int x = 1; x < 4; ++x, ++index)
                text += std::to_string(x == 1 ? rowStart : index) + (x == 1 ? ",1,12,0," : ",2,12,0,") + colours() + "\n";
            if (y < 3) text += std::to_string(rowStart) + ",2,12,0," + colours() + "\n", ++index;
        }
    } else {
        text = "Tavrik 0.4\n" + std::to_string(1 + next() % 333) + "," + colours() + "\n";
        for (int i = 1, n = 1 + int(next() % 40); i < n; ++i)
            text += std::to_string(next() % i) + "," + std::to_string(next() % 6) + "," + std::to_string(1 + next() % 333) +
                    "," + std::to_string(next() % 4) + "," + colours() + "\n";
    }
    text += "patternMode: " + std::to_string(patternMode) + "\nshapeMode: " + std::to_string(next() % kShapeModeCount) +
            "\nrotation: " + std::to_string(next() % 360) +
            "\nbackgroundColor: " + (next() % 4 == 0 ? std::string("00000000") : colour()) + "\n";
    // Lines and borders of any colour, see-through ones too, and widths.
    for (const char* key : {"strokeColor", "strokeColor2", "borderColor", "fillColor", "fillColor2"})
        if (next() % 2) text += std::string(key) + ": " + colour() + "\n";
    for (const char* key : {"lineWidth", "lineWidth2", "borderWidth"})
        if (next() % 2) text += std::string(key) + ": " + std::to_string(next() % 9) + "\n";
    return text;
}

// The largest difference of a channel between two images of one size, as
// each stores its pixels (premultiplied ones premultiplied).
int worstDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Random documents in every pattern mode: the thumbnail is, pixel for pixel,
// what Qt's renderer draws of the document's SVG at that size.
TEST(Generator, ThumbnailShowsTheDocumentsSvgAtItsSize) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("random.tavrik")).toStdString();
    std::mt19937 random(2028);
    for (int round = 0; round < 24; ++round) {
        const std::string text = randomDocument(random, round % kPatternModeCount, round % 3 == 2);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        SCOPED_TRACE(text);
        for (const Size size : {Size{64, 64}, Size{200, 120}}) {
            Request request(RequestKind::thumbnail, path, size);
            generate(RequestKind::thumbnail, request, path.c_str(), request.maxSize());
            ASSERT_TRUE(request.result());
            Tavrik model;
            readDocument(model, text, RequestKind::thumbnail);
            // Both premultiplied, as drawn: compared as they are stored.
            const QImage& shown = request.result()->bitmap;
            const QImage wanted = svgDrawnAt(model, size);
            ASSERT_EQ(shown.format(), wanted.format());
            ASSERT_EQ(shown.size(), wanted.size());
            EXPECT_EQ(worstDifference(shown, wanted), 0) << size.width << " by " << size.height;
        }
    }
}

// A host that offers only vector contexts still gets the thumbnail, the same
// pixels as a picture of one pixel per point.
TEST(Generator, ThumbnailInAVectorContextShowsTheSame) {
    Request bitmap(RequestKind::thumbnail, fixture("asymmetric.tavrik"), {64, 64});
    generate(RequestKind::thumbnail, bitmap, bitmap.fileURL().c_str(), bitmap.maxSize());
    Request vector(RequestKind::thumbnail, fixture("asymmetric.tavrik"), {64, 64});
    vector.setContextFactory([](Size size, bool) { return std::make_unique<Context>(size, false); });
    generate(RequestKind::thumbnail, vector, vector.fileURL().c_str(), vector.maxSize());
    ASSERT_TRUE(bitmap.result());
    ASSERT_TRUE(vector.result());
    EXPECT_TRUE(bitmap.result()->isBitmap);
    EXPECT_FALSE(vector.result()->isBitmap);
    EXPECT_EQ(worstDifference(rendered(*vector.result()), rendered(*bitmap.result())), 0);
}

// Both ways of drawing one SVG text, each into an image of `size` pixels.
std::pair<QImage, QImage> drawnBothWays(const std::string& svg, QSize size) {
    const std::optional<WrittenSvg> written = WrittenSvg::read(svg);
    QSvgRenderer general(resolvePercentLengths(QByteArray::fromStdString(svg)));
    general.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage a(size, QImage::Format_ARGB32_Premultiplied), b = a;
    a.fill(Qt::transparent);
    b.fill(Qt::transparent);
    {
        QPainter pa(&a), pb(&b);
        if (written) written->render(pa, QRectF(QPointF(0, 0), size));
        general.render(&pb, QRectF(QPointF(0, 0), size));
    }
    return {a, b};
}

// Texts of the vocabulary written by hand, each on a point the random
// documents may never reach: fill rules on a path whose parts run the same
// way, a definition's own fill overriding its use's, caps and joins, groups of
// circles, a turned group, lengths in percent, a stroke of width 0, a shape
// after a turned group.
TEST(WrittenSvg, DrawsWhatTheGeneralRendererDrawsOfEachAttribute) {
    const std::string head = R"(<svg viewBox="0,0,100,60">)";
    const char* const nested = R"x(d="M10,10 L90,10 L90,50 L10,50 Z M30,20 L70,20 L70,40 L30,40 Z")x";
    const std::string cases[] = {
        std::string(R"x(<defs><path id="p" stroke="#000000" stroke-width="3.0" )x") + nested +
            R"x(/></defs><use xlink:href="#p" fill="#00AAAA" fill-opacity="1" fill-rule="evenodd"/>)x",
        std::string(R"x(<defs><path id="p" )x") + nested + R"x(/></defs><use xlink:href="#p" fill="#00AAAA" fill-opacity="0.5"/>)x",
        std::string(R"x(<defs><path id="q" stroke="#FF0000" stroke-opacity="0.5" stroke-width="4.0" fill-opacity="0" )x") + nested +
            R"x(/></defs><use xlink:href="#q" fill="#0000FF" fill-opacity="1"/>)x",
        R"x(<path stroke="#102030" stroke-opacity="1" stroke-width="6.0" stroke-linecap="round" stroke-linejoin="round" fill-opacity="0" d="M10,10 L50,50 L90,10"/>)x",
        R"x(<path stroke="#102030" stroke-width="6.0" stroke-linejoin="bevel" stroke-linecap="square" d="M10,10 L50,50 L90,10"/>)x",
        R"x(<defs><g id="b" stroke="#000000" stroke-opacity="1" stroke-width="2.0"><polygon points="10,10 90,10 50,50"/><circle cx="10" cy="10" r="8"/><circle cx="90" cy="10" r="8"/></g></defs><g transform="translate(0,60),scale(1,-1),rotate(12.5)"><use xlink:href="#b" transform="matrix(0.5,0.0,0.0,0.5,20.0,5.0)" fill="#FFCC00" fill-opacity="0.75"/></g>)x",
        R"x(<rect x="0" y="0" width="100%" height="50%" fill="#F0E0C0" fill-opacity="1"/><polygon stroke="#000000" stroke-width="0" points="5,5 95,5 50,55"/>)x",
        R"x(<g transform="rotate(12)"><polygon fill="#10A010" points="10,5 90,8 85,55"/></g><rect x="5" y="5" width="20" height="30" fill="#2040A0"/>)x",
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        const std::string svg = head + body + "</svg>";
        ASSERT_TRUE(WrittenSvg::read(svg));
        for (const QSize size : {QSize(50, 30), QSize(333, 200)}) {
            const auto [a, b] = drawnBothWays(svg, size);
            EXPECT_EQ(worstDifference(a, b), 0) << size.width() << " by " << size.height();
        }
    }
}

// The program's own SVG, read directly, draws what Qt's SVG renderer draws
// from the same text, pixel for pixel: random documents in every pattern and
// shape mode, at sizes that fit the drawing either way, at a fraction of a
// point and at several pixels a point.
TEST(WrittenSvg, DrawsWhatTheGeneralRendererDraws) {
    std::mt19937 random(333);
    int worst = 0;
    size_t tiles = 0;
    for (int round = 0; round < 60; ++round) {
        const std::string text = randomDocument(random, round % kPatternModeCount, round % 4 == 3);
        SCOPED_TRACE(text);
        Tavrik model;
        readDocument(model, text, RequestKind::preview);
        tiles += model.shapes.size();
        const std::string svg = model.svg();
        const std::optional<WrittenSvg> written = WrittenSvg::read(svg);
        ASSERT_TRUE(written) << "the program's own SVG is read directly";
        for (const QSize size : {QSize(64, 64), QSize(300, 90), QSize(90, 300), QSize(1200, 1200)}) {
            const auto [a, b] = drawnBothWays(svg, size);
            worst = std::max(worst, worstDifference(a, b));
        }
    }
    EXPECT_EQ(worst, 0);
    EXPECT_GT(tiles, 60u * 6) << "the documents hold tiles to draw";
}

// Numbers are read as the full conversion reads them, to the last bit: the
// program's own short decimals through their quicker reading, every other
// form (exponents, long digit strings, stray signs and points) as well.
TEST(WrittenSvg, NumbersAreReadAsTheFullConversionReadsThem) {
    static const char kCharacters[] = "0123456789012345678901234567890123456789...--+eE ";
    std::mt19937 random(15);
    auto next = [&] { return uint32_t(random()); };
    int read = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        for (int k = 0, n = 1 + int(next() % 22); k < n; ++k) text += kCharacters[next() % (sizeof kCharacters - 1)];
        std::string_view digits = text;
        while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
        if (digits.starts_with('+')) digits.remove_prefix(1);
        double wanted = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), wanted);
        const bool number = !digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
                            std::isfinite(wanted);
        const std::optional<double> got = WrittenSvg::number(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(bool(got), number);
        if (!number || !got) continue;
        ++read;
        EXPECT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(wanted));
    }
    EXPECT_GT(read, 10000);
}

// Text outside the program's own vocabulary is not read directly (the view
// then reads it with Qt's renderer); text inside it is, whatever its spacing.
TEST(WrittenSvg, ReadsOnlyItsOwnVocabulary) {
    const std::string head = R"(<svg viewBox="0,0,100,50">)";
    struct Case {
        std::string body;
        bool read;
    };
    const Case cases[] = {
        {R"x(<rect x="0" y="0" width="100%" height="100%" fill="#102030" fill-opacity="1"/>)x", true},
        {R"x(<defs><polygon id="s1" points="0,0 1,0 1,1"/></defs><g transform="rotate(30)"><use xlink:href="#s1" transform="matrix(1,0,0,1,5,5)"/></g>)x", true},
        {"<defs>\n<path id=\"p1\" d=\"M0,0 L1,1 Z\"/>\n</defs>\n<use  xlink:href = '#p1' fill-rule=\"evenodd\" />", true},
        {R"x(<defs><g id="b"><circle cx="1" cy="2" r="3"/><polygon points="0,0 1,0"/></g></defs><use xlink:href="#b"/>)x", true},
        {R"x(<use xlink:href="#nowhere"/>)x", false},
        {R"x(<defs><polygon id="a" points="0,0 1,0 1,1"/><use id="b" xlink:href="#a"/></defs><use xlink:href="#b"/>)x", false},
        {R"x(<defs><polygon id="a" points="0,0"/><polygon id="a" points="1,1"/></defs>)x", false},
        {R"x(<ellipse cx="1" cy="1" rx="2" ry="3"/>)x", false},
        {R"x(<rect width="10" height="10" style="fill:red"/>)x", false},
        {R"x(<rect width="10" height="10" fill="red"/>)x", false},
        {R"x(<rect width="10" height="10" fill="#10203"/>)x", false},
        {R"x(<path d="M0,0 C1,1 2,2 3,3"/>)x", false},
        {R"x(<polygon points="0,0 1"/>)x", false},
        {R"x(<polygon points="0,0 1,nan"/>)x", false},
        {R"x(<g transform="skewX(10)"><rect width="1" height="1"/></g>)x", false},
        {R"x(<text>Tavrik</text>)x", false},
        {R"x(<rect width="1" height="1"/>words)x", false},
        {R"x(<rect width="1" height="1" fill="&#35;102030"/>)x", false},
        {R"x(<g><rect width="1" height="1"/>)x", false},
        {R"x(<rect width="1" height="1"/></g>)x", false},
        {R"x(<defs><rect width="1" height="1"/></defs>)x", false},
        {R"x(<rect width="1" height="1")x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(bool(WrittenSvg::read(head + c.body + "</svg>")), c.read);
    }
    EXPECT_FALSE(WrittenSvg::read(R"(<svg><rect width="1" height="1"/></svg>)")) << "no view box";
    EXPECT_FALSE(WrittenSvg::read(R"(<svg viewBox="0 0 0 5"></svg>)")) << "an empty view box";
    EXPECT_FALSE(WrittenSvg::read("")) << "no root";
    EXPECT_TRUE(WrittenSvg::read("<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n" + head + "</svg>\n"));
    EXPECT_FALSE(WrittenSvg::read("<!DOCTYPE svg [<!ENTITY a \"b\">]>" + head + "</svg>"));
}

// A long text of the vocabulary, read in several runs: a triangle placed
// 12,000 times in a grid, half of them in a group opened and closed halfway
// through, `between` after every use and `fault` after use number `at`.
std::string longSvg(const std::string& between = "", int at = -1, const std::string& fault = "") {
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                       "viewBox=\"0,0,120,80\">\n<defs><polygon id=\"t\" stroke=\"#102030\" stroke-width=\"0.3\" "
                       "points=\"0,0 1,0 0.5,0.8\"/></defs>\n"
                       "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#F0E0C0\" fill-opacity=\"1\"/>\n"
                       "<g transform=\"translate(1,1)\">\n";
    constexpr int kUses = 12000;
    for (int i = 0; i < kUses; ++i) {
        if (i == kUses / 4) text += "<g fill=\"#0000FF\" fill-opacity=\"0.6\">\n";
        char use[160];
        std::snprintf(use, sizeof use, "<use xlink:href=\"#t\" transform=\"translate(%.2f,%.2f)\" fill=\"#AA0000\"/>\n",
                      (i % 100) * 1.18, (i / 100) * 0.62);
        text += use + between;
        if (i == 3 * kUses / 4) text += "</g>\n";
        if (i == at) text += fault;
    }
    return text + "</g>\n</svg>\n";
}

// A long text is read in runs at once, and is read as it would be whole:
// drawn as the general renderer draws it, and refused for a fault anywhere
// in it, in any run or only in how the runs fit together. Processing
// instructions holding "<" in every stretch make runs begin inside them.
TEST(WrittenSvg, LongTextsAreReadInRunsAsWhole) {
    const std::string note = "<?note <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<< ?>\n";
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"plain", longSvg(), true},
        {"notes holding <", longSvg(note), true},
        {"an element of another vocabulary", longSvg("", 9000, "<ellipse cx=\"1\" cy=\"1\" rx=\"1\" ry=\"1\"/>\n"), false},
        {"an attribute of another vocabulary", longSvg("", 11999, "<use xlink:href=\"#t\" x=\"1\"/>\n"), false},
        {"a use of no definition", longSvg("", 6000, "<use xlink:href=\"#nowhere\"/>\n"), false},
        {"a name given twice", longSvg("", 8000, "<polygon id=\"t\" points=\"0,0 1,1 1,0\"/>\n"), false},
        {"the outer group closed early", longSvg("", 2000, "</g>\n"), false},
        {"a group never closed", longSvg("", 10000, "<g>\n"), false},
        {"a second root", longSvg("", 4000, "<svg viewBox=\"0 0 1 1\"></svg>\n"), false},
        {"words between tags", longSvg("", 7000, "words\n"), false},
        {"a fault after notes", longSvg(note, 7000, "<text/>\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.text.size(), size_t(512) << 10) << "long enough for several runs";
        const std::optional<WrittenSvg> written = WrittenSvg::read(c.text);
        EXPECT_EQ(bool(written), c.read);
        if (!written || !c.read) continue;
        const auto [a, b] = drawnBothWays(c.text, QSize(90, 60));
        EXPECT_EQ(worstDifference(a, b), 0);
    }
}

// The drawing of `svg` into an image of `size` pixels filled with `under`:
// by one painter, or in `bands` bands when `bands` is above 0. A context's
// painter shows it flipped, in points stretched over the pixels; or it is
// drawn straight into pixels.
QImage drawnAt(const WrittenSvg& svg, QSize size, QColor under, bool asContext, int bands = 0) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF points = size;
    if (asContext) {
        points -= QSizeF(0.4, 0.7);
        painter.scale(size.width() / points.width(), size.height() / points.height());
        painter.translate(0, points.height());
        painter.scale(1, -1);
    }
    const QRectF bounds(QPointF(0, 0), points);
    if (bands > 0)
        EXPECT_TRUE(svg.renderInBands(painter, bounds, bands)) << bands << " bands";
    else
        svg.render(painter, bounds);
    return image;
}

// Drawn in bands, a drawing has exactly the pixels one painter gives it: in
// few bands and in bands of a row, in small and odd-sized images, over what
// the image held. The texts written by hand put shapes across the bands'
// edges: large ones cut by several, and by the image's edges too, thin and
// wide strokes with sharp miters, see-through shapes over each other, tiny
// shapes by the thousand, thin outlines whose pen reaches a row past them;
// the random documents are the program's own.
TEST(WrittenSvg, BandsDrawWhatOnePainterDraws) {
    const std::string head = R"x(<svg viewBox="0,0,100,60">)x";
    // Tiny shapes by the thousand, stroked with a pen of some width and
    // with one so thin that its line reaches a pixel past the outline.
    const auto tiny = [](const char* width) {
        std::string text = std::string(R"x(<defs><polygon id="d" stroke="#000000" stroke-opacity="0.8" stroke-width=")x") +
                           width + R"x(" stroke-linejoin="round" points="0,0 1.3,0 0.6,1.1"/></defs><g transform="rotate(3)">)x";
        for (int i = 0; i < 1200; ++i)
            text += "<use xlink:href=\"#d\" transform=\"matrix(1,0,0,1," + std::to_string((i % 40) * 2.53) + "," +
                    std::to_string((i / 40) * 1.97) + ")\" fill=\"#" + (i % 2 ? "AA3300" : "00AA33") + "\" fill-opacity=\"0.75\"/>";
        return text + "</g>";
    };
    const std::string texts[] = {
        head + R"x(<rect x="0" y="0" width="100%" height="100%" fill="#F0E0C0" fill-opacity="0.5"/>)x"
               R"x(<rect x="60" y="-10" width="70" height="45" fill="#2040A0" fill-opacity="0.7"/>)x"
               R"x(<g transform="translate(50,30),rotate(17),translate(-50,-30)"><polygon stroke="#000000" stroke-width="0.2" fill="#10A010" )x"
               R"x(fill-opacity="0.6" points="10,5 90,8 85,55 12,50"/></g>)x"
               R"x(<polygon stroke="#802020" stroke-opacity="0.7" stroke-width="4" stroke-linejoin="miter" fill-opacity="0" )x"
               R"x(points="5,55 50,2 95,55 50,40"/>)x"
               R"x(<path stroke="#000000" stroke-width="1.5" fill="#00AAAA" fill-opacity="0.5" fill-rule="evenodd" )x"
               R"x(d="M10,10 L90,10 L90,50 L10,50 Z M30,20 L70,20 L70,40 L30,40 Z"/>)x"
               R"x(<circle cx="95" cy="58" r="9" fill="#FFCC00" fill-opacity="0.8" stroke="#000000" stroke-width="0.5"/></svg>)x",
        head + tiny("0.4") + "</svg>",
        head + tiny("0.01") + "</svg>",
        // Outlines a little turned, their tops a fraction into a row: a thin
        // pen draws the row above too.
        R"x(<svg viewBox="0,0,40,20"><g transform="rotate(0.5)" stroke="#000000" stroke-width="0.05" fill-opacity="0">)x"
        R"x(<polygon points="1,2.1 9,2.1 9,7 1,7"/><polygon points="11,5.3 19,5.3 19,9 11,9"/>)x"
        R"x(<polygon points="21,8.5 29,8.5 29,12 21,12"/><polygon points="31,11.7 39,11.7 39,16 31,16"/></g></svg>)x",
    };
    std::vector<std::string> svgs(std::begin(texts), std::end(texts));
    std::mt19937 random(8128);
    for (int round = 0; round < 6; ++round) {
        Tavrik model;
        readDocument(model, randomDocument(random, round % kPatternModeCount, round % 2 == 1), RequestKind::thumbnail);
        svgs.push_back(model.svg());
    }
    for (const std::string& svg : svgs) {
        SCOPED_TRACE(svg.substr(0, 600));
        const std::optional<WrittenSvg> written = WrittenSvg::read(svg);
        ASSERT_TRUE(written);
        for (const QSize size : {QSize(5, 3), QSize(37, 23), QSize(64, 64), QSize(200, 121)}) {
            for (const bool asContext : {true, false}) {
                const QColor under = asContext ? QColor(40, 90, 200, 128) : QColor(Qt::transparent);
                const QImage whole = drawnAt(*written, size, under, asContext);
                for (const int bands : {2, 3, 7, 16, size.height()}) {
                    EXPECT_EQ(worstDifference(drawnAt(*written, size, under, asContext, bands), whole), 0)
                        << size.width() << " by " << size.height() << (asContext ? " as a context" : "") << " in " << bands
                        << " bands";
                }
            }
        }
    }
}

// Bands are drawn only into pixels of a premultiplied image, of more than
// one band, by a painter that neither clips nor composes otherwise; any
// other painter is left as it was, for one painter to draw with.
TEST(WrittenSvg, BandsOnlyWhereTheyDrawTheSame) {
    const std::optional<WrittenSvg> written =
        WrittenSvg::read(R"(<svg viewBox="0,0,10,10"><rect x="1" y="1" width="8" height="8" fill="#102030"/></svg>)");
    ASSERT_TRUE(written);
    const QRectF bounds(0, 0, 32, 32);
    struct Case {
        const char* name;
        QImage::Format format;
        int bands;
        std::function<void(QPainter&)> setUp;
        bool banded;
    };
    const Case cases[] = {
        {"as a thumbnail", QImage::Format_ARGB32_Premultiplied, 4, [](QPainter&) {}, true},
        {"one band", QImage::Format_ARGB32_Premultiplied, 1, [](QPainter&) {}, false},
        {"not premultiplied", QImage::Format_ARGB32, 4, [](QPainter&) {}, false},
        {"clipped", QImage::Format_ARGB32_Premultiplied, 4, [](QPainter& p) { p.setClipRect(0, 0, 16, 16); }, false},
        {"another composition", QImage::Format_ARGB32_Premultiplied, 4,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(32, 32, c.format);
        image.fill(Qt::white);
        const QImage before = image.copy();
        QPainter painter(&image);
        c.setUp(painter);
        EXPECT_EQ(written->renderInBands(painter, bounds, c.bands), c.banded);
        painter.end();
        EXPECT_EQ(image != before, c.banded);
    }
    QPicture picture;
    QPainter recording(&picture);
    EXPECT_FALSE(written->renderInBands(recording, bounds, 4)) << "a picture";
}

TEST(Generator, OuterLineTakesTheExportsWidth) {
    struct Case {
        const char* mode;
        double width;  // lineWidth 3, lineWidth2 2
    };
    const Case cases[] = {{"1", 3}, {"3", 3}, {"7", 7}, {"9", 7}, {"14", 7}, {"15", 7}, {"12", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Tavrik model;
        readDocument(model, std::string("Tavrik 0.4\n12\nlineWidth: 3\nlineWidth2: 2\npatternMode: ") + c.mode + "\n",
                     RequestKind::preview);
        EXPECT_DOUBLE_EQ(model.outerLineWidth, c.width);
        EXPECT_DOUBLE_EQ(totalLineWidth(model.settings), c.width);
    }
}

// The tool that writes a document's SVG shows the same outer line.
TEST(Generator, SvgToolWritesTheExportsOuterLine) {
    const std::string command = std::string(TAVRIK_FILE_TOOL) + " --svg '" + fixture("double_line.tavrik") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string svg;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) svg.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    // lineWidth 3 + 2 × lineWidth2 2.
    EXPECT_NE(svg.find("id=\"p12\""), std::string::npos);
    const size_t p = svg.find("id=\"p12\"");
    const size_t end = svg.find('>', p);
    EXPECT_NE(svg.substr(p, end - p).find("stroke-width=\"7.0\""), std::string::npos) << svg.substr(p, end - p);
}

TEST(SvgView, PercentLengthsAreTakenOfTheViewBox) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"(<svg viewBox="0,0,300,50"><rect x="0" y="0" width="100%" height="100%"/></svg>)",
         R"(<svg viewBox="0,0,300,50"><rect x="0" y="0" width="300" height="50"/></svg>)"},
        {R"(<svg viewBox="0 0 200 80"><rect x="50%" y="25%" width="10" stroke-width="5%"/></svg>)",
         R"(<svg viewBox="0 0 200 80"><rect x="100" y="20" width="10" stroke-width="5%"/></svg>)"},
        {R"(<svg width="100%"><rect width="100%"/></svg>)", R"(<svg width="100%"><rect width="100%"/></svg>)"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolvePercentLengths(c.in).toStdString(), c.out);
}

// Every stretch between "<" and ">" after a root of the given view box size
// rewritten one at a time, as the straightforward reading of what
// resolvePercentLengths does.
std::string rewrittenStretchByStretch(std::string_view root, std::string_view rest, double width, double height) {
    const QRegularExpression percent(QStringLiteral("(\\s)(x|y|width|height)\\s*=\\s*\"\\s*([-+0-9.eE]+)%\\s*\""));
    std::string out(root);
    for (size_t at = 0; at < rest.size();) {
        size_t end = rest.find_first_of("<>", at);
        end = end == std::string_view::npos ? rest.size() : end + 1;
        QString part = QString::fromUtf8(rest.data() + at, qsizetype(end - at)), rewritten;
        qsizetype from = 0;
        for (auto it = percent.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            const double of = (m.captured(2) == u"x" || m.captured(2) == u"width") ? width : height;
            rewritten += part.mid(from, m.capturedStart(0) - from) + m.captured(1) + m.captured(2) + QStringLiteral("=\"") +
                         QString::number(m.captured(3).toDouble() * of / 100, 'g', 17) + u'"';
            from = m.capturedEnd(0);
        }
        out += (rewritten + part.mid(from)).toStdString();
        at = end;
    }
    return out;
}

// Random texts after a root with a view box, built of the pieces that matter
// (delimiters, lengths in percent, other roots, text that is not ASCII), come
// out as the stretch-by-stretch rewrite gives them.
TEST(SvgView, PercentLengthsAsRewrittenStretchByStretch) {
    struct Root {
        const char* text;
        double width, height;
    };
    static const Root kRoots[] = {{R"(<svg viewBox="0 0 200 80">)", 200, 80}, {R"(<svg viewBox="0,0,2026.0,13">)", 2026, 13}};
    static const char* const kPieces[] = {"<", ">", "%", " ", "\n", "x", R"( x="50%")", R"( width = " 12.5% ")",
                                          "\ny=\"1e1%\"", R"( height="-5%")", R"( r="5%")", "<rect", "/>", "\xC3\xA9",
                                          R"(<svg viewBox="0 0 7 7">)", R"(width="100%")"};
    std::mt19937 random(28);
    auto next = [&] { return uint32_t(random()); };
    for (int round = 0; round < 3000; ++round) {
        const Root& root = kRoots[next() % std::size(kRoots)];
        std::string rest;
        for (int k = 0, n = int(next() % 24); k < n; ++k) rest += kPieces[next() % std::size(kPieces)];
        SCOPED_TRACE(rest);
        EXPECT_EQ(resolvePercentLengths(QByteArray::fromStdString(root.text + rest)).toStdString(),
                  rewrittenStretchByStretch(root.text, rest, root.width, root.height));
    }
}

}  // namespace
}  // namespace tavrik::ql
