#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "gui/look/Look.h"

// GUI tests run without a display unless the caller chose a platform.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setFont(datolino::look::TextFont());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
