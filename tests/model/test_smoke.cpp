/*
 * The empty test checks only that the headers compile and the program links.
 */
#include <gtest/gtest.h>
#include "data/uprDataSet.h"
#include "model/uprResearchTools.h"
TEST(Smoke, Builds) { SUCCEED(); }
