#pragma once
// The cross-section grid of a task.

#include <cstdint>

#include "data/uprArray.h"

struct TDataCross {
    double LXHalf;   // half thickness, m (node index i runs across it)
    double LYHalf;   // half width, m (node index j runs across it)
    int32_t NX;      // nodes on the half thickness, centre included, 2..150
    int32_t NY;      // nodes on the half width, 2..150
    int32_t NXLast;  // NX - 1
    int32_t NYLast;  // NY - 1
    double HX;       // node step across the thickness, m
    double HY;       // node step across the width, m
    TRangeArray<double, -150, 150> X;  // node coordinates across the thickness, m
    TRangeArray<double, -150, 150> Y;  // node coordinates across the width, m
};
