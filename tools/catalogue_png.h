#pragma once

#include <string>

namespace tavrik::tools {

// Draws every kind as the program draws a tile (its layers, through the Qt
// painter) on one contact sheet and saves it as PNG. Needs a QGuiApplication.
bool writeContactSheetPng(const std::string& file);

}  // namespace tavrik::tools
