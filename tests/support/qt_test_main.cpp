// The main of the Qt test programs: one QApplication for the whole run,
// offscreen unless the environment asks for a display, with the settings and
// the state folder in a temporary folder of the run.

#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The application and its documents keep recent files and defaults in
    // QSettings; a run must never read or change the user's own. Fixtures
    // that look at the settings still point them at their own folder.
    QCoreApplication::setOrganizationName(QStringLiteral("TavrikTests"));
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QTemporaryDir settingsDir;
    if (!settingsDir.isValid()) {
        fprintf(stderr, "no temporary folder for the settings: %s\n", qPrintable(settingsDir.errorString()));
        return 1;
    }
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsDir.path());
    // Nor the user's state folder, where documents keep their copies: a child
    // process started by a test finds the same folder through the environment.
    if (qEnvironmentVariableIsEmpty("TAVRIK_TEST_KEEPS_STATE_HOME"))
        qputenv("XDG_STATE_HOME", QFile::encodeName(settingsDir.filePath(QStringLiteral("state"))));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
