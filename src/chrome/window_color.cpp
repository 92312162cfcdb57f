// The document's name as the window shows it.

#include "chrome/window_controller.h"

namespace tavrik {

std::string WindowController::documentDisplayName() const {
    // The title is "Name[*] — Tavrik".
    QString title = windowTitle();
    const qsizetype mark = title.indexOf(QStringLiteral("[*]"));
    if (mark >= 0) title.truncate(mark);
    return title.trimmed().toStdString();
}

}  // namespace tavrik
