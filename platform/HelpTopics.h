#pragma once
// The help system: the help file is an HTML file with one <h2> heading per
// topic; the Help Topics window lists the topics and shows the chosen one.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>

class QListWidget;
class QTextBrowser;

struct THelpTopic {
    QString Title;  // the heading's text
    QString Html;   // the heading and everything up to the next heading
};

// Splits a help file's HTML into its topics (the text before the first
// heading is left out; a file without headings is one untitled topic).
QVector<THelpTopic> SplitHelpTopics(const QString& Html);

class THelpTopicsWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpTopicsWindow(QWidget* Parent = nullptr);
    // Reads the help file; raises EZarnError naming it when it cannot be read.
    void Open(const QString& FileName);
    void ShowTopic(int Index);

    QListWidget* lbTopics;
    QTextBrowser* tbTopic;

protected:
    // Esc closes the window (also where no window manager gives it a close box).
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QVector<THelpTopic> Topics_;
};

// The one Help Topics window, created on first use.
extern QPointer<THelpTopicsWindow> HelpTopicsWindow;

// The finder command: opens the Help Topics window on FileName and brings it
// to the front, also in front of a shown window that stays on top.
void ShowHelpTopics(const QString& FileName);
