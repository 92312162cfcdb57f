// Developer tool: reads a document and writes it back through the program's
// own writer (--text), or writes its SVG (--svg). Not installed.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "document/document.h"
#include "document/document_file.h"
#include "document/line_widths.h"
#include "document/tavrik.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "--text") != 0 && std::strcmp(argv[1], "--svg") != 0)) {
        std::fprintf(stderr, "usage: tavrik-file --text FILE | --svg FILE\n");
        return 2;
    }
    // Read as the program opens a document: a folder, a pipe or a device is refused at once.
    const tavrik::DocumentFile file = tavrik::readDocumentFile(argv[2]);
    if (file.outcome != tavrik::DocumentFile::Outcome::read) {
        std::fprintf(stderr, "tavrik-file: %s: %s\n", argv[2], file.reason.c_str());
        return file.outcome == tavrik::DocumentFile::Outcome::refused ? 2 : 1;
    }
    const std::string& text = file.data;
    // What the document refuses to open, the tool refuses to read.
    if (const auto refusal = tavrik::checkDocumentData(text); refusal != tavrik::ReadRefusal::none) {
        std::fprintf(stderr, "tavrik-file: %s: %s\n", argv[2], tavrik::refusalReason(refusal).c_str());
        return 2;
    }
    try {
        tavrik::Tavrik model;
        model.read(text);
        if (std::strcmp(argv[1], "--svg") == 0) {
            // The outer line as the program's SVG export draws it.
            model.outerLineWidth = tavrik::totalLineWidth(model.settings);
            std::cout << model.svg();
            return 0;
        }
        // The writer takes the tiles that are on a canvas: put them in one container.
        const auto container = tavrik::Layer::make();
        for (const auto& tile : model.shapes) container->addSublayer(tile->layer());
        std::cout << tavrik::documentText(model.shapes, container.get(), model.settings);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tavrik-file: %s: %s\n", argv[2], tavrik::notEnoughMemoryReason());
        return 1;
    }
    return 0;
}
