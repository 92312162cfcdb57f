/*
 * Translates Qt's modifiers, positions and keys into the canvas's own values, and keeps two small
 * pieces of state: the click series in ClickCounter and a count of live ShortcutScope objects.
 */
#include "canvas/qt/input.h"

#include <cmath>

namespace tavrik::qt {

ModifierFlags modifierFlags(Qt::KeyboardModifiers m, bool withoutControl) {
    ModifierFlags flags = 0;
    if (m & Qt::ShiftModifier) flags |= modifier::shift;
    if ((m & Qt::ControlModifier) && !withoutControl) flags |= modifier::control;
    if (m & Qt::AltModifier) flags |= modifier::option;
    if (m & Qt::MetaModifier) flags |= modifier::function;
    return flags;
}

Point windowPoint(QPointF p, double height) { return {p.x(), height - p.y()}; }

std::u32string keyCharacters(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Return: return {key::carriageReturn};
    case Qt::Key_Enter: return {key::enter};
    case Qt::Key_Escape: return {key::escape};
    case Qt::Key_Up: return {key::upArrow};
    case Qt::Key_Down: return {key::downArrow};
    case Qt::Key_Left: return {key::leftArrow};
    case Qt::Key_Right: return {key::rightArrow};
    case Qt::Key_Backspace: return {char32_t(127)};
    case Qt::Key_Delete: return {char32_t(0xF728)};
    default: break;
    }
    return text.toStdU32String();
}

int ClickCounter::press(Qt::MouseButton button, QPointF position, qint64 timeMs) {
    const QPointF moved = position - position_;
    // The limits are inclusive: with an interval of 400, a press at 1000 is continued at 1400 but
    // not at 1401. A timestamp that runs backwards starts a new series.
    const bool continues = count_ > 0 && button == button_ && timeMs >= time_ && timeMs - time_ <= intervalMs_ &&
                           std::abs(moved.x()) <= distance_ && std::abs(moved.y()) <= distance_;
    count_ = continues ? count_ + 1 : 1;
    button_ = button;
    // Distance is measured from the latest press, not the first, so a long series may drift.
    position_ = position;
    time_ = timeMs;
    return count_;
}

namespace {
// A count rather than a flag, so the end of a nested scope leaves the outer one active.
int shortcutDepth = 0;
}

ShortcutScope::ShortcutScope() { ++shortcutDepth; }
ShortcutScope::~ShortcutScope() { --shortcutDepth; }
bool ShortcutScope::active() { return shortcutDepth > 0; }

}  // namespace tavrik::qt
