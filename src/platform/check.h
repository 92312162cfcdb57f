#pragma once

// A check that stops the program with a message when a programming error is
// detected. Unlike assert it stays active in every build type, so a broken
// invariant never turns into undefined behaviour in release builds.

namespace tavrik {

[[noreturn]] void checkFailed(const char* file, int line, const char* condition, const char* message);

}  // namespace tavrik

#define TAVRIK_CHECK(condition, message)                                      \
    do {                                                                      \
        if (!(condition)) [[unlikely]]                                        \
            ::tavrik::checkFailed(__FILE__, __LINE__, #condition, (message)); \
    } while (false)
