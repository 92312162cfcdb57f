// Tavrik: a window per document, the files named on the command line opened,
// an untitled document when there are none.

#include <QApplication>

#include "app/application.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tavrik::setUpApplication();
    tavrik::Application shell;
    shell.launch(QApplication::arguments().mid(1));
    return QApplication::exec();
}
