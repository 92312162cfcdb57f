/*
 * Registers eight popover scenes as factories, each making a fresh controller on the heap whenever
 * it runs.
 */
#include "chrome/window_scenes.h"

#include <memory>
#include <string>

#include "chrome/mode_popovers.h"
#include "chrome/simple_popovers.h"

namespace tavrik::chrome {

namespace {
template <class T>
void addOnce(SceneRegistry& registry, std::string_view name) {
    // An earlier registration under the same name wins, so a second pass keeps the factories
    // already there. The view is copied because add is given a std::string.
    if (!registry.contains(name)) registry.add(std::string(name), [] { return std::make_unique<T>(); });
}
}  // namespace

void registerWindowScenes(SceneRegistry& registry) {
    addOnce<CountViewController>(registry, kCountScene);
    addOnce<ShapeViewController>(registry, kShapeScene);
    addOnce<LinesViewController>(registry, kLinesScene);
    addOnce<PatternViewController>(registry, kPatternScene);
    addOnce<ScaleViewController>(registry, kScaleScene);
    addOnce<RotateViewController>(registry, kRotateScene);
    addOnce<ExportViewController>(registry, kExportScene);
    addOnce<ChangeColorsViewController>(registry, kChangeColorsScene);
}

}  // namespace tavrik::chrome
