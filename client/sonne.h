#pragma once

#include "client/aux_window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace ventolux {

// The sun calculator: equation of time, declination, half day arc, sunrise and sunset for a
// position, a day of the year and a zone; each calculation stacks nine rows on top of its list.
class TfrmSonne : public TAuxWindow {
    Q_OBJECT
public:
    explicit TfrmSonne(QWidget* mainWindow);

    QFrame* Bevel1; // the input column
    QLabel* Label1;
    QLineEdit* Edit1; // longitude, east positive
    QLabel* Label2;
    QLineEdit* Edit2; // latitude
    QLabel* Label3;
    QLineEdit* Edit3; // day of the year
    QLabel* Label4;
    QLineEdit* Edit4; // difference from UTC in hours
    QPushButton* Button1; // "Berechnen"
    QSplitter* Splitter1;
    QFrame* Bevel2; // the frame across the top
    QTableWidget* ValueListEditor1;

    void FormCreate();
    void Button1Click();
};

// The one instance, created hidden at program start.
extern TfrmSonne* frmSonne;

// "Sonne": shows the calculator and brings it to the front.
void Sonne1Click(TfrmSonne& window);

} // namespace ventolux
