#pragma once

// The toolbar's colour well: a swatch of the current tile colour that the
// pointer activates (the colour panel then edits its colour) and activates
// again to let go. While it is active, dragging over a tile colours it.

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include "chrome/press_and_hold.h"

namespace tavrik::chrome {

class ColorWell : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool isActive() const { return active_; }
    void setActive(bool active);

    // A press held long enough for this gesture opens the colour popover
    // and does not also activate the well on release.
    void setHoldGesture(PressAndHold* gesture) { hold_ = gesture; }

    QSize sizeHint() const override { return {32, 32}; }

signals:
    void colorChanged(const QColor& color);
    void activeChanged(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::white;
    bool active_ = false;
    QPointer<PressAndHold> hold_;
};

}  // namespace tavrik::chrome
