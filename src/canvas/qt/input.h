#pragma once

// Qt's input as the canvas reads it: modifiers, points and keys in the
// canvas's terms, click series counted as the desktop counts them, and the
// scope of a running menu shortcut; a dropped picture's pixels.

#include <QImage>
#include <QPointF>
#include <QString>

#include <memory>
#include <string>

#include "canvas/canvas_types.h"
#include "platform/bitmap.h"

namespace tavrik::qt {

// Alt is Option, Ctrl is Control, Meta is Function. `withoutControl` drops
// Ctrl, for the modifiers seen while a menu shortcut runs.
ModifierFlags modifierFlags(Qt::KeyboardModifiers modifiers, bool withoutControl = false);

// A point of a widget (y down, origin top left) in window coordinates (y up).
Point windowPoint(QPointF widgetPoint, double widgetHeight);

// The characters the canvas reads for a key: Return 13, keypad Enter 3,
// Escape 27, the arrow keys 0xF700 to 0xF703, Backspace 127, Delete 0xF728,
// otherwise the key's text. Empty when the key gives no character.
std::u32string keyCharacters(int key, const QString& text);

// Counts clicks the way the desktop does: a press of the same button close
// in time and place to the previous one continues its series.
class ClickCounter {
public:
    // Returns the click count of a press at `position` (pixels) at `timeMs`.
    int press(Qt::MouseButton button, QPointF position, qint64 timeMs);
    // The count of the last press, which the drags and the release that follow carry.
    int count() const { return count_; }
    void setInterval(int ms) { intervalMs_ = ms; }
    void setDistance(int pixels) { distance_ = pixels; }

private:
    int intervalMs_ = 400;
    int distance_ = 5;
    int count_ = 0;
    Qt::MouseButton button_ = Qt::NoButton;
    QPointF position_;
    qint64 time_ = 0;
};

// While one of these lives, a menu action or shortcut is running: the canvas
// reads the modifiers without the shortcut's own Ctrl, so Ctrl+Z and Ctrl+V
// lay the view out as they would from a menu click.
class ShortcutScope {
public:
    ShortcutScope();
    ~ShortcutScope();
    ShortcutScope(const ShortcutScope&) = delete;
    ShortcutScope& operator=(const ShortcutScope&) = delete;
    static bool active();
};

// The pixels of a picture as the canvas keeps them; none for a null image.
std::shared_ptr<const Bitmap> bitmapFromImage(const QImage& image);

}  // namespace tavrik::qt
