#pragma once

namespace tavrik {

// The tile kind; its cases are the catalogue's (shapes.h). Declared here so
// that figures can name their kind without pulling in the catalogue.
enum class Shapes : int;

}  // namespace tavrik
