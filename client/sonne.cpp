/*
 * Builds the sun calculator window: a bar with the Berechnen button across the top, and below it a
 * splitter. The splitter holds a column of four labelled inputs on the left and a read-only
 * two-column table on the right. The constructor wires Enter in each input and the button's click
 * to Button1Click, then calls FormCreate, which completes the day label with today's day of the
 * year. Button1Click reads the four inputs and passes them through SunCalculation and SunRows. It
 * then puts the resulting rows above whatever the table already holds.
 */
#include "client/sonne.h"

#include "client/sun_calc.h"
#include "platform/clock.h"
#include "platform/error_guard.h"
#include "platform/locale.h"
#include "platform/window_size.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ventolux {

TfrmSonne* frmSonne = nullptr;

TfrmSonne::TfrmSonne(QWidget* mainWindow)
    : TAuxWindow(mainWindow, Qt::Tool)
{
    setObjectName(QStringLiteral("frmSonne"));
    setWindowTitle(QStringLiteral("Sonne"));
    setFont(SmallWindowFont());

    Bevel2 = new QFrame(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel2->setFixedHeight(25);
    Button1 = new QPushButton(QStringLiteral("Berechnen"), Bevel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    auto* top = new QHBoxLayout(Bevel2);
    top->setContentsMargins(2, 1, 2, 1);
    top->addWidget(Button1);
    top->addStretch();

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);

    Bevel1 = new QFrame(Splitter1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* inputs = new QVBoxLayout(Bevel1);
    inputs->setContentsMargins(6, 4, 6, 4);
    inputs->setSpacing(2);
    auto addInput = [&](QLabel*& label, const char* labelName, const QString& caption, QLineEdit*& edit,
                        const char* editName, const QString& text) {
        label = new QLabel(caption, Bevel1);
        label->setObjectName(QString::fromLatin1(labelName));
        // A label takes the column's width and never sets it: the column starts at 145
        // pixels whatever the day, and the splitter alone widens or narrows it.
        label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
        edit = new QLineEdit(text, Bevel1);
        edit->setObjectName(QString::fromLatin1(editName));
        label->setBuddy(edit);
        // Enter presses the default button.
        connect(edit, &QLineEdit::returnPressed, Button1, &QPushButton::click);
        inputs->addWidget(label);
        inputs->addWidget(edit);
    };
    addInput(Label1, "Label1", QStringLiteral("östl. geogr. Länge"), Edit1, "Edit1", QStringLiteral("13,4"));
    addInput(Label2, "Label2", QStringLiteral("geogr. Breite"), Edit2, "Edit2", QStringLiteral("52,5"));
    addInput(Label3, "Label3", QStringLiteral("Tag im Jahr (Heute: "), Edit3, "Edit3", QStringLiteral("30"));
    addInput(Label4, "Label4", QStringLiteral("UTC-Differenz"), Edit4, "Edit4", QStringLiteral("1"));
    // The completed day label is wider than the column at its start width: it goes on two lines.
    Label3->setWordWrap(true);
    inputs->addStretch();

    // Starts with zero rows; each calculation inserts its own rows.
    ValueListEditor1 = new QTableWidget(0, 2, Splitter1);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Schlüssel"), QStringLiteral("Wert")});
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setColumnWidth(0, 150);
    ValueListEditor1->setColumnWidth(1, 254);
    // Disabled as well as without edit triggers, so the list takes no input and only shows
    // results.
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor1->setEnabled(false);

    Splitter1->addWidget(Bevel1);
    Splitter1->addWidget(ValueListEditor1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // The two parts share the 571-pixel width set below: 145 for the inputs and 426 for the list.
    // Only the list grows when the window widens.
    Splitter1->setSizes({145, 571 - 145});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Bevel2);
    layout->addWidget(Splitter1, 1);

    connect(Button1, &QPushButton::clicked, this, platform::Guarded([this] { Button1Click(); }));
    platform::SetOuterSize(this, QSize(571, 297)); // frame included
    // Called last, once Label3 exists, so the label can be completed.
    FormCreate();
}

void TfrmSonne::FormCreate()
{
    // On day 30 of the year this appends "30" and ")", turning "Tag im Jahr (Heute: " into "Tag im
    // Jahr (Heute: 30)".
    Label3->setText(Label3->text() + QString::number(platform::Date().dayOfYear()) + QLatin1Char(')'));
}

void TfrmSonne::Button1Click()
{
    // The inputs are parsed by the platform's number functions, and the day is narrowed to
    // quint16.
    const auto T = quint16(platform::StrToInt(Edit3->text()));
    const double latitude = platform::StrToFloat(Edit2->text());
    const double longitude = platform::StrToFloat(Edit1->text());
    const int Z = platform::StrToInt(Edit4->text());
    // Every row is computed before the first one goes in: a failure adds none.
    const QList<SunRow> rows = SunRows(SunCalculation(T, latitude, longitude, Z));
    // Each row is inserted at the top, so a calculation's rows appear in reverse order above
    // earlier results: rows A, B, C end up as C, B, A in table rows 0 to 2.
    for (const SunRow& row : rows) {
        ValueListEditor1->insertRow(0);
        ValueListEditor1->setItem(0, 0, new QTableWidgetItem(row.key));
        ValueListEditor1->setItem(0, 1, new QTableWidgetItem(row.value));
    }
}

// Showing a window that is already shown only raises it; nothing is recreated here.
void Sonne1Click(TfrmSonne& window)
{
    window.show();
    window.raise();
}

} // namespace ventolux
