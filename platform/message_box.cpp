#include "platform/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

MessageBoxRecorder* activeRecorder = nullptr;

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

int ShowRealBox(const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    const ButtonSet set = ButtonsOf(buttons);
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QAbstractButton*> shown;
    for (QMessageBox::StandardButton b : set.buttons)
        shown.append(box.addButton(b));
    box.setDefaultButton(static_cast<QPushButton*>(shown.first()));
    const int escapeIndex = set.answers.indexOf(set.escapeAnswer);
    box.setEscapeButton(shown.at(escapeIndex));
    box.exec();
    const int index = shown.indexOf(box.clickedButton());
    return index >= 0 ? set.answers.at(index) : set.escapeAnswer;
}

} // namespace

int DefaultAnswer(Buttons buttons)
{
    return ButtonsOf(buttons).answers.first();
}

int MessageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    if (activeRecorder)
        return activeRecorder->Answer(RecordedBox{caption, text, buttons, icon});
    return ShowRealBox(text, caption, buttons, icon);
}

void ShowMessage(const QString& text)
{
    MessageBox(text, ApplicationTitle(), Buttons::OK, Icon::None);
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
