#pragma once

// The width of the outer pattern line as the SVG export draws it.

#include "document/tavrik.h"
#include "tiling/modes.h"

namespace tavrik {

// In the double-line modes the outer line shows `lineWidth2` on each side of
// the inner one; otherwise it is the pattern line itself.
inline double totalLineWidth(const DocumentSettings& s) {
    return pattern_mode::doubleLines(s.patternMode) ? s.lineWidth + 2 * s.lineWidth2 : s.lineWidth;
}

}  // namespace tavrik
