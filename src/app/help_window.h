#pragma once

// The help window: one for the whole program, made at the first request and
// kept for the rest of the run, showing the help text of the program's
// resources read-only. Ctrl+W (the desktop's Close) and Escape close it.

#include <QTextBrowser>
#include <QWidget>

namespace tavrik::qt {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The one window; made on first use.
    static HelpWindow& shared();
    // Shows the window and brings it to the front.
    static void showHelp();

    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpWindow();
    QTextBrowser* browser_ = nullptr;
};

}  // namespace tavrik::qt
