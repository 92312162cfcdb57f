#include "app/help_window.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

TEST(HelpWindow, OneReadOnlyWindowShowingTheHelpText) {
    qt::HelpWindow& first = qt::HelpWindow::shared();
    qt::HelpWindow::showHelp();
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(&qt::HelpWindow::shared(), &first) << "one window for the whole program";

    const QTextBrowser* browser = first.browser();
    EXPECT_TRUE(browser->isReadOnly());
    const QString text = browser->toPlainText();
    EXPECT_TRUE(text.contains("Laying tiles")) << "the help text was found in the resources";
    EXPECT_TRUE(text.contains("Export as SVG"));
    EXPECT_EQ(browser->documentTitle(), "Tavrik Help");

    first.close();
    qt::HelpWindow::showHelp();  // a closed window comes back, the same one
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(&qt::HelpWindow::shared(), &first);
    first.close();
}

TEST(HelpWindow, EveryShowingReadsTheHelpAgain) {
    qt::HelpWindow::showHelp();
    QTextBrowser* browser = qt::HelpWindow::shared().browser();
    EXPECT_TRUE(browser->isReadOnly());
    EXPECT_TRUE(browser->toPlainText().contains("Tavrik"));
    browser->setPlainText("scribbled");
    qt::HelpWindow::showHelp();
    EXPECT_TRUE(browser->toPlainText().contains("Laying tiles"));
    qt::HelpWindow::shared().hide();
}

}  // namespace
}  // namespace tavrik
