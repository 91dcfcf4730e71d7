// main() of the test programs that build windows: one application object,
// off screen unless a display is chosen.
#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

int runWindowTests(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
