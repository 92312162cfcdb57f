#pragma once

// Memory the program has freed, handed back to the system.

namespace tavrik {

// After many objects were freed at once (a large tiling deleted or taken
// back by undo), returns the allocator's free pages to the system, so that
// the program's resident size follows what it holds. Does nothing where
// the C library offers no such call.
void releaseFreeMemory();

}  // namespace tavrik
