#include "app/help_window.h"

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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 720);
}

}  // namespace tavrik::qt
