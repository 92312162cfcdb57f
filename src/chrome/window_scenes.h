#pragma once

// The scenes of a document window's popovers, in the window's table order,
// and the registration of the ones made here. The tile palette, the colour
// wells and the colour palette register their own scenes.

#include <array>
#include <string_view>

#include "chrome/scenes.h"

namespace tavrik::chrome {

inline constexpr std::string_view kColorScene = "Color View Controller";
inline constexpr std::string_view kCountScene = "Count View Controller";
inline constexpr std::string_view kIconMenuScene = "Icon Menu View Controller";
inline constexpr std::string_view kShapeScene = "Shape View Controller";
inline constexpr std::string_view kLinesScene = "Lines View Controller";
inline constexpr std::string_view kPatternScene = "Pattern View Controller";
inline constexpr std::string_view kScaleScene = "Scale View Controller";
inline constexpr std::string_view kRotateScene = "Rotate View Controller";
inline constexpr std::string_view kExportScene = "Export View Controller";
inline constexpr std::string_view kChangeColorsScene = "Change Colors View Controller";
inline constexpr std::string_view kColorPaletteScene = "Color Palette View Controller";

inline constexpr std::array<std::string_view, 11> kPopoverScenes{
    kColorScene,  kCountScene,  kIconMenuScene, kShapeScene,        kLinesScene,        kPatternScene,
    kScaleScene,  kRotateScene, kExportScene,   kChangeColorsScene, kColorPaletteScene,
};

// Registers the count, mode, scale, rotate, export and change-colours
// scenes, each unless it is registered already.
void registerWindowScenes(SceneRegistry& registry = SceneRegistry::main());

}  // namespace tavrik::chrome
