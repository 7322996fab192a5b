#include "platform/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace platform {

namespace {

MessageBoxRecorder* activeRecorder = nullptr;
QPointer<QWidget> mainWindow;

int deferDepth = 0;
QList<RecordedBox> deferredBoxes;

using BoxKey = std::pair<QString, QString>; // caption, text
QList<BoxKey> openBoxes;                    // real boxes on the screen now

BoxKey KeyOf(const RecordedBox& box)
{
    return {box.caption, box.text};
}

// Marks a box as open for as long as it lives.
struct OpenBox {
    BoxKey key;
    explicit OpenBox(BoxKey k) : key(std::move(k)) { openBoxes.append(key); }
    ~OpenBox() { openBoxes.removeOne(key); }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons; // in the order shown, the first is the default
    QList<int> answers;
    int escapeAnswer;
};

ButtonSet ButtonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OK:
        return {{QMessageBox::Ok}, {IDOK}, IDOK};
    case Buttons::OKCancel:
        return {{QMessageBox::Ok, QMessageBox::Cancel}, {IDOK, IDCANCEL}, IDCANCEL};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
                {IDABORT, IDRETRY, IDIGNORE}, IDABORT};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
                {IDYES, IDNO, IDCANCEL}, IDCANCEL};
    case Buttons::YesNo:
        return {{QMessageBox::Yes, QMessageBox::No}, {IDYES, IDNO}, IDNO};
    case Buttons::RetryCancel:
        return {{QMessageBox::Retry, QMessageBox::Cancel}, {IDRETRY, IDCANCEL}, IDCANCEL};
    }
    return {{QMessageBox::Ok}, {IDOK}, IDOK};
}

QMessageBox::Icon QtIcon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Over the dialog the user has open, else over the main window; the active window only in a
// program without one.
QWidget* BoxParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (mainWindow)
        return mainWindow;
    return QApplication::activeWindow();
}

// The buttons of the set, the first the default; returns them in the order shown.
QList<QAbstractButton*> AddButtons(QMessageBox& box, const ButtonSet& set)
{
    QList<QAbstractButton*> shown;
    for (QMessageBox::StandardButton b : set.buttons)
        shown.append(box.addButton(b));
    box.setDefaultButton(static_cast<QPushButton*>(shown.first()));
    box.setEscapeButton(shown.at(set.answers.indexOf(set.escapeAnswer)));
    return shown;
}

int ShowRealBox(const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    const ButtonSet set = ButtonsOf(buttons);
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::NoButton, BoxParent());
    const QList<QAbstractButton*> shown = AddButtons(box, set);
    const OpenBox open({caption, text});
    box.exec();
    const int index = shown.indexOf(box.clickedButton());
    return index >= 0 ? set.answers.at(index) : set.escapeAnswer;
}

// Shown over the main window; it blocks the program's windows as the waiting box does, but
// the code that raised it has gone on.
void ShowRealBoxWithoutWaiting(const RecordedBox& b)
{
    auto* box = new QMessageBox(QtIcon(b.icon), b.caption, b.text, QMessageBox::NoButton,
                                mainWindow ? mainWindow.data() : BoxParent());
    AddButtons(*box, ButtonsOf(b.buttons));
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* open = new OpenBox(KeyOf(b));
    QObject::connect(box, &QObject::destroyed, [open] { delete open; });
    QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->show();
}

void ShowDeferredBoxes()
{
    QList<BoxKey> shown;
    for (const RecordedBox& box : std::exchange(deferredBoxes, {})) {
        const BoxKey key = KeyOf(box);
        if (shown.contains(key) || openBoxes.contains(key))
            continue;
        shown.append(key);
        if (activeRecorder)
            activeRecorder->Answer(box);
        else
            ShowRealBoxWithoutWaiting(box);
    }
}

} // namespace

bool BoxOpen(const QString& caption, const QString& text)
{
    return openBoxes.contains(BoxKey{caption, text});
}

int DefaultAnswer(Buttons buttons)
{
    return ButtonsOf(buttons).answers.first();
}

int MessageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    if (deferDepth > 0) {
        deferredBoxes.append(RecordedBox{caption, text, buttons, icon});
        return DefaultAnswer(buttons);
    }
    if (activeRecorder)
        return activeRecorder->Answer(RecordedBox{caption, text, buttons, icon});
    return ShowRealBox(text, caption, buttons, icon);
}

void ShowMessage(const QString& text)
{
    MessageBox(text, ApplicationTitle(), Buttons::OK, Icon::None);
}

void SetMainWindow(QWidget* window)
{
    mainWindow = window;
}

DeferredBoxes::DeferredBoxes()
{
    ++deferDepth;
}

DeferredBoxes::~DeferredBoxes()
{
    if (--deferDepth > 0)
        return;
    try {
        ShowDeferredBoxes();
    } catch (...) {
        // A failing box must not take the program down.
    }
}

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

// Only the application name: a display name set on the application would be appended to
// every window title by the window system's integration.
void SetApplicationTitle(const QString& title)
{
    QCoreApplication::setApplicationName(title);
}

MessageBoxRecorder::MessageBoxRecorder() : outer_(activeRecorder)
{
    activeRecorder = this;
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    activeRecorder = outer_;
}

void MessageBoxRecorder::QueueAnswer(int answer)
{
    answers_.push_back(answer);
}

void MessageBoxRecorder::SetDefaultAnswer(int answer)
{
    defaultAnswer_ = answer;
}

void MessageBoxRecorder::SetWhileOpen(std::function<void(const RecordedBox&)> action)
{
    whileOpen_ = std::move(action);
}

int MessageBoxRecorder::Answer(const RecordedBox& box)
{
    boxes_.append(box);
    if (whileOpen_)
        whileOpen_(box);
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return defaultAnswer_ != 0 ? defaultAnswer_ : DefaultAnswer(box.buttons);
}

} // namespace platform
