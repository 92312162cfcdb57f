#pragma once

// An off-screen view that shows an SVG document, as the preview generator
// uses a web view: a frame, data loaded into its main frame (the load ends
// on a later turn of the thread's run loop), and drawing a rectangle of
// itself into a graphics context. It shows the drawing as a browser shows an
// SVG with a view box and no size: scaled to fit the frame, its aspect ratio
// kept, centred; lengths in percent are taken of the view box.

#include <QByteArray>
#include <QRectF>
#include <memory>
#include <string_view>

#include "quicklook/platform/ql_platform.h"

class QSvgRenderer;

namespace tavrik::ql {

class SvgView;

class FrameView {
public:
    void setAllowsScrolling(bool allows) { allowsScrolling_ = allows; }
    bool allowsScrolling() const { return allowsScrolling_; }

private:
    bool allowsScrolling_ = true;
};

class WebFrame {
public:
    FrameView& frameView() { return frameView_; }
    // Starts loading; the document is parsed by a source on the calling
    // thread's run loop. `baseURL` may be null.
    void loadData(const QByteArray& data, std::string_view mimeType, std::string_view textEncodingName,
                  const char* baseURL);

private:
    friend class SvgView;
    explicit WebFrame(SvgView& view) : view_(view) {}
    SvgView& view_;
    FrameView frameView_;
};

class SvgView {
public:
    explicit SvgView(const QRectF& frame);
    ~SvgView();
    SvgView(const SvgView&) = delete;
    SvgView& operator=(const SvgView&) = delete;

    WebFrame& mainFrame() { return mainFrame_; }
    bool isLoading() const;
    QRectF bounds() const { return QRectF(QPointF(0, 0), frame_.size()); }
    bool isFlipped() const { return true; }
    // Draws `rect` (in bounds coordinates) of the view; nothing before the
    // document has loaded or when it could not be read.
    void displayRectIgnoringOpacity(const QRectF& rect, GraphicsContext& context);
    // The same drawn as one picture of `pixelsPerPoint` pixels per point
    // placed in the context: a drawing of many thousands of shapes a pixel
    // or two each is then one image to hand over instead of every shape.
    void displayRectAsPicture(const QRectF& rect, GraphicsContext& context, double pixelsPerPoint);

private:
    friend class WebFrame;
    struct Load;
    QRectF frame_;
    WebFrame mainFrame_;
    std::shared_ptr<Load> load_;  // shared with the pending run-loop source
};

// The SVG text with width, height, x and y given in percent on any element
// but the root rewritten in user units of the root's view box; the text
// unchanged when it has no view box.
QByteArray resolvePercentLengths(const QByteArray& svg);

}  // namespace tavrik::ql
