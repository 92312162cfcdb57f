#pragma once

// The menu and control actions that change a document's display modes, the
// validation of its menu items, and the per-window state a document saves
// and restores (the selected tile kinds, the palette category and the
// toolbar's selected item). Senders
// pass their tag; tags that name no mode or family change nothing. Main
// thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

// The key of the toolbar's selected item in a window's state.
inline constexpr std::string_view kToolbarItemKey = "windowController.window.toolbar.selectedItemIdentifier";

// Writes "selectedTools" (raw values, the copied-group kind left out; none
// when nothing is left) and "toolCategory"; and, when given, the toolbar's
// selected item (none selected: no such key).
void encodeWindowState(RestorableState& state, const std::vector<Shapes>& selectedTools, int64_t category,
                       const std::optional<std::string>& toolbarItem = std::nullopt);

// What a restored window gets back.
struct WindowState {
    std::vector<Shapes> selectedTools;  // raw values that name a kind, in order; empty: select nothing
    int64_t category = 0;               // 0 when missing; a value outside 0 to 8 is 1
    std::optional<std::string> toolbarItem;  // none when missing or not text
};
WindowState decodeWindowState(const RestorableState& state);

// Restores a window with undo registration off: first the toolbar's item,
// as the window's own state comes back before the document's; then the
// kinds go to the canvas (when any are left), the category to the palette.
void restoreWindowState(Document& document, const RestorableState& state,
                        const std::function<void(const std::vector<Shapes>&)>& selectTools,
                        const std::function<void(int64_t)>& setCategory,
                        const std::function<void(const std::string&)>& setToolbarItem = nullptr);

}  // namespace tavrik::document_actions
