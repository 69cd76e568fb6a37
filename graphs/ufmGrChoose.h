#pragma once
// The graph chooser: a modal dialog offering the nine graph kinds as label
// buttons; the kind picked last stays selected from one opening to the next.

#include <QDialog>
#include <QPointer>
#include <vector>

class QScrollArea;
class ClickLabel;

class TfmGrChoose : public QDialog {
    Q_OBJECT
public:
    explicit TfmGrChoose(QWidget* Owner = nullptr);

    // The kind picked last, 1..9; 0 until the first pick.
    int FSelected = 0;
    QColor FActiveColor;
    QColor FInactiveColor;
    // The kind labels in kind order: position p stands for kind p + 1.
    std::vector<ClickLabel*> FChoices;

    QWidget* lbTitle = nullptr;
    QScrollArea* sbGraphs = nullptr;
    ClickLabel *lbTVertGraf = nullptr, *lbQVertGraph = nullptr, *lbKinVertGraf = nullptr,
               *lbLambHorGraf = nullptr, *lbCeffHorGraf = nullptr, *lbRoeffHorGraf = nullptr,
               *lbTAxisHor = nullptr, *lbDrawRate = nullptr, *lbQGrads = nullptr;
    ClickLabel* lbShowGraph = nullptr;
    ClickLabel* lbCancel = nullptr;

    void AddChoice(ClickLabel* Label);
    void SelectChoice(ClickLabel* Label);
    void ChooseAndClose(ClickLabel* Label);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

extern QPointer<TfmGrChoose> fmGrChoose;
