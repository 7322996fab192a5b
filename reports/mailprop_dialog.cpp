/*
 * Builds two dialogs with fixed geometry: a prompt for a name and the profile editor. Tmailprop
 * copies the profile chosen in ComboBox1 from the ProfileTable into the controls with UpdateText,
 * and back with SaveText; combo row i is table profile i+1. "Neu..." takes a name from the prompt
 * and appends a profile, and "Löschen" deletes the chosen one. OK and "Speichern" write into the
 * table at once, so Cancel drops only unsaved edits. The time edit lies over a blank stretch of
 * the second radio button's caption and takes only digits and ":".
 */
#include "reports/mailprop_dialog.h"

#include "platform/error_guard.h"
#include "platform/message_box.h"
#include "reports/key_filter.h"
#include "reports/typing_limit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

namespace ventolux {

namespace {

template <typename W>
W* Make(QWidget* parent, const char* name, const QRect& geometry)
{
    // Every control is placed at fixed pixel coordinates in its parent; neither dialog uses a
    // layout.
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QPoint& at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    // Only the top-left corner is given, so the label is sized to its text.
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = Make<QPushButton>(parent, name, geometry);
    button->setText(text);
    return button;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* memo = Make<QPlainTextEdit>(parent, name, geometry);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on instead of typing a tab character.
    memo->setTabChangesFocus(true);
    return memo;
}

void FixDialog(QDialog* dialog, const QSize& size)
{
    dialog->setFixedSize(size);
    dialog->setWindowFlags((dialog->windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                           ~Qt::WindowContextHelpButtonHint);
}

// Passed to the TypingLimit objects of Edit2 and Edit1.
const int kAbsenderLength = 9;
const int kEmpfaengerLength = 19;

// The blank stretch in this caption is left for Edit4, which the constructor lays over it.
const QString kDailyChoice = QStringLiteral("1x täglich um                Uhr");

} // namespace

QStringList MemoLines(const QPlainTextEdit* memo)
{
    // The raw text keeps no-break blanks, which the plain text turns into blanks; a break typed
    // with Shift+Enter ends a line too.
    QString text = memo->document()->toRawText();
    // An empty memo gives no lines rather than one empty line.
    if (text.isEmpty())
        return {};
    text.replace(QChar::LineSeparator, QChar::ParagraphSeparator);
    QStringList lines = text.split(QChar::ParagraphSeparator);
    // Lines "a" and "" written by SetMemoLines give the raw text "a", U+2029, U+2029; splitting
    // gives "a", "", "", and dropping the last item leaves "a", "".
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every line ends in a break, so that a last empty line survives MemoLines.
void SetMemoLines(QPlainTextEdit* memo, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + u'\n';
    memo->setPlainText(text);
}

// ---- TPasswordDlg ------------------------------------------------------------------------------

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Neues Profil"));
    FixDialog(this, QSize(233, 110));
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Name eingeben:"), QPoint(8, 9));
    Password = Make<QLineEdit>(this, "Password", QRect(8, 27, 217, 21));
    Label1->setBuddy(Password);
    OKBtn = MakeButton(this, "OKBtn", QStringLiteral("OK"), QRect(62, 74, 75, 25));
    // Enter in the name edit accepts.
    OKBtn->setDefault(true);
    CancelBtn = MakeButton(this, "CancelBtn", QStringLiteral("Abbrechen"), QRect(150, 74, 75, 25));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only when shown by its command: not when coming back from being minimised.
    if (event->spontaneous())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The name edit gets the focus and keeps its earlier text, since nothing clears it.
    Password->setFocus();
}

// ---- Tmailprop ---------------------------------------------------------------------------------

Tmailprop::Tmailprop(ProfileTable& profiles, TPasswordDlg& passwordDlg, QWidget* parent)
    : platform::TFormDialog(parent), profiles_(profiles), passwordDlg_(passwordDlg)
{
    setObjectName(QStringLiteral("mailprop"));
    setWindowTitle(QStringLiteral("Profile"));
    FixDialog(this, QSize(360, 462));

    GroupBox1 = Make<QGroupBox>(this, "GroupBox1", QRect(8, 4, 344, 58));
    GroupBox1->setTitle(QStringLiteral("Profil wählen"));
    ComboBox1 = Make<QComboBox>(GroupBox1, "ComboBox1", QRect(10, 24, 170, 22));
    // The combo is not editable, so SaveText writes back the row's own text as the name.
    ComboBox1->setEditable(false);
    Button3 = MakeButton(GroupBox1, "Button3", QStringLiteral("&Neu..."), QRect(188, 22, 72, 25));
    Button4 = MakeButton(GroupBox1, "Button4", QStringLiteral("&Löschen"), QRect(264, 22, 72, 25));

    GroupBox2 = Make<QGroupBox>(this, "GroupBox2", QRect(8, 68, 344, 352));
    GroupBox2->setTitle(QStringLiteral("Einstellungen"));
    Label1 = MakeLabel(GroupBox2, "Label1", QStringLiteral("Absender"), QPoint(10, 20));
    Edit2 = Make<QLineEdit>(GroupBox2, "Edit2", QRect(10, 36, 100, 21));
    absenderLimit_ = new TypingLimit(Edit2, kAbsenderLength);
    Label2 = MakeLabel(GroupBox2, "Label2", QStringLiteral("Empfänger"), QPoint(120, 20));
    Edit1 = Make<QLineEdit>(GroupBox2, "Edit1", QRect(120, 36, 150, 21));
    empfaengerLimit_ = new TypingLimit(Edit1, kEmpfaengerLength);
    Label3 = MakeLabel(GroupBox2, "Label3", QStringLiteral("Betreff"), QPoint(10, 62));
    Edit3 = Make<QLineEdit>(GroupBox2, "Edit3", QRect(10, 78, 324, 21));
    Label4 = MakeLabel(GroupBox2, "Label4", QStringLiteral("Kurzer Text VOR den Wetterdaten"), QPoint(10, 104));
    memo1 = MakeMemo(GroupBox2, "memo1", QRect(10, 120, 324, 70));
    Label5 = MakeLabel(GroupBox2, "Label5", QStringLiteral("Kurzer Text NACH den Wetterdaten"), QPoint(10, 196));
    memo2 = MakeMemo(GroupBox2, "memo2", QRect(10, 212, 324, 70));
    Label1->setBuddy(Edit2);
    Label2->setBuddy(Edit1);
    Label3->setBuddy(Edit3);
    Label4->setBuddy(memo1);
    Label5->setBuddy(memo2);

    RadioGroup1 = Make<QGroupBox>(GroupBox2, "RadioGroup1", QRect(10, 286, 324, 58));
    RadioGroup1->setTitle(QStringLiteral("Intervall"));
    RadioGroup1Item0 = Make<QRadioButton>(RadioGroup1, "RadioGroup1Item0", QRect(10, 18, 300, 17));
    RadioGroup1Item0->setText(QStringLiteral("Wie WinGT-Import"));
    RadioGroup1Item1 = Make<QRadioButton>(RadioGroup1, "RadioGroup1Item1", QRect(10, 36, 300, 17));
    RadioGroup1Item1->setText(kDailyChoice);
    RadioGroup1Item0->resize(RadioGroup1Item0->sizeHint().width(), RadioGroup1Item0->height());
    RadioGroup1Item1->resize(RadioGroup1Item1->sizeHint().width(), RadioGroup1Item1->height());
    radioButtons_ = new QButtonGroup(this);
    radioButtons_->addButton(RadioGroup1Item0, 0);
    radioButtons_->addButton(RadioGroup1Item1, 1);
    // Item 0 is checked from the start, so one radio button is checked even before a profile is
    // loaded.
    RadioGroup1Item0->setChecked(true);

    // Edit4 covers the blanks between "um" and "Uhr" of the daily choice.
    const QStyle* style = RadioGroup1Item1->style();
    // This is where the caption starts inside the radio button: the indicator width plus the
    // spacing after it, e.g. 13 + 4 = 17 pixels.
    const int textStart = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, RadioGroup1Item1) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, RadioGroup1Item1);
    const QFontMetrics metrics = RadioGroup1Item1->fontMetrics();
    const int blanksFrom = metrics.horizontalAdvance(QStringLiteral("1x täglich um "));
    const int blanksWidth = metrics.horizontalAdvance(QString(15, u' '));
    // Edit4 starts where "1x täglich um " ends and spans the width of 15 blanks, but never less
    // than 36 pixels. It begins 2 pixels above the button's top and is 20 pixels high.
    Edit4 = Make<QLineEdit>(RadioGroup1, "Edit4",
                            QRect(RadioGroup1Item1->x() + textStart + blanksFrom, RadioGroup1Item1->y() - 2,
                                  qMax(blanksWidth, 36), 20));
    Edit4->raise();
    // Named after the daily choice whose blank stretch it fills.
    Edit4->setAccessibleName(kDailyChoice.simplified());
    Edit4->installEventFilter(this);

