#pragma once
// The diagrams that a task run drives.

class QWidget;

// A new longitudinal window (owned by Owner) with a new diagram, set up for
// the current task and started.
void StartLongitudinal(QWidget* Owner);
// Replaces the longitudinal window by a new one owned by Owner.
void ReplaceDiagWork(QWidget* Owner);
// Replaces the longitudinal window (the new one owned by Owner) and the
// running diagrams of a new task and starts them (after the task has started);
// an open cross-section window shows the new task at its next refresh.
void StartTaskDiagrams(QWidget* Owner);
// The position at which the running diagrams draw their next band.
double TaskDiagramMark();
// Draws one band of the running diagrams and moves the mark on.
void StepTaskDiagrams();
