// The main of the plain GoogleTest programs: the program's start, as every
// Tavrik program makes it, then the tests.

#include <gtest/gtest.h>

#include "figures/registration.h"

int main(int argc, char** argv) {
    tavrik::registerFigureBuilders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
