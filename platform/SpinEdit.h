#pragma once
// An integer edit with up and down arrows.  Its value is its text read as an
// integer, or the minimum when the text is not one; the text is not corrected
// while the user types.  A whole number is brought into the range when the
// edit loses the focus or when Correct() is called; any other text stays as
// typed (the reading of its window refuses it with a message).

#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* Parent = nullptr);

    int Value() const;
    void SetValue(int Value);  // clamped into the range, text rewritten
    int MinValue() const { return Min_; }
    int MaxValue() const { return Max_; }
    void SetRange(int Min, int Max);
    QString Text() const;
    void SetText(const QString& Text);
    void SetReadOnly(bool ReadOnly);
    bool IsReadOnly() const { return ReadOnly_; }
    // Brings a whole number into the range as losing the focus does.
    void Correct();
    // The value the text stands for once corrected: a whole number brought
    // into the range (one beyond 64 bits to the bound on its side), any
    // other text the minimum.  What a counter being typed in is used as.
    int ValueInRange() const;
    QLineEdit* Edit() const { return Edit_; }

    // While one lives, a counter that loses the focus keeps its text: the
    // program, not the user, moves the keyboard (to a field it refuses), and
    // a counter typed out of range must then be refused in its turn, not
    // corrected behind the user's back.
    class HoldTexts {
    public:
        HoldTexts() { ++Held_; }
        ~HoldTexts() { --Held_; }
        HoldTexts(const HoldTexts&) = delete;
        HoldTexts& operator=(const HoldTexts&) = delete;
    };

signals:
    // Every change of the text: typing, the arrows, SetValue.
    void changed();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Step(int Delta);
    int Clamp(int V) const;
    // The whole number the text holds, brought into the range; none for any
    // other text, or for a number beyond int when no range is set.
    std::optional<int> Corrected() const;

    QLineEdit* Edit_;
    QToolButton* Up_;
    QToolButton* Down_;
    int Min_ = 0;
    int Max_ = 100;
    bool ReadOnly_ = false;
    static inline int Held_ = 0;
};
