#include "figures/builders.h"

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
    TAVRIK_CHECK(false, "kind has no builder of its own");
}

}  // namespace tavrik

// Hands the builders to the figure table while the program loads, ahead of
// every ordinary static initialiser. The core's CMake target makes each
// program that links it keep this function.
extern "C" __attribute__((constructor(101))) void tavrik_provide_figure_builders() {
    tavrik::provideFigureBuilders({&tavrik::runKindBuilder, &tavrik::buildRhombus, &tavrik::buildStar});
}
