// The window is not built yet; until it is, the program says so rather
// than pretending to run.

#include <cstdio>

int main() {
    std::puts("Tavrik: the tiling model, the document format and SVG export are built; the application window is not part of this build yet.");
    return 0;
}
