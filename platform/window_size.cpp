#include "platform/window_size.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

const char* const kKeeperName = "platformOuterSizeKeeper";

// The inner size that gives the outer size with the frame known now.
QSize InnerFor(const QWidget* window, const QSize& outer)
{
    return outer - (window->frameGeometry().size() - window->size());
}

// Sets the outer size again when the frame becomes known: at the window's showing and at its
// first exposure, then goes away. A size that someone else has set meanwhile stays. With only the
// height kept, the width is the window's own and may change without ending the keeping.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget* window, bool heightOnly)
        : QObject(window), window_(window), heightOnly_(heightOnly)
    {
        setObjectName(QLatin1String(kKeeperName));
        window->installEventFilter(this);
    }
    void Apply(const QSize& outer)
    {
        outer_ = outer;
        Resize();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            if (!Resize())
                return Done(watched, event);
            if (QWindow* handle = window_->windowHandle(); handle && handle != handle_) {
                handle_ = handle;
                handle->installEventFilter(this);
            }
        } else if (handle_ && watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
            Resize();
            return Done(watched, event);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // False when the window no longer has the size set last.
    bool Resize()
    {
        if (heightOnly_) {
            if (set_.isValid() && window_->height() != set_.height())
                return false;
            window_->resize(window_->width(), InnerFor(window_, outer_).height());
            set_ = window_->size();
            return true;
        }
        if (set_.isValid() && window_->size() != set_)
            return false;
        set_ = InnerFor(window_, outer_);
        window_->resize(set_);
        return true;
    }
    bool Done(QObject* watched, QEvent* event)
    {
        if (handle_)
            handle_->removeEventFilter(this);
        window_->removeEventFilter(this);
        deleteLater();
        return QObject::eventFilter(watched, event);
    }

    QWidget* window_;
    const bool heightOnly_;
    QPointer<QWindow> handle_;
    QSize outer_;
    QSize set_;
};

} // namespace

QSize OuterSize(const QWidget* window)
{
    return window->frameGeometry().size();
}

void SetOuterSize(QWidget* window, const QSize& outer)
{
    delete window->findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly);
    if (window->windowHandle() && window->windowHandle()->isExposed())
        window->resize(InnerFor(window, outer)); // framed already
    else
        (new OuterSizeKeeper(window, false))->Apply(outer);
}

void SetOuterHeight(QWidget* window, int outerHeight)
{
    delete window->findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly);
    const QSize outer(window->width(), outerHeight);
    if (window->windowHandle() && window->windowHandle()->isExposed())
        window->resize(window->width(), InnerFor(window, outer).height()); // framed already
    else
        (new OuterSizeKeeper(window, true))->Apply(outer);
}

} // namespace platform
