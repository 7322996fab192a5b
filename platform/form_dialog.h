#pragma once

#include <QDialog>

class QShowEvent;

namespace platform {

// A dialog form: its FormShow runs, inside the error guard, each time the dialog is shown by the
// program, not when the window comes back from being minimised.
class TFormDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    virtual void FormShow() {}

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace platform
