// Developer tool: prints the catalogue as a table or JSON lines, or writes a
// contact sheet of every kind. Not installed with the program.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include <QGuiApplication>

#include "catalogue_png.h"
#include "catalogue_report.h"
#include "figures/registration.h"

int main(int argc, char** argv) {
    // Done ahead of the mode checks, so every mode runs with the builders registered.
    tavrik::registerFigureBuilders();
    using namespace tavrik::tools;
    // Each mode also fixes the argument count, so "--table" with an extra argument falls through
    // to the usage text and code 2.
    if (argc == 2 && std::strcmp(argv[1], "--table") == 0) {
        std::cout << catalogueTable();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--json") == 0) {
        std::cout << catalogueJson();
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--svg") == 0) {
        std::ofstream file(argv[2], std::ios::binary);
        file << contactSheetSvg();
        // A failed open leaves the stream in a failed state through the write, so this one check
        // reports it as well.
        if (!file.good()) {
            std::fprintf(stderr, "tavrik-catalogue: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--png") == 0) {
        // Must come before QGuiApplication, which picks its platform when constructed. A platform
        // already set by the user is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        if (!writeContactSheetPng(argv[2])) {
            std::fprintf(stderr, "tavrik-catalogue: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: tavrik-catalogue --table | --json | --svg FILE | --png FILE\n");
    return 2;
}
