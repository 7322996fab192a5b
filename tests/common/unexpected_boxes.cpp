/*
 * Fails the running test for each message box window shown while no RealBoxesExpected lives: one
 * filter on the whole application sees every Show event, and a counter that each RealBoxesExpected
 * raises and lowers lets boxes pass while above zero.
 */
#include "common/unexpected_boxes.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

int expected = 0;

class BoxWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || expected > 0)
            return false;
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || !box->isWindow())
            return false;
        ADD_FAILURE() << "unexpected box \"" << box->windowTitle().toStdString() << "\": "
                      << box->text().toStdString();
        // Closed once its own event loop runs, if it has one.
        QMetaObject::invokeMethod(box, [box] { box->done(QDialog::Rejected); }, Qt::QueuedConnection);
        // False lets the box still show; the queued done then rejects it.
        return false;
    }
};

} // namespace

RealBoxesExpected::RealBoxesExpected()
{
    ++expected;
}

RealBoxesExpected::~RealBoxesExpected()
{
    --expected;
}

void FailOnUnexpectedBoxes(QApplication& app)
{
    app.installEventFilter(new BoxWatch);
}
