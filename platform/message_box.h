#pragma once

#include <QList>
#include <QString>

#include <deque>
#include <functional>

class QWidget;

// Every message box of the program goes through MessageBox(); tests replace the real box
// with a MessageBoxRecorder.
namespace platform {

enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Error, Warning, Information, Question };

// Answers, numbered as the Windows box numbers them.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a modal box and returns the answer. The first button is the default; Escape and
// the close button give Cancel where there is one (IDOK for a box with OK alone, IDNO for
// Yes/No, IDABORT for Abort/Retry/Ignore).
int MessageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon);

// A box with OK alone and no icon, captioned with the application's title.
void ShowMessage(const QString& text);

// The window that boxes belong to when no dialog is open: the program's main window. A box
// stands over the open modal dialog, else over this window, also right after a dialog closed.
void SetMainWindow(QWidget* window);

// While one lives, boxes are kept instead of shown and answered at once with their first
// button. When the last one ends they are shown without waiting for an answer, each caption
// and text once, and none whose caption and text are on a box open already.
class DeferredBoxes {
public:
    DeferredBoxes();
    ~DeferredBoxes();
    DeferredBoxes(const DeferredBoxes&) = delete;
    DeferredBoxes& operator=(const DeferredBoxes&) = delete;
};

// Whether a real box with this caption and text is on the screen now.
bool BoxOpen(const QString& caption, const QString& text);

// The answer of the first button of a box (IDOK, IDABORT, IDYES, IDRETRY).
int DefaultAnswer(Buttons buttons);

// The title that boxes without a caption of their own bear: the application's name. It is not
// made the display name, so window titles stay exactly as set.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

struct RecordedBox {
    QString caption;
    QString text;
    Buttons buttons;
    Icon icon;
};

// Replaces the real box while it lives: records every box and answers at once, from the
// queued answers first, then with the default answer (the box's first button unless set).
// Recorders nest; the innermost one answers.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void QueueAnswer(int answer);
    // 0 returns to the first button of each box.
    void SetDefaultAnswer(int answer);
    // Runs while a box is "open", before it answers: code that a timer would run meanwhile.
    void SetWhileOpen(std::function<void(const RecordedBox&)> action);

    const QList<RecordedBox>& Boxes() const { return boxes_; }
    bool Empty() const { return boxes_.isEmpty(); }
    const RecordedBox& Last() const { return boxes_.last(); }
    void Clear() { boxes_.clear(); }

    int Answer(const RecordedBox& box);

private:
    QList<RecordedBox> boxes_;
    std::deque<int> answers_;
    int defaultAnswer_ = 0;
    std::function<void(const RecordedBox&)> whileOpen_;
    MessageBoxRecorder* outer_;
};

} // namespace platform
