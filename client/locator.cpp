/*
 * The "Locator" dialog converts the own six-character locator in Edit3 into decimal and
 * degree-minute-second coordinates, and computes the distance to a target locator in Edit1. An
 * event filter on the two locator edits turns real focus changes into Enter and Exit handlers.
 * These make the neighbouring action button the default, so Return converts or measures, and
 * leaving an edit gives OK back. The same filter turns a to z into capitals, whether typed or
 * committed by an input method. Locator1Click runs the dialog modally, and on OK TakeOverLocator
 * converts once more and stores the locator and the ASYNOP fields derived from it.
 */
#include "client/locator.h"

#include "client/aux_window.h"
#include "platform/error_guard.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "reports/dialog_buttons.h"
#include "reports/program_settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace ventolux {

// Starts null, and nothing in this file assigns it.
TLocator* Locator = nullptr;

namespace {

// The one message for every locator of the wrong length.
const QString kInvalidInput = QStringLiteral("Ungültige Eingabe");

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TLocator::TLocator(const ProgramSettings& settings, QWidget* parent)
    : platform::TFormDialog(parent)
    , settings_(settings)
{
    setObjectName(QStringLiteral("Locator"));
    setWindowTitle(QStringLiteral("Locator"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFont(SmallWindowFont());

    GroupBox1 = new QGroupBox(QStringLiteral("Locator"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit3 = NewEdit(GroupBox1, "Edit3");
    Button3 = NewButton(GroupBox1, "Button3", QStringLiteral("zu Koordinaten"));
    Label1 = new QLabel(QStringLiteral("Ziellocator"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = NewEdit(GroupBox1, "Edit1", QStringLiteral("JO30XP"));
    Label1->setBuddy(Edit1);
    Button5 = NewButton(GroupBox1, "Button5", QStringLiteral("Entfernung"));
    auto* locatorGrid = new QGridLayout(GroupBox1);
    locatorGrid->addWidget(Edit3, 0, 1);
    locatorGrid->addWidget(Button3, 0, 2);
    locatorGrid->addWidget(Label1, 1, 0);
    locatorGrid->addWidget(Edit1, 1, 1);
    locatorGrid->addWidget(Button5, 1, 2);

    GroupBox3 = new QGroupBox(QStringLiteral("Koordinaten"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    RadioButton1 = new QRadioButton(QStringLiteral("Dezimal"), GroupBox3);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Grad.min.sec"), GroupBox3);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);
    Edit6 = NewEdit(GroupBox3, "Edit6");
    Edit7 = NewEdit(GroupBox3, "Edit7");
    Edit4 = NewEdit(GroupBox3, "Edit4");
    Edit5 = NewEdit(GroupBox3, "Edit5");
    // The coordinate fields have no labels: each is named by its row and its column.
    const auto name = [](QLineEdit* edit, const QRadioButton* row, const QString& column) {
        edit->setAccessibleName(column + QStringLiteral(" (") + row->text() + u')');
    };
    name(Edit6, RadioButton1, QStringLiteral("Latitude"));
    name(Edit7, RadioButton1, QStringLiteral("Longitude"));
    name(Edit4, RadioButton2, QStringLiteral("Latitude"));
    name(Edit5, RadioButton2, QStringLiteral("Longitude"));
    Button4 = NewButton(GroupBox3, "Button4", QStringLiteral("zu Locator"));
    Button4->setEnabled(false);
    auto* coordinateGrid = new QGridLayout(GroupBox3);
    coordinateGrid->addWidget(RadioButton1, 0, 0);
    coordinateGrid->addWidget(Edit6, 0, 1);
    coordinateGrid->addWidget(Edit7, 0, 2);
    coordinateGrid->addWidget(RadioButton2, 1, 0);
    coordinateGrid->addWidget(Edit4, 1, 1);
    coordinateGrid->addWidget(Edit5, 1, 2);
    coordinateGrid->addWidget(Button4, 2, 2);

    QHBoxLayout* buttons = OkCancelRow(this, "Button1", Button1, "Button2", Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox3);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only the two locator edits are filtered; the coordinate edits get neither default-button
    // switching nor capitals.
    for (QLineEdit* edit : {Edit3, Edit1}) {
        edit->installEventFilter(this);
        edit->setMinimumWidth(110);
    }
    for (QLineEdit* edit : {Edit6, Edit7, Edit4, Edit5})
        edit->setMinimumWidth(130);
    connect(Button3, &QPushButton::clicked, this, platform::Guarded([this] { Button3Click(); }));
    connect(Button5, &QPushButton::clicked, this, platform::Guarded([this] { Button5Click(); }));
    connect(Edit1, &QLineEdit::textChanged, this, platform::Guarded([this] { Edit1Change(); }));
}

std::optional<LonLat> TLocator::Convert()
{
    // OK becomes the default first, so Return accepts the dialog after a conversion.
    Button1->setDefault(true);
    const QString locator = Edit3->text();
    // Only the length is checked: "JO30XP" passes, while "JO30" shows the message and returns
    // empty without touching the coordinate fields.
    if (locator.size() != 6) {
        platform::ShowMessage(kInvalidInput);
        return std::nullopt;
    }
    LonLat at = LocatorToLonLat(locator);
    const DmsTexts dms = LocatorToDms(locator);
    // Signs become hemisphere letters on the absolute values, for example longitude -3.5 gives
    // "3.5 W"; zero counts as E or N.
    const QString eastWest = at.lon >= 0 ? QStringLiteral(" E") : QStringLiteral(" W");
    const QString northSouth = at.lat >= 0 ? QStringLiteral(" N") : QStringLiteral(" S");
    Edit7->setText(platform::FloatToStr(std::fabs(at.lon)) + eastWest);
    Edit5->setText(dms.lon + eastWest);
    Edit6->setText(platform::FloatToStr(std::fabs(at.lat)) + northSouth);
    Edit4->setText(dms.lat + northSouth);
    return at;
}

void TLocator::Button3Click()
{
    // The result is dropped; the coordinate fields show the outcome.
    Convert();
}

void TLocator::Button5Click()
{
    bool invalid = false;
    // Both fields are checked before returning, so two wrong lengths show the message twice.
    if (Edit1->text().size() != 6) {
        platform::ShowMessage(kInvalidInput);
        invalid = true;
    }
    if (Edit3->text().size() != 6) {
        platform::ShowMessage(kInvalidInput);
        invalid = true;
    }
    if (invalid)
        return;
    const LonLat own = LocatorToLonLat(Edit3->text());
    const LonLat target = LocatorToLonLat(Edit1->text());
    const double km = LocatorDistanceKm(own.lon, own.lat, target.lon, target.lat);
    // Truncated, not rounded, to one decimal: 123.48 km gives 1234.8, then 1234, then 123.4.
    const double cut = std::trunc(km * 10) / 10;
    platform::ShowMessage(QStringLiteral("Distanz ") + Edit3->text() + QStringLiteral(" - ") + Edit1->text() +
                          QStringLiteral(": ") + platform::FloatToStr(cut) + QStringLiteral(" km"));
}

void TLocator::FormShow()
{
    Edit3->setText(settings_.MyLocator);
    // The stored locator is converted on every show; a stored value not 6 long shows the message
    // at once. Convert makes OK the default, and Edit3Enter below switches it to Button3, so that
    // order must stay.
    Button3Click();
    Edit3->setFocus();
    // The window is not active yet: its focus arrives with the activation, which counts for no
    // entering (below), so the entering is run here.
    Edit3Enter();
}

void TLocator::Edit3Enter()
{
    Button3->setDefault(true);
}

void TLocator::Edit3Exit()
{
    Button1->setDefault(true);
}

void TLocator::Edit1Enter()
{
    Button5->setDefault(true);
}

void TLocator::Edit1Change()
{
    // Changing the target's text makes Distance the default even when no focus change comes with
    // it; the constructor's initial text is set before this connection, so it does not trigger it.
    Button5->setDefault(true);
}

void TLocator::Edit1Exit()
{
    Button1->setDefault(true);
}

bool TLocator::eventFilter(QObject* watched, QEvent* event)
{
    // Objects other than the two locator edits pass through untouched.
    if (watched != Edit3 && watched != Edit1)
        return QDialog::eventFilter(watched, event);
    auto* edit = static_cast<QLineEdit*>(watched);
    // Focus that goes with the window's activation or with a popup menu comes back to the same
    // edit: it neither enters nor leaves it.
    auto movesFocus = [event] {
        // Called only under the FocusIn and FocusOut cases, where the event is a QFocusEvent.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        if (movesFocus())
            platform::Guard([&] { edit == Edit3 ? Edit3Enter() : Edit1Enter(); });
        break;
    case QEvent::FocusOut:
        if (movesFocus())
            platform::Guard([&] { edit == Edit3 ? Edit3Exit() : Edit1Exit(); });
        break;
    case QEvent::KeyPress: {
        // Typed letters a to z go in as capitals.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only one lower-case ASCII letter without Ctrl, Alt or Meta, so shortcuts such as Ctrl+A
        // still reach the edit; Shift needs no test because its text is already upper case.
        if (text.size() == 1 && text.at(0) >= u'a' && text.at(0) <= u'z' &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // Returning true consumes the original key, so the letter is not inserted a second
            // time in lower case.
            edit->insert(text.toUpper());
            return true;
        }
        break;
    }
    case QEvent::InputMethod: {
        // So do the letters a to z that an input method types.
        const auto* input = static_cast<QInputMethodEvent*>(event);
        // Only the committed text is raised; the preedit string passes unchanged.
        QString text = input->commitString();
        bool changed = false;
        for (QChar& c : text)
            if (c >= u'a' && c <= u'z') {
                c = c.toUpper();
                changed = true;
            }
        if (!changed)
            break;
        // The rebuilt event keeps the preedit, the attributes and the replacement range; when it
        // comes back through this filter it holds no a to z, so it passes straight on without
        // recursing.
        QInputMethodEvent capitals(input->preeditString(), input->attributes());
        capitals.setCommitString(text, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(edit, &capitals);
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TakeOverLocator(TLocator& dialog, ProgramSettings& settings)
{
    // Converts Edit3's current text again, so the fields and the settings come from the same text;
    // a wrong length shows the message and leaves the settings unchanged.
    const std::optional<LonLat> at = dialog.Convert();
    if (!at)
        return;
    settings.MyLocator = dialog.Edit3->text();
    settings.ASYNOPLat = AsynopLatText(at->lat);
    settings.ASYNOPLong = AsynopLongText(at->lon);
    // The quadrant comes from the stored locator text, not from the converted coordinates.
    settings.ASYNOPErdquadrant = AsynopQuadrant(settings.MyLocator);
}

void Locator1Click(TLocator& dialog, ProgramSettings& settings)
{
    // The settings change only on OK; Cancel leaves them as they were.
    if (dialog.exec() == QDialog::Accepted)
        TakeOverLocator(dialog, settings);
}

} // namespace ventolux
