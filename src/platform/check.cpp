/*
 * Reports a failed check on stderr and aborts, flushing first so the message is out before the
 * process ends.
 */
#include "platform/check.h"

#include <cstdio>
#include <cstdlib>

namespace tavrik {

void checkFailed(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "tavrik: programming error at %s:%d: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace tavrik
