// Entry point of the widget tests: one QApplication, offscreen unless told otherwise.
#include "platform/BackgroundJob.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A main window reads and writes its settings in the config folder; tests
    // must never see or change the user's real one.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // Workers post to the application object: let the last of them end before it goes.
    TBackgroundJob::WaitForAllWorkers();
    return result;
}
