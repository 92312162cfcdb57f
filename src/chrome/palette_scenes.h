#pragma once

// The scenes of the tile palette, the colour popover and the colour palette:
// "Icon Menu View Controller", "Color View Controller" and
// "Color Palette View Controller". Registered in the main registry before
// main runs; calling this again (as the window controller does, which also
// keeps these files in the program) registers nothing twice.

namespace tavrik::chrome {

class SceneRegistry;

void registerPaletteScenes(SceneRegistry& registry);
void registerPaletteScenes();  // into SceneRegistry::main()

}  // namespace tavrik::chrome
