/*
 * Maps three controller scene names to factories that build a fresh controller on each call; a
 * name already in the registry keeps the factory it has.
 */
#include "chrome/palette_scenes.h"

#include "chrome/color_palette_view_controller.h"
#include "chrome/color_view_controller.h"
#include "chrome/icon_menu_view_controller.h"
#include "chrome/scenes.h"

namespace tavrik::chrome {

namespace {
template <class Controller>
void addOnce(SceneRegistry& registry, const char* name) {
    if (!registry.contains(name)) registry.add(name, [] { return std::make_unique<Controller>(); });
}
}  // namespace

void registerPaletteScenes(SceneRegistry& registry) {
    addOnce<IconMenuViewController>(registry, IconMenuViewController::kSceneName);
    addOnce<ColorViewController>(registry, ColorViewController::kSceneName);
    addOnce<ColorPaletteViewController>(registry, ColorPaletteViewController::kSceneName);
}

void registerPaletteScenes() { registerPaletteScenes(SceneRegistry::main()); }

namespace {
// Initialising this constant makes the call; the comma operator discards the void result and
// yields true.
const bool registered = (registerPaletteScenes(), true);
}

}  // namespace tavrik::chrome
