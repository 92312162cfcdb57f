// Any bytes as a document: read them, write the text back, read that and
// write again; the two writes must be equal. Then the SVG, in the modes the
// input's own settings pick. Nothing may fault on the way.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/tavrik.h"
#include "figures/registration.h"

namespace {

std::string writtenBack(tavrik::Tavrik& model) {
    // The writer takes the tiles that are on a canvas: put them in one container.
    const auto container = tavrik::Layer::make();
    for (const auto& tile : model.shapes) container->addSublayer(tile->layer());
    return tavrik::documentText(model.shapes, container.get(), model.settings);
}

}  // namespace

// The fuzzer's start: the program's start, as every Tavrik program makes it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tavrik::registerFigureBuilders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavrik::Tavrik first;
    first.read(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = writtenBack(first);
    tavrik::Tavrik second;
    second.read(text);
    const std::string again = writtenBack(second);
    if (again != text) {
        std::fprintf(stderr, "written text changes when read and written again:\n%s\n--- then ---\n%s\n", text.c_str(), again.c_str());
        std::abort();
    }
    tavrik::Tavrik drawn;
    drawn.read(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)drawn.svg();
    return 0;
}
