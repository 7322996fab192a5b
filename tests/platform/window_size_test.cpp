/*
 * Tests SetOuterSize and OuterSize, which give a window's size with its frame included. A size set
 * before showing is applied once the frame is known, and a size set on a shown window takes effect
 * at once. A later resize by other code wins over a pending outer size.
 */
#include "platform/window_size.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QSize FrameOf(const QWidget& w)
{
    // Gives the frame's thickness: for example, a frame of 203x238 around a client area of 201x213
    // gives 2x25.
    return w.frameGeometry().size() - w.size();
}

} // namespace

TEST(WindowSize, AnOuterSizeSetBeforeShowingIsTheFramedSizeOnceShown)
{
    // Both a normal window and a tool window are checked, since their frames can differ.
    for (Qt::WindowFlags flags : {Qt::WindowFlags(Qt::Window), Qt::WindowFlags(Qt::Tool)}) {
        QWidget w(nullptr, flags);
        SetOuterSize(&w, QSize(201, 213));
        EXPECT_EQ(w.size(), QSize(201, 213)) << "no frame known yet";
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        EXPECT_EQ(OuterSize(&w), QSize(201, 213));
        EXPECT_EQ(w.size(), QSize(201, 213) - FrameOf(w)) << "the client area is smaller by the frame";

        // The user's own resizing afterwards is kept.
        w.resize(300, 250);
        // Lets the resize settle before its size is read back.
        QApplication::processEvents();
        EXPECT_EQ(w.size(), QSize(300, 250));
        w.hide();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.size(), QSize(300, 250)) << "showing again keeps the size";
    }
}

TEST(WindowSize, AnOuterSizeOfAShownWindowIsTakenAtOnce)
{
    QWidget w;
    w.resize(100, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SetOuterSize(&w, QSize(531, 442));
    EXPECT_EQ(OuterSize(&w), QSize(531, 442));
    EXPECT_EQ(w.size(), QSize(531, 442) - FrameOf(w));
}

TEST(WindowSize, ASizeSetByOthersBeforeShowingIsKept)
{
    QWidget w;
    SetOuterSize(&w, QSize(800, 600));
    // A plain resize after SetOuterSize replaces the pending outer size.
    w.resize(640, 480);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(640, 480));

    QWidget v;
    SetOuterSize(&v, QSize(800, 600));
    SetOuterSize(&v, QSize(300, 200)); // the later one counts
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QApplication::processEvents();
    EXPECT_EQ(OuterSize(&v), QSize(300, 200));
}
