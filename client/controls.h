#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QVector>
#include <QWidget>

namespace ventolux {

// A panel that places its children like form controls with an alignment: top and bottom
// children keep their height, left and right ones their width, the client child takes the rest.
class TPanel : public QFrame {
    Q_OBJECT
public:
    enum class Align { Top, Bottom, Left, Right, Client };

    explicit TPanel(const QString& name, QWidget* parent = nullptr);

    // Adds a child in alignment order (children of one kind are placed in the order added).
    void AddAligned(QWidget* child, Align align);
    // Places the children in the current client rectangle, then their own aligned children.
    void Realign();
    // Client height and width (the rectangle inside the frame).
    int ClientHeight() const { return contentsRect().height(); }
    int ClientWidth() const { return contentsRect().width(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        QWidget* widget;
        Align align;
    };
    QVector<Item> items_;
};

// Sets the height (or width) of an aligned control and lets its panel re-place its children at once.
void SetControlHeight(QWidget* control, int height);
void SetControlWidth(QWidget* control, int width);

// A filled ellipse in the brush colour.
class TShape : public QWidget {
    Q_OBJECT
public:
    TShape(const QString& name, QWidget* parent = nullptr);
    void SetBrushColor(const QColor& color);
    QColor BrushColor() const { return brush_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_;
};

// A picture area: shows its picture at the top left or centred, transparent where the picture is.
class TImage : public QWidget {
    Q_OBJECT
public:
    TImage(const QString& name, QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    void SetCenter(bool center);
    bool Center() const { return center_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool center_ = false;
};

// Receive indicator: a red light that lights up for a moment whenever bytes come in.
class TComLed : public QWidget {
    Q_OBJECT
public:
    TComLed(const QString& name, QWidget* parent = nullptr);
    bool Lit() const { return lit_; }
    QSize sizeHint() const override { return {16, 16}; }

public slots:
    void Pulse();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit_ = false;
    QTimer off_;
};

// A check-style tool button whose pressed state only its owner changes (a click does not toggle it).
class TToolButton : public QToolButton {
    Q_OBJECT
public:
    TToolButton(const QString& name, QWidget* parent = nullptr);
    void SetDown(bool down) { setChecked(down); }
    bool Down() const { return isChecked(); }

protected:
    void nextCheckState() override {}
};

} // namespace ventolux

class QLabel;
#include <QStatusBar>

namespace ventolux {

// Status bar of fixed-width text panels; the last panel reaches to the right edge.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    TStatusBar(const QString& name, const QVector<int>& widths, QWidget* parent = nullptr);
    int PanelCount() const { return int(panels_.size()); }
    QLabel* Panel(int index) const { return panels_.value(index); }
    void SetPanelText(int index, const QString& text);
    QString PanelText(int index) const;

private:
    QVector<QLabel*> panels_;
};

} // namespace ventolux
