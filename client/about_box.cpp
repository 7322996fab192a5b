/*
 * Builds a fixed-size About dialog whose labels and link labels all sit at hard-coded pixel
 * positions. The link labels do not handle clicks themselves: the dialog installs itself as their
 * event filter, and a left-button release on one runs an open request through
 * platform::ShellExecuteOpen inside platform::Guard. For the four contact links the request is the
 * label's own caption; for the ReadMe link it is a fixed file name. The version text is filled in
 * on each non-spontaneous show, after the dialog has been centred on the main window, and
 * About2Click runs the dialog modally.
 */
#include "client/about_box.h"

#include "client/aux_window.h"
#include "platform/error_guard.h"
#include "platform/shell.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace ventolux {

// Starts null; nothing in this file assigns it.
Tabout* about = nullptr;

namespace {

// Blue, underlined, with a hand cursor.
QLabel* NewLink(QWidget* parent, const char* name, const QString& caption)
{
    // The label is not positioned here, so each caller must move it after creating it.
    auto* link = new QLabel(caption, parent);
    link->setObjectName(QString::fromLatin1(name));
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    // Sizes the label to its caption, so the later width() calls used for placement see the real
    // width.
    link->adjustSize();
    return link;
}

QLabel* NewText(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

Tabout::Tabout(QWidget* mainWindow, const QString& version)
    : QDialog(mainWindow)
    , mainWindow_(mainWindow)
    , version_(version)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFont(SmallWindowFont());
    // Must come before any placement that uses width(). For example, the OK button's x is (225 -
    // 75) / 2 = 75.
    setFixedSize(225, 297);

    Title = new QLabel(QStringLiteral("Ventolux"), this);
    Title->setObjectName(QStringLiteral("Title"));
    QFont heavy(QStringLiteral("Arial Black"), 20);
    heavy.setStyleHint(QFont::SansSerif);
    heavy.setWeight(QFont::Black);
    Title->setFont(heavy);
    Title->move(8, 6);
    Title->adjustSize();

    Label11 = new QLabel(QStringLiteral("Version"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->adjustSize();
    // Right-aligns the placeholder text 8 px from the right edge. FormShow repeats this step once
    // the real version text is known.
    Label11->move(width() - Label11->width() - 8, 48);

    NewText(this, QStringLiteral("Wetterstations-Client für"), 8, 72);
    NewText(this, QStringLiteral("WX200 / WM918"), 8, 86);
    Label12 = NewLink(this, "Label12", QStringLiteral("ReadMe"));
    Label12->move(8, 108);

    GroupBox1 = new QGroupBox(QStringLiteral("Contact"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 130, 209, 124);
    // No addresses of their own: the links lead to the program's own pages and files.
    NewText(GroupBox1, QStringLiteral("Fragen und Hinweise: siehe"), 8, 18);
    NewText(GroupBox1, QStringLiteral("Liesmich und Projektbeschreibung."), 8, 31);
    struct Link {
        QLabel** label;
        const char* name;
        const char* caption;
        const char* what;
    };
    // Each caption is both the visible text and the string that LinkClick passes to
    // ShellExecuteOpen when the label is clicked.
    const Link links[] = {
        {&Label1, "Label1", "readme.htm", "Liesmich:"},
        {&Label2, "Label2", "README.md", "Projekt:"},
        {&Label7, "Label7", "rorav.ini", "Einstellungen:"},
        {&Label8, "Label8", "./", "Programmordner:"},
    };
    // The four rows are 17 px apart, at y 50, 67, 84 and 101, with the link captions at x 96.
    int y = 50;
    for (const Link& l : links) {
        NewText(GroupBox1, QString::fromLatin1(l.what), 8, y);
        *l.label = NewLink(GroupBox1, l.name, QString::fromLatin1(l.caption));
        (*l.label)->move(96, y);
        (*l.label)->installEventFilter(this);
        y += 17;
    }
    // Label12 is filtered too, but eventFilter checks it separately because it opens a fixed name
    // instead of its caption.
    Label12->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry((width() - 75) / 2, 264, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void Tabout::FormShow()
{
    Label11->setText(QStringLiteral("Version ") + version_);
    Label11->adjustSize();
    // Keeps the y from the constructor and re-aligns to the right edge, because the longer text
    // changes the label's width.
    Label11->move(width() - Label11->width() - 8, Label11->y());
}

void Tabout::Label12Click()
{
    // Opens this fixed name whatever the label's caption says.
    platform::ShellExecuteOpen(QStringLiteral("Readme.htm"));
}

void Tabout::LinkClick(QLabel* link)
{
    // The caption is the target, so editing a caption in the links table also changes what the
    // click opens.
    platform::ShellExecuteOpen(link->text());
}

void Tabout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Events sent by the window system, such as a restore after minimising, are skipped. Centring
    // and the version refresh therefore run only on the application's own show.
    if (event->spontaneous())
        return;
    CentreOn(this, mainWindow_);
    platform::Guard([this] { FormShow(); });
}

bool Tabout::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release counts as a click. Returning true consumes the event, so the
    // label itself never receives it.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label12) {
            platform::Guard([this] { Label12Click(); });
            return true;
        }
        for (QLabel* link : {Label1, Label2, Label7, Label8})
            if (watched == link) {
                platform::Guard([this, link] { LinkClick(link); });
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void About2Click(Tabout& box)
{
    // Blocks in a local event loop until the dialog is closed, for example by OK, which calls
    // accept.
    box.exec();
}

} // namespace ventolux
