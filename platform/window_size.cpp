#include "platform/window_size.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

const char* const kKeeperName = "platformOuterSizeKeeper";

void ResizeToOuter(QWidget* window, const QSize& outer)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(outer - frame);
}

// Sets the outer size again when the frame becomes known: at the window's showing and at its
// first exposure, then goes away.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget* window, const QSize& outer) : QObject(window), window_(window), outer_(outer)
    {
        setObjectName(QLatin1String(kKeeperName));
        window->installEventFilter(this);
    }
    void SetOuter(const QSize& outer) { outer_ = outer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show) {
            ResizeToOuter(window_, outer_);
            if (QWindow* handle = window_->windowHandle(); handle && handle != handle_) {
                handle_ = handle;
                handle->installEventFilter(this);
            }
        } else if (handle_ && watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
            ResizeToOuter(window_, outer_);
            handle_->removeEventFilter(this);
            window_->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    QPointer<QWindow> handle_;
    QSize outer_;
};

} // namespace

QSize OuterSize(const QWidget* window)
{
    return window->frameGeometry().size();
}

void SetOuterSize(QWidget* window, const QSize& outer)
{
    auto* keeper = static_cast<OuterSizeKeeper*>(
        window->findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly));
    const bool framed = window->windowHandle() && window->windowHandle()->isExposed();
    if (framed) {
        delete keeper;
    } else if (keeper) {
        keeper->SetOuter(outer);
    } else {
        new OuterSizeKeeper(window, outer);
    }
    ResizeToOuter(window, outer);
}

} // namespace platform
