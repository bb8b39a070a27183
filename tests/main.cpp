// The test program's entry: the game's classes are in the field table before any test runs.
#include <gtest/gtest.h>

#include "game/Classes.h"

int main(int argc, char** argv) {
    game::registerClasses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
