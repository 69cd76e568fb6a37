#pragma once
// Values that outlive a task: the application mode, the start directory and the
// display settings of the diagrams.

#include <cstdint>
#include <string>

enum TAppMode : int32_t {
    amStart = 0,      // nothing has been run yet
    amComputing = 1,  // a task is computing
    amViewing = 2,    // a results file is being viewed
    amStopped = 3,    // the user stopped the computation
    amFinished = 4,   // the task met its stop condition
};

extern int32_t AppMode;
extern std::string StartDir;
extern int32_t Diagdz;      // longitudinal diagram: path pixels per diagram step, 1..5
extern int32_t Diagdx;      // longitudinal diagram: pixels between nodes across, 1..5
extern int32_t CrossCellW;  // cross-section cell width, px
extern int32_t CrossCellH;  // cross-section cell height, px
extern double OutStep;      // output period along the axis, m
extern double RulStep;      // major ruler step, m
extern double TMin;         // temperature colour scale, degrees C
extern double TMax;
