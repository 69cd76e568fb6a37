#pragma once
// The program's secondary windows belong to its main window: each top-level
// window that is shown (also those made later, on demand) becomes a window of
// the main window, so that the window manager keeps it in front of the main
// window and minimises it with it, without making it modal.  A window that
// already belongs to another window keeps that owner; a window that stays on
// top by itself (the splash) and the main window are left alone.  A window
// of the main window shown modally while a window that stays on top is shown
// belongs to that window instead, so that it never opens behind it.
//
// A secondary window without a layout of its own lays its controls out for
// the size it was given: it keeps that size (it is not resized or maximised
// into an empty area or shrunk over its controls) unless it has set a minimum
// size, which says that it lays itself out for larger sizes.

class QWidget;

// A window that stays on top by itself (a graph window) belongs to no window,
// so the window manager would leave it on the screen when the main window is
// minimised: it is minimised with the main window and comes back with it.
//
// When the program closes one of its windows that has the keyboard and no
// window has it a moment later (there is no window manager to give it to
// another), the window that blocks the others, if one is shown, else the
// window it belonged to (a dialog's), else the main window takes it, so that
// the program's keys work without a click.

// Makes Main the owner of the windows shown from now on.  Installs one filter
// on the application at the first call.
void SetMainWindow(QWidget* Main);

// The window that owns the secondary windows (none before SetMainWindow or
// after it has gone).
QWidget* MainWindow();

// A shown window of the program, other than Except, that stays on top by
// itself (a graph window): the active window if it is one; none if there is
// no such window.
QWidget* ShownWindowOnTop(const QWidget* Except);

// Shows W in front, also when it has been minimised, and makes it active.
void ShowInFront(QWidget* W);
