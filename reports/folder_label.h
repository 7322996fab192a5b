#pragma once

#include <QLabel>

namespace ventolux {

// The folder label of a dialog with a "Durchsuchen..." button: its text is the folder, whole;
// a folder too long for the label is shown shortened in the middle, the whole folder in its
// tool tip. The label asks for the same width whatever the folder, so that the dialog keeps
// its size.
class FolderLabel : public QLabel {
    Q_OBJECT
public:
    explicit FolderLabel(QWidget* parent = nullptr);

    // The text as the label shows it at its present width.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ventolux
