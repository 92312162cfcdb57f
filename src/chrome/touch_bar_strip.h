#pragma once

// Where the tool strip model shows on this desktop: a strip of 50 × 30
// point items under the canvas. On every focus change it asks its
// responders in order (a shown colour popover's controller, then the canvas)
// and shows the first bar offered. Hidden unless the View menu turns it on.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/touch_bar.h"

class QHBoxLayout;
class QScrollArea;

namespace tavrik::chrome {

class TouchBarStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemWidth = 50;
    static constexpr int kItemHeight = 30;

    explicit TouchBarStrip(QWidget* parent = nullptr);
    ~TouchBarStrip() override;

    using Responders = std::function<std::vector<touch::TouchBarProvider*>()>;
    void setResponders(Responders responders);

    // Asks the responders again; a bar already shown is kept as it is.
    void refresh();
    const std::shared_ptr<touch::TouchBar>& touchBar() const { return bar_; }

    // The widget that draws an item (a scrubber or a picker), for tests.
    QWidget* itemWidget(const std::string& identifier) const;

private:
    void show(std::shared_ptr<touch::TouchBar> bar);

    Responders responders_;
    std::shared_ptr<touch::TouchBar> bar_;
    QHBoxLayout* row_ = nullptr;
    std::vector<std::pair<std::string, QPointer<QWidget>>> widgets_;
};

// A scrubber drawn as a scrolling row of cells; a click taps the cell.
class ScrubberWidget : public QWidget {
    Q_OBJECT
public:
    explicit ScrubberWidget(std::shared_ptr<touch::Scrubber> scrubber, QWidget* parent = nullptr);
    ~ScrubberWidget() override;
    touch::Scrubber& scrubber() { return *scrubber_; }
    // The first cell shown, counting from 0.
    int firstVisibleIndex() const;
    QRect cellRect(int index) const;
    void scrollTo(int index, touch::Scrubber::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void changed();
    void clampOffset();
    std::shared_ptr<touch::Scrubber> scrubber_;
    int offset_ = 0;  // pixels scrolled from the first cell
    uint64_t seenScrolls_ = 0;
};

}  // namespace tavrik::chrome
