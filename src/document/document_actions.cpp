#include "document/document_actions.h"

#include <array>

namespace tavrik::document_actions {

namespace {

// The mode each pattern mode moves to per line family (pattern, star
// pattern, angle); -1 where the mode is in that family already.
constexpr std::array<std::array<int, 3>, kPatternModeCount> kLinesTable{{
    {-1, 1, 11},   // shapeAndPattern
    {0, -1, 11},   // shapeAndStarPattern
    {-1, 3, 12},   // pattern
    {2, -1, 12},   // starPattern
    {-1, 5, 10},   // shape
    {4, -1, 10},   // shapeNoStarPattern
    {-1, 7, 14},   // shapeAndPattern2
    {6, -1, 14},   // shapeAndStarPattern2
    {-1, 9, 13},   // pattern2
    {8, -1, 13},   // starPattern2
    {4, 5, -1},    // shapeNoAngle
    {0, 1, -1},    // shapeAndAngle
    {2, 3, -1},    // angle
    {8, 9, -1},    // angle2
    {6, 7, -1},    // shapeAndAngle2
}};

}  // namespace

void selectPattern(Document& document) { document.setPatternMode(pattern_mode::nextPattern(document.patternMode())); }

void selectLines(Document& document) { document.setPatternMode(pattern_mode::nextLines(document.patternMode())); }

void selectPatternMode(Document& document, int64_t tag) {
    if (const auto mode = pattern_mode::fromRawValue(tag)) document.setPatternMode(*mode);
}

std::optional<PatternMode> linesModeTarget(PatternMode current, LinesMode family) {
    const int target = kLinesTable[size_t(pattern_mode::index(current))][size_t(family)];
    if (target < 0) return std::nullopt;
    return PatternMode(target);
}

void setLinesMode(Document& document, LinesMode family) {
    if (const auto mode = linesModeTarget(document.patternMode(), family)) document.setPatternMode(*mode);
}

void selectLinesMode(Document& document, int64_t tag) {
    if (tag < 1 || tag > 3) return;
    setLinesMode(document, LinesMode(int(tag - 1)));
}

void selectCircles(Document& document) {
    document.setShapeMode(ShapeMode((int(document.shapeMode()) + 1) % kShapeModeCount));
}

void selectShapeMode(Document& document, int64_t tag) {
    if (const auto mode = shape_mode::fromRawValue(tag)) document.setShapeMode(*mode);
}

bool validateMenuItem(std::string_view action, bool documentSaved, bool hasBackgroundImage) {
    // The bitmap export needs a saved document as much as the SVG export does.
    if (action == "export:" || action == "exportPNG:") return documentSaved;
    if (action == "setColorsWithImage:") return hasBackgroundImage;
    return true;
}

void encodeWindowState(RestorableState& state, const std::vector<Shapes>& selectedTools, int64_t category,
                       const std::optional<std::string>& toolbarItem) {
    std::vector<int64_t> raw;
    for (const Shapes kind : selectedTools)
        if (kind != Shapes::multi) raw.push_back(shapes::rawValue(kind));
    // The store outlives the window: a list of nothing must not leave an
    // earlier close's list to come back.
    if (raw.empty())
        state.remove("selectedTools");
    else
        state.setIntegerList("selectedTools", std::move(raw));
    state.setInteger("toolCategory", category);
    if (!toolbarItem) return;
    // No item selected writes none, so that an item of an earlier run does not come back.
    if (toolbarItem->empty())
        state.remove(kToolbarItemKey);
    else
        state.setString(kToolbarItemKey, *toolbarItem);
}

WindowState decodeWindowState(const RestorableState& state) {
    WindowState out;
    if (const auto raw = state.integerList("selectedTools"))
        for (const int64_t value : *raw)
            if (const auto kind = shapes::fromRawValue(value); kind && *kind != Shapes::multi)
                out.selectedTools.push_back(*kind);
    out.category = state.integer("toolCategory").value_or(0);
    if (out.category < 0 || out.category >= kToolCategoryCount) out.category = 1;
    out.toolbarItem = state.string(kToolbarItemKey);
    return out;
}

void restoreWindowState(Document& document, const RestorableState& state,
                        const std::function<void(const std::vector<Shapes>&)>& selectTools,
                        const std::function<void(int64_t)>& setCategory,
                        const std::function<void(const std::string&)>& setToolbarItem) {
    UndoManager* undo = document.undoManager();
    if (undo) undo->disableUndoRegistration();
    const WindowState restored = decodeWindowState(state);
    if (restored.toolbarItem && setToolbarItem) setToolbarItem(*restored.toolbarItem);
    if (!restored.selectedTools.empty() && selectTools) selectTools(restored.selectedTools);
    if (setCategory) setCategory(restored.category);
    if (undo) undo->enableUndoRegistration();
}

}  // namespace tavrik::document_actions
