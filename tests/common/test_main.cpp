#include "common/unexpected_boxes.h"
#include "platform/combo_box_names.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

int main(int argc, char** argv)
{
    // What a test reads from its environment, unless set: the platform without a display, the
    // build's folders, and a runtime folder of the run's own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("BIN_DIR"))
        qputenv("BIN_DIR", VENTOLUX_BINARY_DIR);
    if (qEnvironmentVariableIsEmpty("TOOLS_DIR"))
        qputenv("TOOLS_DIR", VENTOLUX_BINARY_DIR "/tests/tools");
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.emplace().isValid())
        qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
    QApplication app(argc, argv);
    platform::NameComboBoxesByLabel(); // as both programs do at start
    FailOnUnexpectedBoxes(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
