#pragma once

// The real message boxes on the screen, for tests that let them stand.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <map>

inline QList<QMessageBox*> OpenBoxes()
{
    QList<QMessageBox*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            open << box;
    return open;
}

// "caption: text" of each open box, sorted.
inline QStringList OpenTexts()
{
    QStringList texts;
    for (QMessageBox* box : OpenBoxes())
        texts << box->windowTitle() + ": " + box->text();
    texts.sort();
    return texts;
}

// Presses the first button of every open box.
inline void CloseAllBoxes()
{
    for (QMessageBox* box : OpenBoxes())
        box->buttons().first()->click();
    QApplication::processEvents();
}

// Watches the real boxes while it lives. A box that waits for its answer runs an event loop of
// its own, inside the code that raised it, and holds that code up: such a box is noted
// ("caption: text") and closed at once, so that the test goes on and tells it. (A box shown
// without waiting counts as held up too if the test itself runs a nested loop while it stands.)
class HeldUpBoxes : public QObject {
public:
    HeldUpBoxes()
    {
        qApp->installEventFilter(this);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
        poll_.start(5);
    }
    ~HeldUpBoxes() override { qApp->removeEventFilter(this); }

    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->isWindow())
                shownAt_[box] = LoopLevel();
        return false;
    }

private:
    static int LoopLevel() { return QThread::currentThread()->loopLevel(); }

    void Poll()
    {
        for (QMessageBox* box : OpenBoxes()) {
            const auto shown = shownAt_.find(box);
            if (shown == shownAt_.end() || LoopLevel() <= shown->second)
                continue;
            texts << box->windowTitle() + ": " + box->text();
            box->buttons().first()->click();
        }
    }

    std::map<QMessageBox*, int> shownAt_; // the loop level at which each box was shown
    QTimer poll_;
};
