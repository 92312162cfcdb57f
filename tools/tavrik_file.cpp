// Developer tool: reads a document and writes it back through the program's
// own writer (--text), or writes its SVG (--svg). Not installed.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "document/document.h"
#include "document/tavrik.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "--text") != 0 && std::strcmp(argv[1], "--svg") != 0)) {
        std::fprintf(stderr, "usage: tavrik-file --text FILE | --svg FILE\n");
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "tavrik-file: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // What the document refuses to open, the tool refuses to read.
    if (const auto refusal = tavrik::checkDocumentData(text); refusal != tavrik::ReadRefusal::none) {
        std::fprintf(stderr, "tavrik-file: %s: %s\n", argv[2], tavrik::refusalReason(refusal).c_str());
        return 2;
    }
    tavrik::Tavrik model;
    model.read(text);
    if (std::strcmp(argv[1], "--svg") == 0) {
        std::cout << model.svg();
        return 0;
    }
    // The writer takes the tiles that are on a canvas: put them in one container.
    const auto container = tavrik::Layer::make();
    for (const auto& tile : model.shapes) container->addSublayer(tile->layer());
    std::cout << tavrik::documentText(model.shapes, container.get(), model.settings);
    return 0;
}
