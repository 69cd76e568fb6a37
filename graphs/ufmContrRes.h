#pragma once
// The control parameters window: three switchable blocks of read-outs about
// the followed section; the run loop writes the elapsed time and distance.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QShowEvent;
class ClickLabel;

// "1 ч  2 мин  5 сек ": the time (s) to the nearest whole second, halves to
// even, as hours, minutes and seconds.
std::string ElapsedTimeText(double Seconds);
// "12,346м ": the distance (m) in general(5).
std::string DistanceText(double Z);

class TfmContrRes : public QWidget {
    Q_OBJECT
public:
    explicit TfmContrRes(QWidget* Owner = nullptr);

    // One block of read-outs and its selector.
    struct TDataBlock {
        int Id;
        QString Title;
        QWidget* DataPanel;
        QRadioButton* RadioButton;
        ClickLabel* SelectorLabel;
    };
    std::vector<std::unique_ptr<TDataBlock>> FBlocks;
    QColor FActiveColor;
    QColor FInactiveColor;

    void AddDataBlock(int Id, const QString& Title, QWidget* DataPanel, QRadioButton* RadioButton,
                      ClickLabel* SelectorLabel);
    void GoToDataBlock(int Id);
    // Shows the task's elapsed time and distance.
    void PanRunViewRefresh();
    void FormShow();

    QLabel* lbTitle = nullptr;
    QRadioButton *rbCurrSection = nullptr, *rbContrSections = nullptr, *rbInfo = nullptr;
    ClickLabel *lbCurrSection = nullptr, *lbContrSections = nullptr, *lbInfo = nullptr;
    QLabel* lbCurrHeader = nullptr;
    QScrollArea* sbContrRes = nullptr;
    QWidget *pnCurrSection = nullptr, *pnContrSections = nullptr, *pnInfo = nullptr;
    QLineEdit *edCurrTime = nullptr, *edCurrZ = nullptr, *edCurrTSurf = nullptr,
              *edCurrLSol = nullptr, *edKSol = nullptr, *edQFMould = nullptr,
              *edQGWater = nullptr, *edLiqDepth = nullptr;
    QPlainTextEdit* mmCurrCoolZone = nullptr;
    ClickLabel* Label4 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
};

extern QPointer<TfmContrRes> fmContrRes;
