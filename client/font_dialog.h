#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QComboBox;
class QFontDialog;

namespace ventolux {

// Font dialog with a text colour: the face, size and style of the platform's font dialog and a
// colour list, OK and Cancel.
class TFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFontDialog(const QString& name, QWidget* parent = nullptr);

    void SetFont(const QFont& font);
    QFont Font() const;
    void SetColor(const QColor& color);
    QColor Color() const;

    QFontDialog* FontChooser() const { return chooser_; }
    QComboBox* ColorChooser() const { return colors_; }

private:
    QFontDialog* chooser_;
    QComboBox* colors_;
};

} // namespace ventolux
