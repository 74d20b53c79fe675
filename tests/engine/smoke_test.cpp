/*
 * Passes whenever the solver's header compiles and the test program links.
 */
#include <gtest/gtest.h>
#include "engine/solver.h"
TEST(Smoke, Builds) { SUCCEED(); }
