// Stand-in definitions for builders not written yet. Each is weak: a
// builder's real definition anywhere in the core library replaces it at link
// time, and the kinds it serves stop being placeholders. A placeholder is a
// plain equilateral triangle, marked so that no check counts it as finished.

#include "figures/builders.h"
#include "figures/families.h"
#include "tiling/catalogue.h"

namespace tavrik {

namespace {

void placeholder(Figure& f) {
    f.setDividends({1, 1, 1});
    f.pattern->update(f.vertices, f, f.pattern->angle, 0);
    f.starPattern->update(f.vertices, f, f.starPattern->angle, 0);
    markPlaceholder(f);
}

}  // namespace

[[gnu::weak]] void buildRhombus(Figure& figure, int, int) { placeholder(figure); }
[[gnu::weak]] void buildStar(Figure& figure, int) { placeholder(figure); }

#define TAVRIK_PLACEHOLDER(builder) \
    [[gnu::weak]] void builder(Figure& figure) { placeholder(figure); }
#include "figures/placeholders.inc"
#undef TAVRIK_PLACEHOLDER

// A family not written yet leaves its callers' kinds as placeholders too.
#define TAVRIK_FAMILY(name, count) \
    [[gnu::weak]] void name(Figure& figure, TAVRIK_FAMILY_PARAMS_##count) { placeholder(figure); }
#include "figures/families.inc"
#undef TAVRIK_FAMILY

}  // namespace tavrik
