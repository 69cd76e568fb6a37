#pragma once
// The program's file dialogs show a folder without reading its files.  Qt's
// file dialog asks the icon provider of its folder model for every file's icon
// and type; Qt's own provider reads the first bytes of a file whose name does
// not tell its type, and reading some files never ends (the kernel's log in
// /proc waits for the next message), so the dialog and the whole program hang
// on such a folder.  The program's dialogs take types from the names alone.

#include <QFileDialog>
#include <QString>

class QAbstractFileIconProvider;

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

// A save dialog that takes the name typed in it whole.  Qt's dialog reads a
// name holding a double quote as a list of quoted names and answers one of
// them: «отчет "1".jpg» became «1» in the folder shown.  A save asks for one
// file, so here the typed text is that file's name, relative to the folder
// shown (or to the home folder after a leading "~"), with the default suffix
// added when it has none; a folder of that name is opened instead.
class TSaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    using QFileDialog::QFileDialog;
    // The file chosen: the name typed, or the one Qt's dialog answers for a
    // name without a double quote; empty before the dialog is accepted.
    QString ChosenFile() const;

public slots:
    void accept() override;

private:
    QString Typed_;
};
