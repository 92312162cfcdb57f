// A 4,000 by 3,000 PNG export of a 10,000-tile document beside its floor:
// the same tiles' outlines filled straight into an image with QPainter.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "document/export_geometry.h"
#include "document/qt/bitmap_encoding.h"
#include "document/qt/print_view.h"
#include "glued_grid.h"
#include "platform/qt/qt_drawing.h"
#include "tiling/catalogue.h"

namespace {

using namespace tavrik;

constexpr int kColumns = 100, kRows = 100;
constexpr int kWidth = 4000, kHeight = 3000;
const Rect kPage{{-20, -20}, {kColumns * 20 + 40, kRows * 20 + 40}};

// The glued grid on a page.
std::shared_ptr<qt::PageContent> squareGrid(PatternMode mode) {
    auto page = std::make_shared<qt::PageContent>();
    page->shapes = bench::gluedSquareGrid(kColumns, kRows);
    page->settings.patternMode = mode;
    page->settings.backgroundColor = {0.1f, 0.3f, 0.8f, 1};
    return page;
}

const std::shared_ptr<qt::PageContent>& document(PatternMode mode) {
    static auto shapes = squareGrid(PatternMode::shape);
    static auto doubleLines = squareGrid(PatternMode::shapeAndPattern2);
    return mode == PatternMode::shape ? shapes : doubleLines;
}

QImage exportImage(const std::shared_ptr<qt::PageContent>& page) {
    const auto frame = exportFrame(kPage, double(kWidth) / kPage.size.width, kWidth, kHeight);
    qt::PrintView view(frame->frame);
    view.document = qt::fixedPage(page);
    view.scale = frame->scale;
    return qt::renderBitmap(view, frame->pixelWidth, frame->pixelHeight, true);
}

// The export as the document writes it: drawn, then encoded as PNG.
void exportPng(benchmark::State& state, PatternMode mode) {
    const auto& page = document(mode);
    for (auto _ : state) {
        const QByteArray bytes = qt::encodeBitmap(exportImage(page), BitmapType::png);
        benchmark::DoNotOptimize(bytes.size());
    }
}

// The drawing alone, without the encoding.
void renderOnly(benchmark::State& state, PatternMode mode) {
    const auto& page = document(mode);
    for (auto _ : state) benchmark::DoNotOptimize(exportImage(page).constBits());
}

// The floor: every outline filled in its tile's colour with QPainter at the
// export's transform; no background, borders or encoding.
void BM_FillPathsDirectly(benchmark::State& state) {
    const auto& page = document(PatternMode::shape);
    const auto frame = exportFrame(kPage, double(kWidth) / kPage.size.width, kWidth, kHeight);
    for (auto _ : state) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-frame->frame.origin.x, kHeight + frame->frame.origin.y);
        painter.scale(frame->scale, -frame->scale);
        for (const auto& tile : page->shapes)
            painter.fillPath(qt::toQPainterPath(tile->outlineBezierPath()), qt::toQColor(tile->shapeColor()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The same picture encoded as JPEG 2000, as a JPEG export with transparency writes it.
void BM_EncodeJpeg2000(benchmark::State& state) {
    const QImage image = exportImage(document(PatternMode::shape));
    for (auto _ : state) benchmark::DoNotOptimize(qt::encodeJpeg2000(image).size());
}

BENCHMARK(BM_FillPathsDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportPng, shapes, PatternMode::shape)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderOnly, shapes, PatternMode::shape)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportPng, doubleLines, PatternMode::shapeAndPattern2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderOnly, doubleLines, PatternMode::shapeAndPattern2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeJpeg2000)->Unit(benchmark::kMillisecond);

}  // namespace
