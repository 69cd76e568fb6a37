#pragma once
// The broad-face section window.

#include <QPointer>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class ClickLabel;
class ImageView;

class TfmDiagYZ : public QWidget {
    Q_OBJECT
public:
    explicit TfmDiagYZ(QWidget* Owner = nullptr);

    QLabel* lbTitle = nullptr;
    QLabel* lbFields = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CBFields = nullptr;
    QScrollArea* sbWorkDiag = nullptr;
    QWidget* sbContents = nullptr;
    ImageView* ImCutYZ = nullptr;
    QFrame* PnDgInd = nullptr;
    QLabel* Label3 = nullptr;
    ImageView* ImTInd = nullptr;
    ImageView* ImKsiInd = nullptr;
    ClickLabel* lbClose = nullptr;

    void CBFieldsChange();
    void lbCloseClick();
    // A new task's strip starts at the top of the picture: so does the view.
    void TaskReplaced();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Must run after any change of ImCutYZ's geometry, or the scroll range no longer matches the
    // picture.
    void FitContents();
};

extern QPointer<TfmDiagYZ> fmDiagYZ;
