#include "diagrams/uprTaskDiagrams.h"

#include <algorithm>

#include "data/uprConf.h"
#include "data/uprDataAxis.h"

namespace {
double Mark = 0;
}

void StartTaskDiagrams() { Mark = 0; }

double TaskDiagramMark() { return Mark; }

void StepTaskDiagrams() { Mark += std::max(AxisState.ZStepCopy, OutStep); }
