#pragma once

#include "reports/profiles.h"

#include "platform/form_dialog.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ventolux {

class TypingLimit;

// "Neues Profil": asks for the name of a new profile. The edit keeps the name entered last.
class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    QLabel* Label1;        // "Name eingeben:"
    QLineEdit* Password;   // the name, shown as typed
    QPushButton* OKBtn;    // "OK", default
    QPushButton* CancelBtn; // "Abbrechen"

protected:
    void showEvent(QShowEvent* event) override;
};

// "Profile": edits the profile table in place.
class Tmailprop : public platform::TFormDialog {
    Q_OBJECT
public:
    Tmailprop(ProfileTable& profiles, TPasswordDlg& passwordDlg, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;      // "Profil wählen"
    QComboBox* ComboBox1;      // profile names, pick only
    QPushButton* Button3;      // "&Neu..."
    QPushButton* Button4;      // "&Löschen"
    QGroupBox* GroupBox2;      // "Einstellungen"
    QLabel* Label1;            // "Absender"
    QLineEdit* Edit2;          // Absender, at most 9 characters
    QLabel* Label2;            // "Empfänger"
    QLineEdit* Edit1;          // Empfaenger, at most 19 characters
    QLabel* Label3;            // "Betreff"
    QLineEdit* Edit3;          // Betreff
    QLabel* Label4;            // "Kurzer Text VOR den Wetterdaten"
    QPlainTextEdit* memo1;     // Vor
    QLabel* Label5;            // "Kurzer Text NACH den Wetterdaten"
    QPlainTextEdit* memo2;     // Nach
    QGroupBox* RadioGroup1;    // "Intervall"
    QRadioButton* RadioGroup1Item0; // "Wie WinGT-Import"
    QRadioButton* RadioGroup1Item1; // the daily choice
    QLineEdit* Edit4;          // Uhrzeit, over the blank stretch of the daily choice
    QPushButton* Button1;      // "OK", default
    QPushButton* Button2;      // "Abbrechen", Esc
    QPushButton* Button5;      // "&Speichern"

    // Item index of RadioGroup1: 0 "Wie WinGT-Import", 1 the daily choice.
    int ItemIndex() const;
    void SetItemIndex(int index);

    void UpdateText(); // the selected profile into the controls
    void SaveText();   // the controls into the selected profile

    void FormShow() override;
    void ComboBox1Change();
    void Button1Click(); // OK
    void Button5Click(); // Speichern
    void Button3Click(); // Neu...
    void Button4Click(); // Löschen
    void RadioGroup1Click();
    // Whether a key typed into Edit4 reaches it: digits, ":" and Backspace do.
    static bool Edit4KeyPress(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateNewButton();

    ProfileTable& profiles_;
    TPasswordDlg& passwordDlg_;
    QButtonGroup* radioButtons_;
    TypingLimit* empfaengerLimit_; // Edit1
    TypingLimit* absenderLimit_;   // Edit2
};

// The lines of a memo: one per line break, a last empty line not counted.
QStringList MemoLines(const QPlainTextEdit* memo);
void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines);

// The one profile dialog and name prompt of the program, made at start.
extern Tmailprop* mailprop;
extern TPasswordDlg* PasswordDlg;

// The menu command "Profile..." of the main window: shows the dialog modally; its result is not
// looked at, since the dialog changes the table itself.
void Mailbox1Click(Tmailprop& dialog);

} // namespace ventolux
