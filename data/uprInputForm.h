#pragma once
// Access to the fields of the input window by the names of its controls
// ("edLX", "seNX_Casting", "sgMouldScKoefs", "pgcSpWL", ...), so that reading
// and showing a task's inputs needs no window.  The desktop window implements
// it over its widgets; tests use a plain fake.
//
// Writing a control runs its change action in the real window, exactly as a
// user's edit would (texts only when they change, radio buttons only when they
// become selected).

#include <string>

class IInputForm {
public:
    virtual ~IInputForm() = default;

    // The text of an edit or of a spin edit.
    virtual std::string Text(const std::string& Name) const = 0;
    virtual void SetText(const std::string& Name, const std::string& Text) = 0;

    // Spin edits: the value is the text as an integer, or the minimum when the
    // text is not one; it is not held to the range until corrected (the
    // reading of the window refuses a text that is not a whole number in range).
    virtual int SpinValue(const std::string& Name) const = 0;
    // Writes the value clamped into the spin's range.
    virtual void SetSpinValue(const std::string& Name, int Value) = 0;
    virtual int SpinMin(const std::string& Name) const = 0;
    virtual int SpinMax(const std::string& Name) const = 0;
    virtual void SetSpinMax(const std::string& Name, int Max) = 0;

    // Radio buttons: selecting one deselects the others of its group and runs
    // its action when it was not selected before.
    virtual bool Checked(const std::string& Name) const = 0;
    virtual void Select(const std::string& Name) = 0;

    // String grids: cells by column and row, row 0 the header.
    virtual std::string Cell(const std::string& Grid, int Col, int Row) const = 0;
    virtual void SetCell(const std::string& Grid, int Col, int Row, const std::string& Text) = 0;
    virtual int RowCount(const std::string& Grid) const = 0;
    virtual void SetRowCount(const std::string& Grid, int Rows) = 0;

    // Page controls: pages counted from 0.
    virtual int PageCount(const std::string& Pages) const = 0;
    virtual bool TabVisible(const std::string& Pages, int Index) const = 0;
    virtual void SetTabVisible(const std::string& Pages, int Index, bool Visible) = 0;
    virtual void SetCurrentPage(const std::string& Pages, int Index) = 0;

    // Any control.
    virtual bool Enabled(const std::string& Name) const = 0;
    virtual void SetEnabled(const std::string& Name, bool Enabled) = 0;

    // True while the whole form is being filled; the size and node-count
    // actions stay idle meanwhile, and the zone-length cascade writes every
    // later zone's length.
    virtual void SetLoading(bool Loading) = 0;
    virtual bool IsLoading() const = 0;
};
