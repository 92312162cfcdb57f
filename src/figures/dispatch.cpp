/*
 * Gives each kind with a builder of its own the function that draws its figure, and hands that
 * lookup to the figure table with the shared rhombus and star builders. The switch is generated
 * from the shapes list, where an entry's construction word picks the macro that writes its case or
 * nothing.
 */
#include "figures/builders.h"
#include "figures/registration.h"

#include "platform/check.h"
#include "tiling/catalogue.h"

namespace tavrik {

void runKindBuilder(Figure& figure, Shapes kind) {
    switch (kind) {
#define TAVRIK_CASE_regular(ident, builder)
#define TAVRIK_CASE_cornerWeights(ident, builder)
#define TAVRIK_CASE_genericWeights(ident, builder)
#define TAVRIK_CASE_rhombus(ident, builder)
#define TAVRIK_CASE_star(ident, builder)
#define TAVRIK_CASE_builder(ident, builder) \
    case Shapes::ident:                     \
        builder(figure);                    \
        return;
#define TAVRIK_KIND(index, ident, name, construction, builder, ...) TAVRIK_CASE_##construction(ident, builder)
#include "tiling/shapes_list.inc"
#undef TAVRIK_KIND
    default:
        break;
    }
    // Kinds built from weights, or as a rhombus or star, have no case above and end here.
    TAVRIK_CHECK(false, "kind has no builder of its own");
}

namespace {

constexpr FigureBuilders kBuilders{&runKindBuilder, &buildRhombus, &buildStar};

}  // namespace

void registerFigureBuilders() { provideFigureBuilders(kBuilders); }

}  // namespace tavrik
