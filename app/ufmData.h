#pragma once
// The input window of a task: four blocks of inputs (machine geometry, steel,
// cooling, numerical settings), one shown at a time in a scrolling data box with
// its table of contents beside it.  Edit mode (modal, a new task) starts from
// the built-in defaults; information mode (non-modal) shows the current task's
// inputs locked.

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <memory>
#include <vector>

#include "data/uprInputForm.h"

class ClickLabel;
class QLabel;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class QWidget;
class TGetData;
struct TInputRecords;

// One block of the window.
struct TDataBlock {
    int Id = 0;
    QString Title;
    QWidget* DataPanel = nullptr;
    QWidget* ContentsPanel = nullptr;
    QRadioButton* RadioButton = nullptr;
    ClickLabel* SelectorLabel = nullptr;
};

class TfmData : public QDialog, public IInputForm {
    Q_OBJECT
public:
    explicit TfmData(QWidget* Owner = nullptr);
    ~TfmData() override;

    // Information mode: shows the current task's inputs, read-only and non-modal.
    bool FInfoMode = false;
    // True while the window is being filled.
    bool FLoading = false;
    // Set to show the window once more as it stands (a start that failed):
    // the next showing keeps every field instead of filling the defaults.
    bool FKeepInputs = false;

    // Shows the field that holds a refused input: its block, its page and
    // the field itself with the focus (a cell of the mould grid for Row > 0).
    void ShowField(const QString& Name, int Row = 0, int Col = 0);

    // Reads the window into the input records, the input mover and the
    // settings.  Throws EZarnError naming the field when an input is bad; then
    // nothing has changed.
    void ReadInputs();

    // Hides and releases the current window (later, it may be inside its own
    // event) and makes a new one owned by Owner.
    static TfmData* Renew(QWidget* Owner);

    // A control by its name, or nullptr.
    QWidget* Control(const QString& Name) const;
    template <typename T>
    T* Control(const QString& Name) const {
        return qobject_cast<T*>(Control(Name));
    }
    void GoToDataBlock(int Id);
    const std::vector<std::unique_ptr<TDataBlock>>& Blocks() const { return FBlocks; }

    // IInputForm
    std::string Text(const std::string& Name) const override;
    void SetText(const std::string& Name, const std::string& Text) override;
    int SpinValue(const std::string& Name) const override;
    void SetSpinValue(const std::string& Name, int Value) override;
    int SpinMin(const std::string& Name) const override;
    int SpinMax(const std::string& Name) const override;
    void SetSpinMax(const std::string& Name, int Max) override;
    bool Checked(const std::string& Name) const override;
    void Select(const std::string& Name) override;
    std::string Cell(const std::string& Grid, int Col, int Row) const override;
    void SetCell(const std::string& Grid, int Col, int Row, const std::string& Text) override;
    int RowCount(const std::string& Grid) const override;
    void SetRowCount(const std::string& Grid, int Rows) override;
    int PageCount(const std::string& Pages) const override;
    bool TabVisible(const std::string& Pages, int Index) const override;
    void SetTabVisible(const std::string& Pages, int Index, bool Visible) override;
    void SetCurrentPage(const std::string& Pages, int Index) override;
    bool Enabled(const std::string& Name) const override;
    void SetEnabled(const std::string& Name, bool Enabled) override;
    void SetLoading(bool Loading) override;
    bool IsLoading() const override { return FLoading; }

    // The mould grid's edit action: a cell's text changed while being edited.
    void sgMouldScKoefsSetEditText(int Row, int Col);

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void reject() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;

private:
    class TRecordsScope;
    friend class TRecordsScope;

    // Fits the window into the free area of the screen it opens on.
    void KeepOnScreen();
    // Fits it again when its frame has come, once after each showing.
    void FitOnceFramed();
    // The margins of the frame the window manager draws around the window.
    QMargins FrameMargins() const;
    // Shown, and not yet framed by the window manager: the frame is
    // estimated until it arrives, and the window is fitted again for it.
    bool FitPending_ = false;

    void CreateBlocks();
    void AddDataBlock(int Id, const QString& Title, QWidget* DataPanel, QWidget* ContentsPanel,
                      QRadioButton* RadioButton, ClickLabel* SelectorLabel);
    QWidget* BuildGeom();
    QWidget* BuildPhys();
    QWidget* BuildCool();
    QWidget* BuildNum();
    QWidget* BuildZonePage(QWidget* Parent, const QString& Face, int K);
    void BuildSprayPanels(QWidget* Client);
    QWidget* BuildContents(int Id, const QList<QPair<QString, QString>>& Items);
    void RegisterControls();
    void WireControls();

    void FormShow();
    void SetEditMode();
    void SetInfoMode();
    void SelectBlock(int Id);
    void SubItemClick(int Id, ClickLabel* Label, const QString& Target);
    // Underlines Label (none when null) in block Id's table of contents.
    void UnderlineSubItem(int Id, ClickLabel* Label);
    // Takes the keyboard from a field of the data box that is hidden or
    // scrolled out of view: what is typed would go there unseen.
    void DropUnseenKeyboard();

    void OnChanged(const QString& Name);
    void lbOKClick();
    void lbCloseClick();
    void lbDataTransClick();
    void bbDefDataClick();
    void lbSteelsClick();
    void lbCngDrawRateClick();
    void EndDrawRateChange();
    void ReadChecked(bool Commit);

    TGetData& Data();

    std::vector<std::unique_ptr<TDataBlock>> FBlocks;
    QColor FActiveColor;
    QColor FInactiveColor;
    QHash<QString, QWidget*> FControls;
    QScrollArea* SBData = nullptr;
    QScrollArea* SBCData = nullptr;
    QWidget* FDataHolder = nullptr;
    QWidget* FContentsHolder = nullptr;
    QLabel* lbCurrHeader = nullptr;
    QWidget* Panel2 = nullptr;
    QTableWidget* sgMouldScKoefs = nullptr;
    QString FShownDrawRate;
    // Texts of the mould grid's rows beyond the section count, by (row, column).
    QHash<QPair<int, int>, QString> FHiddenCells;

    // Edit mode works on its own copy of the input records and its own input
    // mover; the globals take them only when the inputs are read successfully.
    std::unique_ptr<TInputRecords> FEdit;
    std::unique_ptr<TGetData> FEditData;
    int FScopeDepth = 0;
};

extern QPointer<TfmData> fmData;
