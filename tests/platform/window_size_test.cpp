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
    return w.frameGeometry().size() - w.size();
}

} // namespace

TEST(WindowSize, AnOuterSizeSetBeforeShowingIsTheFramedSizeOnceShown)
{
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
