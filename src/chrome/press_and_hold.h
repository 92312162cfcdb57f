#pragma once

// A press-and-hold gesture on a widget: a timer armed when the left button
// goes down there; when it fires while the button is still down the gesture
// has "began", and the release then ends it. A release before the timer
// fires fails the gesture. The action is sent at "began" and at "ended";
// whoever opens something on it acts on "began" only.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tavrik::chrome {

class PressAndHold : public QObject {
    Q_OBJECT
public:
    enum class State { possible, began, ended, failed };

    // Watches `view` (the gesture's view) and lives as its child.
    PressAndHold(QWidget* view, int minimumPressDurationMs);

    QWidget* view() const { return view_; }
    State state() const { return state_; }
    int minimumPressDuration() const { return timer_.interval(); }
    // Whether the press under way, or the one that just ended, was held
    // long enough to begin the gesture.
    bool held() const { return held_; }

signals:
    void action(tavrik::chrome::PressAndHold* recognizer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fire();

    QPointer<QWidget> view_;
    QTimer timer_;
    State state_ = State::possible;
    bool held_ = false;
};

}  // namespace tavrik::chrome
