#pragma once

// Declarations of the shared family builders (listed in families.inc). Each
// is defined once, in the builder folder of the group that specifies it.

#include "tiling/figure.h"

namespace tavrik {

#define TAVRIK_FAMILY_PARAMS_2 int, int
#define TAVRIK_FAMILY_PARAMS_4 int, int, int, int
#define TAVRIK_FAMILY_PARAMS_5 int, int, int, int, int
#define TAVRIK_FAMILY_PARAMS_6 int, int, int, int, int, int
#define TAVRIK_FAMILY_PARAMS_7 int, int, int, int, int, int, int
#define TAVRIK_FAMILY_PARAMS_8 int, int, int, int, int, int, int, int
#define TAVRIK_FAMILY(name, count) void name(Figure& figure, TAVRIK_FAMILY_PARAMS_##count);
#include "figures/families.inc"
#undef TAVRIK_FAMILY

}  // namespace tavrik