    Button1 = MakeButton(this, "Button1", QStringLiteral("OK"), QRect(112, 428, 75, 25));
    Button1->setDefault(true);
    Button2 = MakeButton(this, "Button2", QStringLiteral("Abbrechen"), QRect(194, 428, 75, 25));
    Button5 = MakeButton(this, "Button5", QStringLiteral("&Speichern"), QRect(276, 428, 75, 25));

    // activated is emitted only for a user's pick, not for setCurrentIndex, so a profile is loaded
    // on selection only here.
    connect(ComboBox1, &QComboBox::activated, this, platform::Guarded([this] { ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, platform::Guarded([this] { Button1Click(); }));
    // Cancel closes without SaveText; profiles written by an earlier "Speichern" stay changed.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button5, &QPushButton::clicked, this, platform::Guarded([this] { Button5Click(); }));
    connect(Button3, &QPushButton::clicked, this, platform::Guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, platform::Guarded([this] { Button4Click(); }));
    connect(radioButtons_, &QButtonGroup::idClicked, this, platform::Guarded([this] { RadioGroup1Click(); }));

    // Brings Edit4 in line with the checked item 0, which leaves it disabled.
    RadioGroup1Click();
}

int Tmailprop::ItemIndex() const
{
    return radioButtons_->checkedId();
}

void Tmailprop::SetItemIndex(int index)
{
    // An index without a button leaves the check as it is. RadioGroup1Click still runs, because
    // setChecked emits no idClicked.
    if (QAbstractButton* button = radioButtons_->button(index))
        button->setChecked(true);
    RadioGroup1Click();
}

void Tmailprop::FormShow()
{
    ComboBox1->clear();
    // The table counts profiles from 1, so combo row k-1 shows profile k.
    for (int k = 1; k <= profiles_.ProfileCount; ++k)
        ComboBox1->addItem(profiles_.Profile(k).Name);
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // Edits not saved before the dialog last closed are replaced by the first profile's values.
    UpdateText();
    UpdateNewButton();
}

void Tmailprop::UpdateText()
{
    const int index = ComboBox1->currentIndex();
    // No selection reads as the first profile; with two profiles and row 1 selected, k is 2.
    const int k = index < 0 ? 1 : index + 1;
    // With no profiles, or a row past the table's end, the controls keep whatever they showed.
    if (profiles_.ProfileCount == 0 || k > profiles_.ProfileCount)
        return;
    const ProfileRecord& p = profiles_.Profile(k);
    // A longer address from the file is shown and stored whole.
    empfaengerLimit_->SetText(p.Empfaenger);
    absenderLimit_->SetText(p.Absender);
    Edit3->setText(p.Betreff);
    // Vor and Nach are held as comma text in the profile, one element per memo line.
    SetMemoLines(memo1, FromCommaText(p.Vor));
    SetMemoLines(memo2, FromCommaText(p.Nach));
    // p.WieWinGT picks item 0; otherwise the daily choice is checked, which enables Edit4.
    SetItemIndex(p.WieWinGT ? 0 : 1);
    Edit4->setText(p.Uhrzeit);
}

void Tmailprop::SaveText()
{
    const int index = ComboBox1->currentIndex();
    // Nothing is saved while no row is selected, e.g. when the combo is empty.
    if (index < 0 || index >= profiles_.ProfileCount)
        return;
    ProfileRecord& p = profiles_.Profile(index + 1);
    p.Name = ComboBox1->currentText();
    p.Empfaenger = Edit1->text();
    p.Absender = Edit2->text();
    p.Betreff = Edit3->text();
    // MemoLines drops only the memo's final break, so an empty last line the user kept is saved.
    p.Vor = ToCommaText(MemoLines(memo1));
    p.Nach = ToCommaText(MemoLines(memo2));
    p.WieWinGT = ItemIndex() == 0;
    p.Uhrzeit = Edit4->text();
}

void Tmailprop::ComboBox1Change()
{
    UpdateText();
}

void Tmailprop::Button1Click()
{
    SaveText();
    // Saves before accepting, so the table holds the edits when exec returns.
    accept();
}

void Tmailprop::Button5Click()
{
    SaveText();
}

void Tmailprop::Button3Click()
{
    // All 100 records in use: there is no room for another profile.
    if (profiles_.ProfileCount >= MaxProfiles)
        return;
    if (passwordDlg_.exec() != QDialog::Accepted)
        return;
    const QString name = passwordDlg_.Password->text();
    if (!profiles_.Add(name))
        return;
    ComboBox1->addItem(name);
    // setCurrentIndex emits no activated, so UpdateText does not run. The controls keep the values
    // shown before, and a following OK or "Speichern" stores them in the new profile.
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    UpdateNewButton();
}

void Tmailprop::Button4Click()
{
    if (ComboBox1->count() == 0)
        return;
    if (platform::MessageBox(QStringLiteral("Ausgewähltes Profil löschen?"), QStringLiteral("Bestätigung"),
                             platform::Buttons::OKCancel, platform::Icon::Question) != platform::IDOK)
        return;
    const int index = ComboBox1->currentIndex();
    if (index < 0)
        return;
    // The table's number for a profile is its combo row plus one.
    profiles_.Delete(index + 1);
    ComboBox1->removeItem(index);
    // Afterwards the first remaining profile is selected and loaded; with none left the combo
    // shows nothing.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    UpdateText();
    UpdateNewButton();
}

void Tmailprop::RadioGroup1Click()
{
    // The time can be edited only for the daily choice.
    Edit4->setEnabled(ItemIndex() == 1);
}

bool Tmailprop::Edit4KeyPress(const QKeyEvent& event)
{
    // Besides digits, ":" is allowed, so a time such as 07:30 can be typed.
    return KeyReachesFilteredEdit(event, u":");
}

bool Tmailprop::eventFilter(QObject* watched, QEvent* event)
{
    // Returns true, swallowing the key, when Edit4KeyPress refuses it.
    if (watched == Edit4 && event->type() == QEvent::KeyPress)
        return !Edit4KeyPress(*static_cast<QKeyEvent*>(event));
    // A trimmed input-method event is sent back to Edit4 and comes through here again; then
    // nothing is removed, so it reaches the edit.
    if (watched == Edit4 && FilterInputMethodText(watched, event, u":"))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Tmailprop::UpdateNewButton()
{
    // Disabled once the table is full, and enabled again after a delete.
    Button3->setEnabled(profiles_.ProfileCount < MaxProfiles);
}

Tmailprop* mailprop = nullptr;
TPasswordDlg* PasswordDlg = nullptr;

void Mailbox1Click(Tmailprop& dialog)
{
    dialog.exec();
}

} // namespace ventolux
