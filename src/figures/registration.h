#pragma once

// The figure builders' one registration with the figure table, which sits
// below this layer and cannot call up into it. Every program that builds
// figures makes this call at its start, before anything asks for the table;
// the table stops with a message naming this call when it was left out. It
// may be made again, from any thread.

namespace tavrik {

void registerFigureBuilders();

}  // namespace tavrik
