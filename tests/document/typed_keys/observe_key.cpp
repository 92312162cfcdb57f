// Compiled by the tests, never linked: with a key the document announces it
// builds; with a misspelt key, or a key given as text, it must not
// (tests/CMakeLists.txt).

#include "document/document.h"

void follow(tavrik::Document& document) {
#if defined(TAVRIK_MISSPELT_KEY)
    const auto observation = document.observe(tavrik::DocumentKey::shapeColr, [] {});
#elif defined(TAVRIK_KEY_AS_TEXT)
    const auto observation = document.observe("shapeColor", [] {});
#else
    const auto observation = document.observe(tavrik::DocumentKey::shapeColor, [] {});
#endif
}
