#pragma once
// The program's file dialogs show a folder without reading its files.  Qt's
// file dialog asks the icon provider of its folder model for every file's icon
// and type; Qt's own provider reads the first bytes of a file whose name does
// not tell its type, and reading some files never ends (the kernel's log in
// /proc waits for the next message), so the dialog and the whole program hang
// on such a folder.  The program's dialogs take types from the names alone.

class QAbstractFileIconProvider;
class QFileDialog;

// The icon provider of every file dialog of the program: a file's icon and
// type from its name (and its kind: folder, drive, link), never from its
// contents.  One for the whole program, kept until it ends: the dialogs'
// folder models use it from their own threads.
QAbstractFileIconProvider* NameOnlyIconProvider();

// Gives Dialog the name-only provider; to be called as the dialog is made,
// before it is shown.
void ShowTypesByName(QFileDialog& Dialog);

// Opens Dialog in the folder of the last file chosen in such a dialog during
// this session (while that folder exists), and notes the folder of the file
// chosen in it; before any choice a dialog opens in the current directory.
void OpenInLastFolder(QFileDialog& Dialog);

// Gives the save Dialog (of the program's own kind, not the desktop's) a
// preview of the picture file that is current in it, beside its list: an
// existing picture the user is about to replace, say.  A file that is no
// picture the program reads (or no regular file) shows none.
void ShowPicturePreview(QFileDialog& Dialog);
