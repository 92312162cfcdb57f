// Clover 7/24: four lobes of three edges between the reflex corners at
// vertices 2, 5, 8 and 11. One closed line runs through every midpoint,
// turning at the convex corners and crossing from each lobe to the one before.

#include "figures/builders.h"
#include "figures/recipe.h"

namespace tavrik {

void buildClover724(Figure& figure) {
    figure.setDividends({7, 16, 7, 7, 16, 7, 7, 16, 7, 7, 16, 7});
    figure.heading = Heading::southWest;
    // Lobes 11–1, 8–10, 5–7, 2–4 in this order; no crossing near a reflex corner.
    forBothLists(figure, ListStart::clears, [](Recipe& r) { r.loop({0, 1, 8, 9, 10, 5, 6, 7, 2, 3, 4, 11}); });
}

}  // namespace tavrik
