// The tridiagonal solver.

#include <gtest/gtest.h>

#include <memory>

#include "model/uprResearchTools.h"

namespace {

// Googletest builds a new fixture for each test, so coefficients and field values never carry over
// from one test to the next.
struct Solver : ::testing::Test {
    std::unique_ptr<TTDMA> s = std::make_unique<TTDMA>();
    std::unique_ptr<TNodeField> f = std::make_unique<TNodeField>();
};

TEST_F(Solver, DiagonalSystemAndTheTwoClosures) {
    // Row 3, j = -2..4; old values 10 + j.
    for (int j = -150; j <= 150; ++j)
        (*f)(3, j) = 10 + j;
    // With AY and BY zero each equation stands alone: y = FY / CY = 4j / 2 = 2j. Only the interior
    // -1..3 gets coefficients; the ends -2 and 4 come from the closures.
    for (int j = -1; j <= 3; ++j) {
        s->AY[j] = 0;
        s->BY[j] = 0;
        s->CY[j] = 2;
        s->FY[j] = 4 * j;
    }
    s->SolveY(-2, 4, 0.5, 1, 3, 7, 3, *f);
    for (int j = -1; j <= 3; ++j)
        EXPECT_EQ((*f)(3, j), 2 * j);
    EXPECT_EQ((*f)(3, -2), 0.5 * (*f)(3, -1) + 1);  // with the new neighbour
    // The old neighbour is 13, which gives 46; the solved value 6 would give 25, so the two cannot
    // be confused.
    EXPECT_EQ((*f)(3, 4), 3 * (10 + 3) + 7);         // with the old neighbour
    // Nothing beyond the line changes.
    EXPECT_EQ((*f)(3, -3), 7);
    EXPECT_EQ((*f)(3, 5), 15);
    EXPECT_EQ((*f)(2, 0), 0);
    EXPECT_EQ((*f)(4, 0), 0);
}

TEST_F(Solver, ColumnThatSolvesItsSystemStaysAsItIs) {
    for (int i = -150; i <= 150; ++i)
        for (int j = -150; j <= 150; ++j)
            (*f)(i, j) = (j == -7) ? 5 : -1;
    for (int i = -9; i <= 9; ++i) {
        s->AX[i] = 1;
        s->BX[i] = 1;
        s->CX[i] = 3;
        s->FX[i] = 5;  // 5 - 15 + 5 = -5 = -F
    }
    // Factor 1 and addend 0 make each end equal to its neighbour, so a column of 5 satisfies the
    // closures as well.
    s->SolveX(-10, 10, 1, 0, 1, 0, -7, *f);
    for (int i = -10; i <= 10; ++i)
        EXPECT_DOUBLE_EQ((*f)(i, -7), 5) << i;
    EXPECT_EQ((*f)(-11, -7), 5);
    EXPECT_EQ((*f)(0, -6), -1);
    EXPECT_EQ((*f)(0, -8), -1);
}

}  // namespace
