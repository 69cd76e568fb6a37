#pragma once
// Sizes scaled to the primary screen, relative to a 1024 x 768 screen.

// Round(A * screen width / 1024).
int ScaleX(int A);
// Round(A * screen height / 768).
int ScaleY(int A);

// The same for a given screen size (the primary screen's when it is known).
int ScaleTo(int A, int ScreenSize, int Reference);
