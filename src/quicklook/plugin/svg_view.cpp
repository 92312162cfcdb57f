#include "quicklook/plugin/svg_view.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <thread>

#include "quicklook/plugin/written_svg.h"

namespace tavrik::ql {

struct SvgView::Load {
    bool loading = false;
    // The program's own SVG is read directly; any other through Qt's reader.
    std::optional<WrittenSvg> written;
    std::unique_ptr<QSvgRenderer> renderer;

    bool loaded() const { return !loading && (written || renderer); }
    void render(QPainter& painter, const QRectF& bounds) const;
};

namespace {

// Bands of at least this many rows: a thinner band draws the shapes that
// cross its edges again for few pixels of its own.
constexpr int kRowsPerBand = 16;

// One band per core, up to 16, for the pixels of `painter`'s device.
int bandsFor(const QPainter& painter) {
    const int rows = painter.device() ? painter.device()->height() : 0;
    return std::clamp(std::min(int(std::thread::hardware_concurrency()), rows / kRowsPerBand), 1, 16);
}

}  // namespace

// Pixels of the program's own SVG are drawn in bands at once; anything
// else, and a picture, by one painter.
void SvgView::Load::render(QPainter& painter, const QRectF& bounds) const {
    if (written) {
        if (!written->renderInBands(painter, bounds, bandsFor(painter))) written->render(painter, bounds);
    } else {
        renderer->render(&painter, bounds);
    }
}

namespace {

// The context's painter, its state saved, clipped to `rect` and showing a
// view `bounds` the right way up: an unflipped context has y up. A bitmap
// the whole view is drawn into needs no clip: its edges are the view's, and
// a clip would change how the edges of shapes are blended. The caller
// restores the painter when it has drawn.
QPainter& beginDrawing(GraphicsContext& context, const QRectF& rect, const QRectF& bounds) {
    QPainter& painter = context.painter();
    painter.save();
    if (!context.isFlipped()) {
        painter.translate(0, bounds.height());
        painter.scale(1, -1);
    }
    if (!context.isBitmap() || !rect.contains(bounds)) painter.setClipRect(rect, Qt::IntersectClip);
    return painter;
}

}  // namespace

SvgView::SvgView(const QRectF& frame) : frame_(frame), mainFrame_(*this), load_(std::make_shared<Load>()) {}

SvgView::~SvgView() = default;

bool SvgView::isLoading() const { return load_->loading; }

void WebFrame::loadData(const QByteArray& data, std::string_view mimeType, std::string_view textEncodingName,
                        const char* /*baseURL*/) {
    auto load = view_.load_;
    load->loading = true;
    load->written.reset();
    load->renderer.reset();
    const bool readable = mimeType == "image/svg+xml" && (textEncodingName == "UTF-8" || textEncodingName == "utf-8");
    // The source holds the load, not the view: a view dropped before the
    // loop turns leaves a source that only finishes its own load.
    RunLoop::current().addSource([load, data, readable] {
        if (readable) load->written = WrittenSvg::read(std::string_view(data.constData(), size_t(data.size())));
        if (readable && !load->written) {
            auto renderer = std::make_unique<QSvgRenderer>();
            if (renderer->load(resolvePercentLengths(data))) {
                renderer->setAspectRatioMode(Qt::KeepAspectRatio);
                load->renderer = std::move(renderer);
            }
        }
        load->loading = false;
    });
}

void SvgView::displayRectIgnoringOpacity(const QRectF& rect, GraphicsContext& context) {
    if (!load_->loaded()) return;
    QPainter& painter = beginDrawing(context, rect, bounds());
    load_->render(painter, bounds());
    painter.restore();
}

void SvgView::displayRectAsPicture(const QRectF& rect, GraphicsContext& context, double pixelsPerPoint) {
    if (!load_->loaded()) return;
    const QSize pixels(int(std::ceil(frame_.width() * pixelsPerPoint)), int(std::ceil(frame_.height() * pixelsPerPoint)));
    if (pixels.isEmpty()) return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(double(pixels.width()) / frame_.width(), double(pixels.height()) / frame_.height());
        load_->render(painter, bounds());
    }
    QPainter& painter = beginDrawing(context, rect, bounds());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(bounds(), image);
    painter.restore();
}

QByteArray resolvePercentLengths(const QByteArray& svg) {
    // The root element: the first "<svg" that ends a word, up to its ">".
    const std::string_view text(svg.constData(), size_t(svg.size()));
    const auto wordChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    size_t rootStart = text.find("<svg");
    while (rootStart != std::string_view::npos && rootStart + 4 < text.size() && wordChar(text[rootStart + 4]))
        rootStart = text.find("<svg", rootStart + 1);
    if (rootStart == std::string_view::npos) return svg;
    const size_t rootEnd = text.find('>', rootStart);
    if (rootEnd == std::string_view::npos) return svg;
    const size_t start = rootEnd + 1;
    static const QRegularExpression viewBoxPattern(
        QStringLiteral("viewBox\\s*=\\s*\"\\s*([-+0-9.eE]+)[\\s,]+([-+0-9.eE]+)[\\s,]+([-+0-9.eE]+)[\\s,]+([-+0-9.eE]+)\\s*\""));
    const QString root = QString::fromUtf8(text.data() + rootStart, qsizetype(start - rootStart));
    const auto box = viewBoxPattern.match(root);
    if (!box.hasMatch()) return svg;
    const double width = box.captured(3).toDouble(), height = box.captured(4).toDouble();
    if (!std::isfinite(width) || !std::isfinite(height)) return svg;

    // A length in percent never holds "<" or ">": only the stretches between
    // them that hold a "%" are rewritten. Everything before the next "%" is
    // whole stretches without one, copied in one piece.
    static const QRegularExpression percent(QStringLiteral("(\\s)(x|y|width|height)\\s*=\\s*\"\\s*([-+0-9.eE]+)%\\s*\""));
    size_t next = text.find('%', start);
    if (next == std::string_view::npos) return svg;
    QByteArray out;
    out.reserve(svg.size());
    size_t at = 0;
    while (next != std::string_view::npos) {
        // The root's own ">" comes before any "%" looked at.
        const size_t from = text.find_last_of("<>", next) + 1;
        size_t end = text.find_first_of("<>", next);
        end = end == std::string_view::npos ? text.size() : end + 1;
        out.append(text.data() + at, qsizetype(from - at));
        const QString part = QString::fromUtf8(text.data() + from, qsizetype(end - from));
        QString rewritten;
        qsizetype copied = 0;
        for (auto it = percent.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            const QString name = m.captured(2);
            const double of = (name == u"x" || name == u"width") ? width : height;
            rewritten += part.mid(copied, m.capturedStart(0) - copied);
            rewritten += m.captured(1) + name + QStringLiteral("=\"") +
                         QString::number(m.captured(3).toDouble() * of / 100, 'g', 17) + u'"';
            copied = m.capturedEnd(0);
        }
        rewritten += part.mid(copied);
        out += rewritten.toUtf8();
        at = end;
        next = text.find('%', at);
    }
    out.append(text.data() + at, qsizetype(text.size() - at));
    return out;
}

}  // namespace tavrik::ql
