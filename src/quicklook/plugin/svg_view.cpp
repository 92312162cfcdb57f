#include "quicklook/plugin/svg_view.h"

#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>

namespace tavrik::ql {

struct SvgView::Load {
    bool loading = false;
    std::unique_ptr<QSvgRenderer> renderer;
};

SvgView::SvgView(const QRectF& frame) : frame_(frame), mainFrame_(*this), load_(std::make_shared<Load>()) {}

SvgView::~SvgView() = default;

bool SvgView::isLoading() const { return load_->loading; }

void WebFrame::loadData(const QByteArray& data, std::string_view mimeType, std::string_view textEncodingName,
                        const char* /*baseURL*/) {
    auto load = view_.load_;
    load->loading = true;
    load->renderer.reset();
    const bool readable = mimeType == "image/svg+xml" && (textEncodingName == "UTF-8" || textEncodingName == "utf-8");
    // The source holds the load, not the view: a view dropped before the
    // loop turns leaves a source that only finishes its own load.
    RunLoop::current().addSource([load, data, readable] {
        if (readable) {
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
    if (load_->loading || !load_->renderer) return;
    QPainter& painter = context.painter();
    painter.save();
    // An unflipped context has y up: show the view the right way up in it.
    if (!context.isFlipped()) {
        painter.translate(0, frame_.height());
        painter.scale(1, -1);
    }
    painter.setClipRect(rect, Qt::IntersectClip);
    load_->renderer->render(&painter, bounds());
    painter.restore();
}

QByteArray resolvePercentLengths(const QByteArray& svg) {
    QString text = QString::fromUtf8(svg);
    static const QRegularExpression rootPattern(QStringLiteral("<svg\\b[^>]*>"));
    static const QRegularExpression viewBoxPattern(
        QStringLiteral("viewBox\\s*=\\s*\"\\s*([-+0-9.eE]+)[\\s,]+([-+0-9.eE]+)[\\s,]+([-+0-9.eE]+)[\\s,]+([-+0-9.eE]+)\\s*\""));
    const auto root = rootPattern.match(text);
    if (!root.hasMatch()) return svg;
    const auto box = viewBoxPattern.match(root.captured(0));
    if (!box.hasMatch()) return svg;
    const double width = box.captured(3).toDouble(), height = box.captured(4).toDouble();
    if (!std::isfinite(width) || !std::isfinite(height)) return svg;

    static const QRegularExpression percent(QStringLiteral("(\\s)(x|y|width|height)\\s*=\\s*\"\\s*([-+0-9.eE]+)%\\s*\""));
    const qsizetype start = root.capturedEnd(0);
    QString out = text.left(start);
    qsizetype at = start;
    for (auto it = percent.globalMatch(text, start); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(2);
        const double of = (name == u"x" || name == u"width") ? width : height;
        out += text.mid(at, m.capturedStart(0) - at);
        out += m.captured(1) + name + QStringLiteral("=\"") + QString::number(m.captured(3).toDouble() * of / 100, 'g', 17) + u'"';
        at = m.capturedEnd(0);
    }
    out += text.mid(at);
    return out.toUtf8();
}

}  // namespace tavrik::ql
