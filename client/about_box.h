#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace ventolux {

// The About box: the program's name and version, the read-me link and the "Contact" group.
class Tabout : public QDialog {
    Q_OBJECT
public:
    // version: the text behind "Version " (the program's ProgramVersion).
    explicit Tabout(QWidget* mainWindow, const QString& version);

    QLabel* Title;
    QLabel* Label11; // "Version ..."
    QLabel* Label12; // "ReadMe"
    QGroupBox* GroupBox1; // "Contact"
    QLabel *Label1, *Label2, *Label7, *Label8; // links
    QPushButton* Button1; // "OK"

    void FormShow();
    void Label12Click();
    // Opens the address that a link label shows.
    void LinkClick(QLabel* link);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mainWindow_;
    QString version_;
};

// The one instance, created at program start.
extern Tabout* about;

// "About..." (F1): the box modally.
void About2Click(Tabout& box);

} // namespace ventolux
