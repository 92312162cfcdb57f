#pragma once

// The menu and control actions that change a document's display modes, the
// validation of its menu items, and the per-window state a document saves
// and restores (the selected tile kinds and the palette category). Senders
// pass their tag; tags that name no mode or family change nothing. Main
// thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "tiling/shapes.h"

namespace tavrik::document_actions {

// The pattern mode steps to the next of its line family, or to the same
// kind of mode in the next family ("Change Pattern").
void selectPattern(Document& document);
void selectLines(Document& document);
// Tag 1 to 15: the pattern mode with that raw value.
void selectPatternMode(Document& document, int64_t tag);
// Tag 1 `pattern`, 2 `starPattern`, 3 `angle`: the same mode in that family.
void selectLinesMode(Document& document, int64_t tag);
// The mode of `current` moved to `family`; nothing when it is there already.
std::optional<PatternMode> linesModeTarget(PatternMode current, LinesMode family);
void setLinesMode(Document& document, LinesMode family);

// The shape mode steps to the next case, the last back to the first ("Change Shape").
void selectCircles(Document& document);
// Tag 1 to 5: the shape mode with that raw value.
void selectShapeMode(Document& document, int64_t tag);

// Whether a menu item with this action is enabled: "export:" and
// "exportPNG:" only for a saved document, "setColorsWithImage:" only with a
// background image.
bool validateMenuItem(std::string_view action, bool documentSaved, bool hasBackgroundImage);

// The palette's categories run from 0 to 8.
inline constexpr int64_t kToolCategoryCount = 9;

// Writes "selectedTools" (raw values, the copied-group kind left out; none
// when nothing is left) and "toolCategory".
void encodeWindowState(RestorableState& state, const std::vector<Shapes>& selectedTools, int64_t category);

// What a restored window gets back.
struct WindowState {
    std::vector<Shapes> selectedTools;  // raw values that name a kind, in order; empty: select nothing
    int64_t category = 0;               // 0 when missing; a value outside 0 to 8 is 1
};
WindowState decodeWindowState(const RestorableState& state);

// Restores a window with undo registration off: the kinds go to the canvas
// (when any are left), the category to the palette.
void restoreWindowState(Document& document, const RestorableState& state,
                        const std::function<void(const std::vector<Shapes>&)>& selectTools,
                        const std::function<void(int64_t)>& setCategory);

}  // namespace tavrik::document_actions
