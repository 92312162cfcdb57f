/*
 * Turns left-button events on one widget into a press-and-hold gesture, through an event filter
 * that returns false so the widget still gets its events. A press arms the single-shot timer, the
 * timeout moves possible to began, and the release gives ended, or failed if it comes first. The
 * state is set before the action is sent, so handlers can tell the two sends apart by state().
 */
#include "chrome/press_and_hold.h"

#include <QMouseEvent>

namespace tavrik::chrome {

PressAndHold::PressAndHold(QWidget* view, int minimumPressDurationMs) : QObject(view), view_(view) {
    timer_.setSingleShot(true);
    timer_.setInterval(minimumPressDurationMs);
    connect(&timer_, &QTimer::timeout, this, &PressAndHold::fire);
    if (view) view->installEventFilter(this);
}

void PressAndHold::fire() {
    if (state_ != State::possible) return;
    state_ = State::began;
    held_ = true;
    emit action(this);
}

bool PressAndHold::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of a second quick press, so without this case holding that
    // press would not arm the timer.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            state_ = State::possible;
            held_ = false;
            timer_.start();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            timer_.stop();
            if (state_ == State::began) {
                state_ = State::ended;
                emit action(this);
            } else {
                state_ = State::failed;
            }
        }
        break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // A press that the view never sees released does not fire later.
        timer_.stop();
        // A gesture that has begun stays begun, and its release still sends ended.
        if (state_ == State::possible) state_ = State::failed;
        break;
    default: break;
    }
    return false;
}

}  // namespace tavrik::chrome
