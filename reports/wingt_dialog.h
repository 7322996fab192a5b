#pragma once

#include "platform/form_dialog.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace ventolux {

struct ProgramSettings;
class Tordner;

// "WinGT Einstellungen": the Import and Read folders, the two schedules and their options.
class Twingtprop : public platform::TFormDialog {
    Q_OBJECT
public:
    // `programFolder` (ending in "/") holds rorav.ini with the schedules; the next times are
    // those of the main window.
    Twingtprop(ProgramSettings& settings, const QString& programFolder, const QString& nextImportTime,
               const QString& nextReadTime, Tordner& ordner, QWidget* parent = nullptr);

    void FormShow() override;
    void Button1Click();
    void Button2Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void Edit1Enter();
    void Edit1Exit();
    void Edit2Enter();
    void Edit2Exit();

    ProgramSettings& Settings() const { return settings_; }
    const QString& ProgramFolder() const { return programFolder_; }
    QString IniFileName() const;

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // "Importdatei"
    QWidget* TabSheet2; // "Readdatei"

    QGroupBox* GroupBox1; // "WinGT Importverzeichnis"
    QLabel* Label4;
    QPushButton* Button1;
    QGroupBox* GroupBox2; // "Zeitplan (Rechnerzeit)"
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label7;
    QLineEdit* Edit1;
    QPushButton* Button5;
    QListWidget* ListBox1;
    QPushButton* Button7;
    QCheckBox* CheckBox1;

    QGroupBox* GroupBox3; // "WinGT Readverzeichnis"
    QLabel* Label6;
    QPushButton* Button2;
    QGroupBox* GroupBox4; // "Zeitplan (Rechnerzeit)"
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label8;
    QLineEdit* Edit2;
    QPushButton* Button6;
    QListWidget* ListBox2;
    QPushButton* Button8;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;

    QPushButton* Button3; // "OK"
    QPushButton* Button4; // "Abbrechen"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreatePage(bool import);
    void AddTime(QLineEdit* edit, QListWidget* list);
    void DeleteTime(QListWidget* list);
    void MakeDefault(QPushButton* button);

    ProgramSettings& settings_;
    QString programFolder_;
    const QString& nextImportTime_;
    const QString& nextReadTime_;
    Tordner& ordner_;
};

// The program's one instance, created at start.
extern Twingtprop* wingtprop;

// The schedule entries of a list, in list order.
QStringList ListEntries(const QListWidget& list);

// What the menu command "WinGT..." does when the dialog closed with OK: stores the folders (with
// a trailing "/"), both schedules at once into rorav.ini, the options, and the next times.
void StoreWinGTDialog(const Twingtprop& dialog, QString& nextReadTime, QString& nextImportTime);

// The menu command "WinGT...": shows the dialog modally and stores it on OK.
void RunWinGTDialog(Twingtprop& dialog, QString& nextReadTime, QString& nextImportTime);

} // namespace ventolux
