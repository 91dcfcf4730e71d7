// main() of the test programs that build windows: one application object,
// off screen unless a display is chosen; as in the programs' own main(), the
// program folder is fixed at start and errors of the records store are told
// in their own boxes.
#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

#include "common/store_trouble.h"
#include "platform/store/program_folder.h"

int runWindowTests(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    store::programFolder();
    ExplainStoreTroubleInBoxes();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
