#pragma once
// The input window of a task.

#include <QDialog>
#include <QPointer>

class TfmData : public QDialog {
    Q_OBJECT
public:
    explicit TfmData(QWidget* Owner = nullptr);
    ~TfmData() override;

    // Information mode: shows the current task's inputs, read-only and non-modal.
    bool FInfoMode = false;

    // Reads the window into the input records, the input mover and the
    // settings.  Throws EZarnError naming the field when an input is bad; then
    // nothing has changed.
    void ReadInputs();
};

extern QPointer<TfmData> fmData;
