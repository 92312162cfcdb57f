#include "app/help_window.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollBar>
#include <QVBoxLayout>

// The help text lives in a static library: its resources are registered by hand.
static void registerHelpResources() { Q_INIT_RESOURCE(help); }

namespace tavrik::qt {

HelpWindow& HelpWindow::shared() {
    // Never destroyed: the window lives as long as the program's event loop,
    // and Qt tears the widgets down itself.
    static HelpWindow* window = new HelpWindow;
    return *window;
}

void HelpWindow::showHelp() {
    HelpWindow& window = shared();
    // Every showing reads the help text again.
    window.browser_->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));
    window.browser_->reload();
    window.show();
    window.raise();
    window.activateWindow();
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    registerHelpResources();
    setWindowTitle(tr("Tavrik Help"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Help for the documents' windows: it never keeps the program running without them.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setReadOnly(true);
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));
    // The page is white: a handle lighter than its trough reads as the trough
    // and the scroll bar as upside down. The handle is the dark part here.
    browser_->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: palette(base); width: 12px; margin: 0; }"
        "QScrollBar::handle:vertical { background: palette(mid); border-radius: 4px; min-height: 32px; margin: 2px; }"
        "QScrollBar::handle:vertical:hover { background: palette(dark); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 720);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // The text itself takes no keys but its scrolling ones: the rest come here.
    if (event->matches(QKeySequence::Close) || (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tavrik::qt
