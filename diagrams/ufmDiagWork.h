#pragma once
// The longitudinal section window.

#include <QPointer>
#include <QWidget>

#include "diagrams/uprDiagWork.h"

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class ClickLabel;
class ImageView;

class TfmDiagWork : public QWidget {
    Q_OBJECT
public:
    explicit TfmDiagWork(QWidget* Owner = nullptr);

    // The replay's ruler along the strand axis.
    ARulerLine FRulCentr;

    QLabel* lbTitle = nullptr;
    QLabel* lbFields = nullptr;
    QComboBox* CBFields = nullptr;
    QScrollArea* sbWorkDiag = nullptr;
    QWidget* sbContents = nullptr;
    ImageView* ImCutXZ = nullptr;
    ImageView* imRulCentr = nullptr;
    ImageView* imSectAimer = nullptr;
    QPlainTextEdit* mmSectAimer = nullptr;
    ClickLabel* lbSectGetData = nullptr;
    QFrame* PnDgInd = nullptr;
    QLabel* Label3 = nullptr;
    ImageView* ImTInd = nullptr;
    ImageView* ImKsiInd = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* lbSectHelp = nullptr;
    ClickLabel* lbSectView = nullptr;
    ClickLabel* lbInfo = nullptr;
    ClickLabel* lbGraphs = nullptr;
    ClickLabel* lbSave = nullptr;
    ClickLabel* lbClose = nullptr;
    QFrame* pnTextInfo = nullptr;
    QToolButton* bbInitData = nullptr;
    ClickLabel* lbInitData = nullptr;
    QToolButton* bbContrRes = nullptr;
    ClickLabel* lbContrRes = nullptr;
    ImageView* imSave = nullptr;

    void SectionViewOn();
    void SectionViewOff();
    // Puts the aimer on path length S (px) and shows that section's data.
    void SetSectionAt(int S);
    void ShowSectionData(int Index);
    void LoadResultBlock(int Index);
    // Hit tests in the coordinates of ImCutXZ; on a hit S is the path length
    // picked.
    bool InVerticalPart(QPoint P, int& S) const;
    bool InArcPart(QPoint P, int& S) const;
    bool InHorizontalPart(QPoint P, int& S) const;
    // A pick at P (coordinates of ImCutXZ), only while section picking is on.
    void PickSection(QPoint P);
    // Saves Image with the legend(s) of Kind and the caption block as a
    // picture file the user chooses.
    void SaveDiagram(const QString& Title, ImageView* Image, uint8_t Kind);

    // Handlers of the label buttons and the chooser.
    void CBFieldsChange();
    void lbSectViewClick();
    void lbSectGetDataClick();
    void lbInfoClick();
    void lbInitDataClick();
    void lbContrResClick();
    void lbGraphsClick();
    void lbSaveClick();
    void lbCloseClick();

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FitContents();
    void PickFrom(ImageView* Source, QPoint Pos);
};

extern QPointer<TfmDiagWork> fmDiagWork;
