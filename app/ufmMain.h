#pragma once
// The main window: header, home panel with the program's entries, the run
// panel of the task being computed, the view panel, the help and diagram
// popups and the application's shortcuts.

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class ClickLabel;
class PictureBox;
class QFileDialog;
class QLabel;
class QScrollArea;
class QToolButton;
class SpinEdit;
class TPanel;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(QWidget* Owner = nullptr);
    ~TfmMain() override;

    // Top level of the client area.  The members the window's event filter
    // compares with start as null: the filter already sees the events of the
    // client area while the constructor is still creating them.
    PictureBox* imScheme = nullptr;
    TPanel* Panel1;
    QLabel* lbHead;
    QScrollArea* sbMain;
    TPanel* pnHelp = nullptr;
    QFileDialog* OpenDialog1;

    // Home panel.
    TPanel* pnHome;
    QLabel *Label12, *Label1, *Label2, *Label13;
    QLabel *Label9, *Label4, *Label5, *Label6;
    QToolButton *bbNewTask = nullptr, *bbViewData, *bbExit, *bbHelp = nullptr;
    ClickLabel *lbNewTask, *lbViewData, *lbExit, *lbHelp;
    QScrollArea* ScrollBox1;
    PictureBox* imHome;

    // Run panel.
    TPanel* pnRunTask;
    QLabel* lbRunTitle;
    ClickLabel* lbPause;
    QLabel *lbCurrLeng1, *lbCurrLeng2;
    QLabel *lbRunSvFile1, *lbRunSvFile2;
    QLabel *Label14, *Label7, *lbLX, *Label17, *lbLY, *Label18;
    ClickLabel* lbInitData;
    QLabel* Label3;
    ClickLabel *lbDiags, *lbGraphs, *lbContrRes;
    TPanel* pnDiags = nullptr;
    ClickLabel *lbDiagWork, *lbDiagCross, *lbDiagYZ;
    QToolButton *bbDiagWork, *bbDiagCross, *bbDiagYZ;

    // Help popup.
    ClickLabel *lbMainHelp, *lbAbout;
    QToolButton *bbMainHelp, *bbAbout;

    // View panel.
    TPanel* pnViewData;
    QLabel *lbWelc1, *lbWelc2, *lbViewFile1, *lbViewFile2;
    QLabel *Label15, *Label16, *lbVLX, *Label20, *lbVLY, *Label22;
    ClickLabel* lbVInitData;
    QLabel* Label26;
    ClickLabel *lbVDiag, *lbVGraphs;
    QLabel *Label19, *Label21, *Label23;
    SpinEdit *seDiagdz, *seDiagdx;

    // ActionList1.
    QAction *acNewTask = nullptr, *acExitProj, *acHelp, *acAbout, *acViewData;

    void ShowRunPanel();
    // Fills and shows the view panel for a results file read whole.
    void ShowViewPanel(const QString& FileName);
    void ShowRunProgress();
    void ShowHomePanel();

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClick();
    void acNewTaskExecute();
    void acExitProjExecute();
    void acHelpExecute();
    void acAboutExecute();
    void acViewDataExecute();
    void bbHelpClick();
    void lbPauseClick();
    void lbInitDataClick();
    void lbDiagsClick();
    void bbDiagWorkClick();
    void bbDiagCrossClick();
    void bbDiagYZClick();
    void lbGraphsClick();
    void lbContrResClick();
    void lbVDiagClick();
    void lbVGraphsClick();
    void seDiagdzChange();
    void seDiagdxChange();
    void lbVInitDataClick();

    // The design size of the client area: the scheme of a 1024 x 768 screen
    // above the status bar; the window takes it when it is restored.
    static constexpr int DesignClientWidth = 1010;
    static constexpr int DesignClientHeight = 623 + 19;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildHomePanel();
    void BuildRunPanel();
    void BuildViewPanel();
    void BuildPopups();
    void BuildActions();
    void FitHomePanel();
    // Draws the scheme for the client area the window has now and sizes the
    // main scroll box to it; Animated draws it band by band, pumping events.
    // A change of the client area while it animates starts it again.
    void DrawScheme(bool Animated);
    // A restored window whose frame does not lie inside the screen's
    // available area gets the design size, centred in that area.
    void KeepRestoredOnScreen();
    void RestoredGeometryArrived();
    bool Shown_ = false;
    bool RestorePending_ = false;
    QRect MaximisedFrame_;
    bool Animating_ = false;
    // The new-task button had the focus when it was disabled.
    bool NewTaskLostFocus_ = false;
};

extern QPointer<TfmMain> fmMain;

// Shows fmMain and runs the message loop until the window closes; the loop's
// result, or 0 when the window closed before the loop began.
int ShowAndRunMainWindow();
