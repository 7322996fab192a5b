/*
 * Small custom widgets. TPanel lays out registered children by edge alignment, and
 * SetControlHeight and SetControlWidth resize a child and then re-run its parent panel's Realign.
 * TShape and TImage paint a filled ellipse and a pixmap. TComLed lights on each Pulse, and a
 * single-shot timer turns it off again. The tool button ignores clicks for its checked state, and
 * the status bar holds a row of labelled text panels.
 */
#include "client/controls.h"

#include <QPainter>
#include <QResizeEvent>

namespace ventolux {

TPanel::TPanel(const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
}

void TPanel::AddAligned(QWidget* child, Align align)
{
    // Adding the same child twice stores two entries, and Realign then places it twice.
    if (child->parentWidget() != this)
        child->setParent(this);
    items_.push_back({child, align});
}

void TPanel::Realign()
{
    // Each pass cuts its children off the remaining rectangle r in a fixed order: Top, Bottom,
    // Left, Right, then Client. Example: content 200x100, a Top child 20 high and a Left child 50
    // wide; the top child goes to (0,0,200,20), the left one to (0,20,50,80), and Client gets
    // (50,20,150,80).
    QRect r = contentsRect();
    auto place = [](QWidget* w, const QRect& g) {
        // Sizes are clamped at zero when earlier children have already used more than the space
        // left.
        QRect target(g.topLeft(), QSize(std::max(0, g.width()), std::max(0, g.height())));
        w->setGeometry(target);
        // The explicit recursion lays out nested panels even when their size is unchanged, because
        // setGeometry then sends them no resize event.
        if (auto* panel = qobject_cast<TPanel*>(w))
            panel->Realign();
    };
    for (const Item& it : items_)
        if (it.align == Align::Top) {
            // The child keeps its current height; only its width is stretched to the remaining
            // width.
            const int h = it.widget->height();
            place(it.widget, QRect(r.left(), r.top(), r.width(), h));
            r.setTop(r.top() + h);
        }
    for (const Item& it : items_)
        if (it.align == Align::Bottom) {
            const int h = it.widget->height();
            // QRect::bottom() is inclusive, hence the +1: a bottom of 99 and h 20 give a top of
            // 80.
            place(it.widget, QRect(r.left(), r.bottom() + 1 - h, r.width(), h));
            r.setBottom(r.bottom() - h);
        }
    for (const Item& it : items_)
        if (it.align == Align::Left) {
            const int w = it.widget->width();
            place(it.widget, QRect(r.left(), r.top(), w, r.height()));
            r.setLeft(r.left() + w);
        }
    for (const Item& it : items_)
        if (it.align == Align::Right) {
            const int w = it.widget->width();
            place(it.widget, QRect(r.right() + 1 - w, r.top(), w, r.height()));
            r.setRight(r.right() - w);
        }
    // Every Client child gets the same remaining rectangle, so several of them overlap.
    for (const Item& it : items_)
        if (it.align == Align::Client)
            place(it.widget, r);
}

void TPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Children are placed again for the new size after the base handling.
    Realign();
}

void SetControlHeight(QWidget* control, int height)
{
    // Resizing the child alone does not move its siblings; the parent panel's Realign fits them
    // around the new size at once.
    control->resize(control->width(), height);
    if (auto* panel = qobject_cast<TPanel*>(control->parentWidget()))
        panel->Realign();
}

void SetControlWidth(QWidget* control, int width)
{
    control->resize(width, control->height());
    if (auto* panel = qobject_cast<TPanel*>(control->parentWidget()))
        panel->Realign();
}

TShape::TShape(const QString& name, QWidget* parent) : QWidget(parent), brush_(Qt::white)
{
    setObjectName(name);
}

void TShape::SetBrushColor(const QColor& color)
{
    // An unchanged colour causes no repaint.
    if (brush_ == color)
        return;
    brush_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(brush_);
    // The half-pixel inset keeps the 1-pixel outline inside the widget, so its edges are not
    // clipped.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

TImage::TImage(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
}

void TImage::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void TImage::SetCenter(bool center)
{
    center_ = center;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    // With no picture nothing is painted, and the background shows.
    if (picture_.isNull())
        return;
    QPainter p(this);
    QPoint at(0, 0);
    if (center_)
        at = QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    p.drawPixmap(at, picture_);
}

TComLed::TComLed(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setFixedSize(16, 16);
    // Each Pulse restarts this 100 ms timer, so a steady stream keeps the light on until 100 ms
    // after the last pulse.
    off_.setSingleShot(true);
    off_.setInterval(100);
    connect(&off_, &QTimer::timeout, this, [this] {
        lit_ = false;
        update();
    });
}

void TComLed::Pulse()
{
    lit_ = true;
    off_.start();
    update();
}

void TComLed::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(64, 0, 0), 1));
    p.setBrush(lit_ ? QColor(255, 0, 0) : QColor(96, 0, 0));
    // An 11-pixel circle centred in the fixed 16x16 widget.
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
}

TToolButton::TToolButton(const QString& name, QWidget* parent) : QToolButton(parent)
{
    setObjectName(name);
    // Checkable so that Down and SetDown map to the checked state; clicks leave that state alone
    // because nextCheckState is empty.
    setCheckable(true);
}

} // namespace ventolux

#include <QLabel>

namespace ventolux {

TStatusBar::TStatusBar(const QString& name, const QVector<int>& widths, QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(name);
    setSizeGripEnabled(false);
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        // Object names follow the bar's name plus index, for example "Bar.Panels0", "Bar.Panels1".
        panel->setObjectName(QStringLiteral("%1.Panels%2").arg(name).arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        const bool last = i == widths.size() - 1;
        // Only the last panel gets a minimum width and stretch factor 1, so it takes the spare
        // width; all others are fixed.
        if (last)
            panel->setMinimumWidth(widths[i]);
        else
            panel->setFixedWidth(widths[i]);
        addWidget(panel, last ? 1 : 0);
        panels_.push_back(panel);
    }
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    // Panel returns null for an index out of range, so such an index is ignored here and gives an
    // empty text in PanelText.
    if (QLabel* panel = Panel(index))
        panel->setText(text);
}

QString TStatusBar::PanelText(int index) const
{
    QLabel* panel = Panel(index);
    return panel ? panel->text() : QString();
}

} // namespace ventolux
