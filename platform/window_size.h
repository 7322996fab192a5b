#pragma once

#include <QSize>

class QWidget;

// Window sizes in the Windows sense: a window's Width and Height include its frame (title bar
// and border); only the client area is the widget's own size.
namespace platform {

// The outer size of a top-level window, its frame included. Before the window system has
// framed the window the frame is not known and this is the inner size.
QSize OuterSize(const QWidget* window);

// Gives a top-level window an outer size: its inner size becomes the outer size less the frame.
// A window that is not yet framed takes the outer size as inner size for now and is corrected
// when it is shown and again when it first appears on the screen, once the window manager has
// put its frame around it.
void SetOuterSize(QWidget* window, const QSize& outer);

// The same for the height alone, for a window whose width follows from its height.
void SetOuterHeight(QWidget* window, int outerHeight);

} // namespace platform
