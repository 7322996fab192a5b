/*
 * Shows the debug input view over a 615×523 parent widget with a serial port, and checks that its
 * outer size including the frame is 531×442, with the client area that size minus the frame's
 * extra width and height.
 */
#include "client/debug_comport_input.h"

#include "platform/serial_port.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace ventolux;

TEST(DebugComportInput, WindowIsFiveHundredAndThirtyOneByFourHundredAndFortyTwoFrameIncluded)
{
    QWidget main;
    main.resize(615, 523);
    platform::TComPort port;
    TdebugComportInput view(&main, &port);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    EXPECT_EQ(view.frameGeometry().size(), QSize(531, 442));
    EXPECT_EQ(view.size(), QSize(531, 442) - (view.frameGeometry().size() - view.size()));
}
