#pragma once

// Reports over the figure table for review: a text table (also kept as a
// snapshot that a test compares), JSON lines for other tools, and an SVG
// contact sheet of every kind with its two patterns.

#include <string>

namespace tavrik::tools {

std::string catalogueTable();
std::string catalogueJson();
std::string contactSheetSvg();

}  // namespace tavrik::tools
